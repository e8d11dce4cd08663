// The action and condition kinds the quest model carries out itself; every other kind goes to
// the host's QuestsEvents.
#include "corvel/quests/quests.h"

#include "corvel/quests/quest_text.h"

#include <string_view>

namespace kovra::corvel::quests {

// Null when the sub-quest belongs to no quest; callers must check before using the result.
SubQuest* SubQuest::sibling(const std::string& name) const
{
    return m_quest ? m_quest->find_sub_quest(name) : nullptr;
}

// The answer tells whether the kind is handled here, not whether anything happened: a known kind
// with a missing attribute or an unknown target still returns true. False makes the callers pass
// the action to on_action.
bool SubQuest::execute_action(QuestsEvents& events, const QuestElement& action)
{
    const std::string& kind = action.kind();
    std::string value;
    // Looks itself up by name through the quest, so without a quest no event is sent.
    const auto disable_self = [&] {
        if (SubQuest* self = sibling(m_name))
            events.on_sub_quest_disabled(self);
    };
    if (kind == "enable_sub_quest") {
        if (action.attribute("name", value))
            if (SubQuest* target = sibling(value))
                events.on_sub_quest_enabled(target);
    } else if (kind == "disable_sub_quest") {
        if (action.attribute("name", value))
            if (SubQuest* target = sibling(value.empty() ? m_name : value))
                events.on_sub_quest_disabled(target);
    } else if (kind == "next_sub_quest" || kind == "open_next_sub_quest") {
        if (action.attribute("name", value)) {
            // The target is enabled, and opened if asked, before this sub-quest is disabled. The
            // disabling happens even when the target is not found, but not when the name attribute
            // is missing.
            if (SubQuest* target = sibling(value)) {
                events.on_sub_quest_enabled(target);
                if (kind == "open_next_sub_quest")
                    target->set_opened(true);
            }
            disable_self();
        }
    } else if (kind == "set_detail") {
        if (action.attribute("text", value) && m_quest)
            m_quest->set_detail(ansi_to_wide(value));
    } else if (kind == "set_quest_status") {
        if (action.attribute("status", value) && m_quest) {
            // Only "done" also disables this sub-quest; a status other than these two changes
            // nothing but still counts as handled.
            if (value == "done") {
                m_quest->set_status(Quest::done);
                disable_self();
            } else if (value == "none") {
                m_quest->set_status(Quest::none);
            }
        }
    } else {
        return false;
    }
    return true;
}

void SubQuest::run_actions(QuestsEvents& events)
{
    // A copy: an action's listener may change the list it came from.
    const std::vector<QuestElement> actions = m_actions;
    for (const QuestElement& action : actions)
        if (!execute_action(events, action))
            events.on_action(action);
}

void QuestDialogAnswer::run_actions(QuestsEvents& events) const
{
    // With no sub-quest to try them first, all the actions go straight to on_action.
    SubQuest* sub_quest = m_question ? m_question->sub_quest() : nullptr;
    const std::vector<QuestElement> actions = m_actions;
    for (const QuestElement& action : actions)
        if (!sub_quest || !sub_quest->execute_action(events, action))
            events.on_action(action);
}

bool QuestDialogAnswer::is_active(QuestsEvents& events) const
{
    const SubQuest* sub_quest = m_question ? m_question->sub_quest() : nullptr;
    return all_conditions_hold(sub_quest ? sub_quest->quest() : nullptr, m_conditions, events);
}

// The return value says whether the kind is decided here, and result carries the decision. A
// missing attribute, no owner, an unknown quest or another status text therefore gives true with
// result false, and the events are not asked.
bool Quest::check_condition(const QuestElement& condition, bool& result) const
{
    if (condition.kind() != "quest_status")
        return false;
    result = false;
    std::string name, status;
    if (!condition.attribute("name", name) || !condition.attribute("status", status) || !m_owner)
        return true;
    const Quest* other = m_owner->find_quest(name);
    if (other && status == "done")
        result = other->status() == done;
    else if (other && status == "none")
        result = other->status() == none;
    return true;
}

bool condition_holds(const Quest* quest, const QuestElement& condition, QuestsEvents& events)
{
    bool result = false;
    // The events decide only when there is no quest or the quest does not know the kind.
    if (!quest || !quest->check_condition(condition, result))
        result = events.check_condition(condition);
    return result;
}

bool all_conditions_hold(const Quest* quest, const std::vector<QuestElement>& conditions, QuestsEvents& events)
{
    // Stops at the first condition that fails, so the events are not asked about later ones; an
    // empty list holds.
    for (const QuestElement& condition : conditions)
        if (!condition_holds(quest, condition, events))
            return false;
    return true;
}

}  // namespace kovra::corvel::quests
