/*
 * Stores quests and sub-quests in maps keyed by their names and takes a quest from waiting to
 * enabled. Enabling a sub-quest puts its name on two lists: one is the lasting record, the other
 * waits for the check that announces it. Swapping two collections also corrects the owner each
 * quest points to.
 */
#include "corvel/quests/quests.h"

#include <algorithm>

namespace kovra::corvel::quests {

void Quest::add_sub_quest(std::shared_ptr<SubQuest> sub_quest)
{
    if (sub_quest) {
        const std::string name = sub_quest->name();
        m_sub_quests[name] = std::move(sub_quest);
    }
}

SubQuest* Quest::find_sub_quest(const std::string& name) const
{
    const auto found = m_sub_quests.find(name);
    return found == m_sub_quests.end() ? nullptr : found->second.get();
}

void Quest::forget_sub_quest(const std::string& name)
{
    std::erase(m_enabled_names, name);
    std::erase(m_pending_names, name);
}

void Quest::enable_sub_quest(const std::string& name)
{
    // Removing first keeps the name single and moves a repeated one to the end: with a, b enabled,
    // enabling a gives b, a.
    forget_sub_quest(name);
    m_enabled_names.push_back(name);
    m_pending_names.push_back(name);
}

void Quest::check(QuestsEvents& events)
{
    if (m_enabled || !all_conditions_hold(this, m_enable_conditions, events))
        return;
    events.on_quest_enabled(this);
    for (const std::string& name : m_pending_names)
        if (SubQuest* sub_quest = find_sub_quest(name))
            events.on_sub_quest_enabled(sub_quest);
    // Names without a sub-quest are dropped here too, unannounced. m_enabled is still false while
    // the handlers above run.
    m_pending_names.clear();
    m_enabled = true;
}

void Quest::take_state(const Quest& older)
{
    // Order counts: a, b against b, a is unequal and keeps this quest's own pending list.
    if (m_enabled_names == older.m_enabled_names)
        m_pending_names = older.m_pending_names;
    m_status = older.m_status;
    m_enabled = older.m_enabled;
}

Quest* Quests::find_quest(const std::string& name) const
{
    const auto found = m_quests.find(name);
    return found == m_quests.end() ? nullptr : found->second.get();
}

void Quests::add_quest(std::shared_ptr<Quest> quest)
{
    if (quest) {
        const std::string name = quest->name();
        m_quests[name] = std::move(quest);
    }
}

void Quests::swap(Quests& other) noexcept
{
    m_quests.swap(other.m_quests);
    // The maps exchange pointers, not quest objects, so each owner is stale until set here.
    for (auto& [name, quest] : m_quests)
        quest->set_owner(this);
    for (auto& [name, quest] : other.m_quests)
        quest->set_owner(&other);
}

void Quests::check_quests(QuestsEvents& events)
{
    for (auto& [name, quest] : m_quests)
        quest->check(events);
}

bool Quests::no_quest_in_progress() const
{
    // An empty collection gives true, and so does one whose quests have no enabled sub-quests.
    return std::none_of(m_quests.begin(), m_quests.end(), [](const auto& entry) {
        const Quest& quest = *entry.second;
        return quest.name() != "open_all_locations" && quest.status() == Quest::none &&
               !quest.enabled_sub_quests().empty();
    });
}

}  // namespace kovra::corvel::quests
