#pragma once
// A QuestsEvents that writes down what the quest model tells it ("quest:q", "+s", "-s",
// "action:kind") and answers conditions from a table of kinds. Header-only, for corvel_tests.

#include "corvel/quests/quests.h"

#include <set>
#include <string>
#include <vector>

namespace kovra::corvel::quests::testing {

class RecordingQuestsEvents : public QuestsEvents {
public:
    void on_quest_enabled(Quest* quest) override { log.push_back("quest:" + quest->name()); }
    void on_sub_quest_enabled(SubQuest* sub_quest) override { log.push_back("+" + sub_quest->name()); }
    void on_sub_quest_disabled(SubQuest* sub_quest) override { log.push_back("-" + sub_quest->name()); }
    void on_action(const QuestElement& action) override
    {
        log.push_back("action:" + action.kind());
        actions.push_back(action);
    }
    bool check_condition(const QuestElement& condition) override { return holding_kinds.contains(condition.kind()); }

    [[nodiscard]] std::string joined() const
    {
        std::string text;
        for (const std::string& entry : log)
            text += (text.empty() ? "" : " ") + entry;
        return text;
    }

    std::vector<std::string> log;
    std::vector<QuestElement> actions;
    std::set<std::string> holding_kinds;
};

}  // namespace kovra::corvel::quests::testing
