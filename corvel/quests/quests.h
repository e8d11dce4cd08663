#pragma once
// The story held as quests: a quest is a named group of sub-quests, each carrying one dialogue
// and the actions run when it ends. All quests of a run live in one Quests collection, read from
// the quests file ("dialogs.xml") with their texts from the language file. The model draws
// nothing and takes no input: hosts hear what actions change through QuestsEvents and add
// action and condition kinds of their own there.

#include "corvel/quests/quest_dialog.h"
#include "corvel/quests/quest_element.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel::quests {

class Quest;
class Quests;
class SubQuest;

// What actions change, and the kinds the model does not handle itself. The defaults do nothing
// and hold no condition.
class QuestsEvents {
public:
    virtual ~QuestsEvents() = default;
    virtual void on_quest_enabled(Quest* /*quest*/) {}
    virtual void on_sub_quest_enabled(SubQuest* /*sub_quest*/) {}
    virtual void on_sub_quest_disabled(SubQuest* /*sub_quest*/) {}
    // An action of a kind the model does not carry out.
    virtual void on_action(const QuestElement& /*action*/) {}
    // A condition of a kind the model does not evaluate.
    [[nodiscard]] virtual bool check_condition(const QuestElement& /*condition*/) { return false; }
};

class SubQuest {
public:
    explicit SubQuest(Quest* quest) : m_quest(quest) {}
    SubQuest(Quest* quest, std::string name) : m_quest(quest), m_name(std::move(name)) {}

    [[nodiscard]] Quest* quest() const { return m_quest; }
    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] const std::u16string& header() const { return m_header; }
    void set_header(std::u16string header) { m_header = std::move(header); }
    // Read from the file and written back; nothing else reads it.
    [[nodiscard]] const std::string& holder() const { return m_holder; }
    void set_holder(std::string holder) { m_holder = std::move(holder); }
    [[nodiscard]] bool is_opened() const { return m_opened; }
    void set_opened(bool opened) { m_opened = opened; }
    // Null when the sub-quest has no dialogue.
    [[nodiscard]] QuestDialog* dialog() const { return m_dialog.get(); }
    void set_dialog(std::shared_ptr<QuestDialog> dialog) { m_dialog = std::move(dialog); }
    void add_action(QuestElement action) { m_actions.push_back(std::move(action)); }
    [[nodiscard]] const std::vector<QuestElement>& actions() const { return m_actions; }
    [[nodiscard]] std::vector<QuestElement>& actions() { return m_actions; }

    // Offers each action once, in order: the model's kinds are carried out, the others go to
    // events.on_action.
    void run_actions(QuestsEvents& events);
    // Carries out one action of the model's kinds; false (nothing done) for another kind.
    bool execute_action(QuestsEvents& events, const QuestElement& action);
    // A sub-quest read again keeps nothing of the older one.
    void take_state(const SubQuest& /*older*/) {}

private:
    // The sub-quest of that name in the same quest; null when none.
    [[nodiscard]] SubQuest* sibling(const std::string& name) const;

    Quest* m_quest = nullptr;
    std::string m_name;
    std::u16string m_header;
    std::string m_holder;
    bool m_opened = false;
    std::shared_ptr<QuestDialog> m_dialog;
    std::vector<QuestElement> m_actions;
};

class Quest {
public:
    enum Status : std::uint32_t { none = 0, done = 1 };

    explicit Quest(Quests* owner) : m_owner(owner) {}
    Quest(Quests* owner, std::string name) : m_owner(owner), m_name(std::move(name)) {}

    [[nodiscard]] Quests* owner() const { return m_owner; }
    void set_owner(Quests* owner) { m_owner = owner; }
    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] const std::u16string& header() const { return m_header; }
    void set_header(std::u16string header) { m_header = std::move(header); }
    [[nodiscard]] const std::u16string& detail() const { return m_detail; }
    void set_detail(std::u16string detail) { m_detail = std::move(detail); }
    [[nodiscard]] std::uint32_t status() const { return m_status; }
    void set_status(std::uint32_t status) { m_status = status; }
    [[nodiscard]] bool is_enabled() const { return m_enabled; }
    void set_enabled(bool enabled) { m_enabled = enabled; }

    [[nodiscard]] const std::vector<QuestElement>& enable_conditions() const { return m_enable_conditions; }
    [[nodiscard]] std::vector<QuestElement>& enable_conditions() { return m_enable_conditions; }
    void add_enable_condition(QuestElement condition) { m_enable_conditions.push_back(std::move(condition)); }

    [[nodiscard]] const std::map<std::string, std::shared_ptr<SubQuest>>& sub_quests() const { return m_sub_quests; }
    // Stores the sub-quest under its name, replacing one of the same name.
    void add_sub_quest(std::shared_ptr<SubQuest> sub_quest);
    [[nodiscard]] SubQuest* find_sub_quest(const std::string& name) const;

    // Names in the order they were enabled, each at most once; the pending ones are not yet
    // announced through QuestsEvents.
    [[nodiscard]] const std::vector<std::string>& enabled_sub_quests() const { return m_enabled_names; }
    [[nodiscard]] std::vector<std::string>& enabled_sub_quests() { return m_enabled_names; }
    [[nodiscard]] const std::vector<std::string>& pending_sub_quests() const { return m_pending_names; }
    [[nodiscard]] std::vector<std::string>& pending_sub_quests() { return m_pending_names; }
    // Moves the name to the end of both lists.
    void enable_sub_quest(const std::string& name);
    // Removes every occurrence of the name from both lists.
    void forget_sub_quest(const std::string& name);

    // Enables the quest once all its enable conditions hold: announces the quest, then every
    // pending sub-quest that exists, in order, and clears the pending list.
    void check(QuestsEvents& events);
    // Evaluates the model's condition kinds ("quest_status") into result; false (result
    // untouched) for another kind.
    bool check_condition(const QuestElement& condition, bool& result) const;
    // Takes over the run-time state of the quest this one replaces: status and enabled flag,
    // and the pending list when both enabled lists are equal.
    void take_state(const Quest& older);

private:
    Quests* m_owner = nullptr;
    std::string m_name;
    std::u16string m_header;
    std::u16string m_detail;
    bool m_enabled = false;
    std::uint32_t m_status = none;
    std::vector<QuestElement> m_enable_conditions;
    std::map<std::string, std::shared_ptr<SubQuest>> m_sub_quests;
    std::vector<std::string> m_enabled_names;
    std::vector<std::string> m_pending_names;
};

class Quests {
public:
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Quest>>& quests() const { return m_quests; }
    [[nodiscard]] Quest* find_quest(const std::string& name) const;
    // Stores the quest under its name, replacing one of the same name.
    void add_quest(std::shared_ptr<Quest> quest);
    void clear() { m_quests.clear(); }
    [[nodiscard]] bool empty() const { return m_quests.empty(); }
    void swap(Quests& other) noexcept;
    // Quest::check on every quest, in name order.
    void check_quests(QuestsEvents& events);
    // False as soon as a quest other than "open_all_locations" is in progress with some
    // sub-quest enabled.
    [[nodiscard]] bool no_quest_in_progress() const;

private:
    std::map<std::string, std::shared_ptr<Quest>> m_quests;
};

// Evaluates a condition: the quest's own kinds first, then the events'.
[[nodiscard]] bool condition_holds(const Quest* quest, const QuestElement& condition, QuestsEvents& events);
// Whether every condition holds, in order, stopping at the first that does not.
[[nodiscard]] bool all_conditions_hold(const Quest* quest, const std::vector<QuestElement>& conditions,
                                       QuestsEvents& events);

}  // namespace kovra::corvel::quests
