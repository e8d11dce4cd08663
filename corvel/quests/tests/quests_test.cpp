// The quest model: dialogue text keys, sub-quest lists, enabling, state hand-over, and the
// action and condition kinds the model carries out itself.
#include "corvel/quests/quests.h"

#include "corvel/quests/tests/recording_quests_events.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kovra::corvel::quests {
namespace {

using testing::RecordingQuestsEvents;

// Makes a condition or action from a kind and attribute pairs. The pairs may be left out, as
// several cases need an attribute that is missing, which can act differently from one that is
// there but empty.
QuestElement element(const std::string& kind, std::initializer_list<std::pair<const char*, const char*>> attributes = {})
{
    QuestElement e(kind);
    for (const auto& [name, value] : attributes)
        e.set_attribute(name, value);
    return e;
}

// Turns the last callback into one string, so a test can check at once which kind of item was
// visited, its talker and, for a phrase, its key. It stays empty if visit called nothing.
class VisitRecorder : public QuestDialogEvents {
public:
    void fill_phrase(const QuestDialogPhrase& phrase, const std::string& key) override
    {
        seen = "phrase " + phrase.talker + " " + key;
    }
    void fill_question(const QuestDialogQuestion& question) override { seen = "question " + question.phrase().talker; }
    std::string seen;
};

TEST(QuestDialog, VisitGivesEachItemItsTextKey)
{
    QuestDialog dialog;
    dialog.add_phrase({"a", u"", ""});
    dialog.add_question(std::make_shared<QuestDialogQuestion>(nullptr, QuestDialogPhrase{"b", u"", ""}));
    dialog.add_phrase({"c", u"", ""});
    dialog.add_question(std::make_shared<QuestDialogQuestion>(nullptr, QuestDialogPhrase{"d", u"", ""}));
    dialog.add_phrase({"e", u"", ""});
    // The number in a phrase's key is its index plus one, so index 2 gives phrase_3. The last case
    // lies just past the five items: no callback comes and the key keeps its start value B.
    const struct {
        std::size_t index;
        const char* seen;
        const char* key;
    } cases[] = {
        {0, "phrase a B/phrase_1/@text", "B/phrase_1/@text"},
        {1, "question b", "B/question/@text"},
        {2, "phrase c B/phrase_3/@text", "B/phrase_3/@text"},  // the question counts as an item
        {3, "question d", "B/question/@text"},                 // one question key per dialogue
        {4, "phrase e B/phrase_5/@text", "B/phrase_5/@text"},
        {5, "", "B"},  // outside: nothing happens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        VisitRecorder recorder;
        std::string key = "B";
        dialog.visit(c.index, recorder, key);
        EXPECT_EQ(recorder.seen, c.seen);
        EXPECT_EQ(key, c.key);
    }
    // Each getter gives null both for an item of the other kind and for an index outside, so
    // callers can use it to ask what an item is.
    EXPECT_EQ(dialog.phrase(1), nullptr);
    EXPECT_EQ(dialog.question(0), nullptr);
    EXPECT_EQ(dialog.phrase(9), nullptr);
}

// Answers are matched by address, not by text. With the order first, second, first, the first one
// is found at 2 rather than 0, and an answer that was not added gives -1 even though it names the
// same question.
TEST(QuestDialog, AnswerIndexFindsTheLastOccurrence)
{
    QuestDialogQuestion question(nullptr);
    auto first = std::make_shared<QuestDialogAnswer>(&question, u"1");
    auto second = std::make_shared<QuestDialogAnswer>(&question, u"2");
    question.add_answer(first);
    question.add_answer(second);
    question.add_answer(first);
    const QuestDialogAnswer stranger(&question);
    EXPECT_EQ(question.answer_index(first.get()), 2);
    EXPECT_EQ(question.answer_index(second.get()), 1);
    EXPECT_EQ(question.answer_index(&stranger), -1);
    // Here an index past the end throws, unlike in the dialogue's getters, which give null.
    EXPECT_THROW((void)question.answer(3), std::out_of_range);
}

TEST(QuestElement, ReadsNumbersAndTruthAsTheFileHoldsThem)
{
    // Numbers are read from the front: "  -42x" gives -42, with the blanks skipped and the rest
    // ignored, and text without a leading number gives 0. For truth the case of the letters
    // counts, so True is false.
    const QuestElement e = element("k", {{"n", "  -42x"}, {"none", "abc"}, {"t", "true"}, {"T", "True"}});
    const struct {
        const char* name;
        bool exists;
        int number;
        bool truth;
    } cases[] = {
        {"n", true, -42, false}, {"none", true, 0, false}, {"t", true, 0, true},
        {"T", true, 0, false},  {"missing", false, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start values show that a missing attribute leaves the variable alone, while one that
        // holds no number still overwrites it with 0.
        int number = 7;
        bool truth = true;
        EXPECT_EQ(e.int_attribute(c.name, number), c.exists);
        EXPECT_EQ(e.bool_attribute(c.name, truth), c.exists);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(truth, c.truth);
    }
    EXPECT_EQ(element("k", {{"a", "1"}}), element("k", {{"a", "1"}}));
    EXPECT_FALSE(element("k", {{"a", "1"}}) == element("k", {{"a", "2"}}));
    EXPECT_FALSE(element("k", {{"a", "1"}}) == element("k", {{"a", "1"}, {"b", ""}}));
    EXPECT_FALSE(element("k") == element("j"));
}

TEST(Quest, EnablingMovesANameToTheEndOfBothLists)
{
    Quest quest(nullptr, "q");
    for (const char* name : {"a", "b", "a"})
        quest.enable_sub_quest(name);
    const std::vector<std::string> expected{"b", "a"};
    EXPECT_EQ(quest.enabled_sub_quests(), expected);
    // Enabling fills both lists alike. They part later, when announcing a quest empties the
    // pending one and leaves the enabled one.
    EXPECT_EQ(quest.pending_sub_quests(), expected);
    quest.forget_sub_quest("b");
    EXPECT_EQ(quest.enabled_sub_quests(), std::vector<std::string>{"a"});
}

TEST(Quest, CheckEnablesOnceAllConditionsHoldAndAnnouncesPendingSubQuests)
{
    Quests quests;
    auto quest = std::make_shared<Quest>(&quests, "q");
    for (const char* name : {"s1", "s2"})
        quest->add_sub_quest(std::make_shared<SubQuest>(quest.get(), name));
    // The order differs from that of adding, so "+s2 +s1" shows that the order of enabling counts.
    // ghost names no sub-quest: it isn't announced, yet it leaves the pending list and stays among
    // the three enabled names.
    for (const char* name : {"s2", "ghost", "s1"})
        quest->enable_sub_quest(name);
    // The model doesn't decide this kind itself, so the events object does: the condition fails
    // until holding_kinds names it.
    quest->add_enable_condition(element("custom"));
    quests.add_quest(quest);

    RecordingQuestsEvents events;
    quests.check_quests(events);
    EXPECT_EQ(events.joined(), "");  // the condition does not hold: nothing changes
    EXPECT_FALSE(quest->is_enabled());
    EXPECT_EQ(quest->pending_sub_quests().size(), 3u);

    events.holding_kinds = {"custom"};
    quests.check_quests(events);
    EXPECT_EQ(events.joined(), "quest:q +s2 +s1");
    EXPECT_TRUE(quest->is_enabled());
    EXPECT_TRUE(quest->pending_sub_quests().empty());
    EXPECT_EQ(quest->enabled_sub_quests().size(), 3u);

    quests.check_quests(events);
    EXPECT_EQ(events.joined(), "quest:q +s2 +s1");  // enabled once
}

TEST(Quest, TakesStatusFlagAndPendingListFromTheQuestItReplaces)
{
    // The pending list passes over only if both enabled lists hold the same names in the same
    // order; otherwise the newer quest keeps its own. Status and the enabled flag pass over in all
    // three cases.
    const struct {
        const char* what;
        std::vector<std::string> older_enabled;
        std::vector<std::string> newer_enabled;
        bool takes_pending;
    } cases[] = {
        {"equal enabled lists", {"a", "b"}, {"a", "b"}, true},
        {"another order", {"a", "b"}, {"b", "a"}, false},
        {"another length", {"a"}, {"a", "b"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Quest older(nullptr, "q");
        for (const auto& name : c.older_enabled)
            older.enable_sub_quest(name);
        // Enabling a or b can't produce x, so it shows which quest the pending list came from.
        older.pending_sub_quests() = {"x"};
        older.set_status(Quest::done);
        older.set_enabled(true);
        Quest newer(nullptr, "q");
        for (const auto& name : c.newer_enabled)
            newer.enable_sub_quest(name);
        const std::vector<std::string> own_pending = newer.pending_sub_quests();
        newer.take_state(older);
        EXPECT_EQ(newer.status(), Quest::done);
        EXPECT_TRUE(newer.is_enabled());
        EXPECT_EQ(newer.enabled_sub_quests(), c.newer_enabled);
        EXPECT_EQ(newer.pending_sub_quests(), c.takes_pending ? std::vector<std::string>{"x"} : own_pending);
    }
}

TEST(Quests, NoQuestInProgressIgnoresTheOpenAllLocationsQuest)
{
    // A quest is in progress while its status is none and it has an enabled sub-quest. The last
    // case meets both conditions and still doesn't count, because of its name.
    const struct {
        const char* name;
        std::uint32_t status;
        bool has_enabled;
        bool no_quest_in_progress;
    } cases[] = {
        {"q", Quest::none, true, false},
        {"q", Quest::done, true, true},
        {"q", Quest::none, false, true},
        {"open_all_locations", Quest::none, true, true},
    };
    EXPECT_TRUE(Quests().no_quest_in_progress());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quests quests;
        auto quest = std::make_shared<Quest>(&quests, c.name);
        quest->set_status(c.status);
        if (c.has_enabled)
            quest->enable_sub_quest("s");
        quests.add_quest(quest);
        EXPECT_EQ(quests.no_quest_in_progress(), c.no_quest_in_progress);
    }
}

// A quest "q" with the sub-quests "s" (the one that acts) and "t".
struct ActingQuest {
    ActingQuest()
    {
        quest->add_sub_quest(self);
        quest->add_sub_quest(other);
        quests.add_quest(quest);
    }
    Quests quests;
    // Declaration order matters: quest takes the address of quests, and both sub-quests take the
    // address of quest, so each must be made after the one it points to.
    std::shared_ptr<Quest> quest = std::make_shared<Quest>(&quests, "q");
    std::shared_ptr<SubQuest> self = std::make_shared<SubQuest>(quest.get(), "s");
    std::shared_ptr<SubQuest> other = std::make_shared<SubQuest>(quest.get(), "t");
};

TEST(SubQuest, CarriesOutTheModelsActionKinds)
{
    // The events column lists the announcements in order, + for an enabled sub-quest and - for a
    // disabled one. An unknown name in next_sub_quest still disables s, but a missing name
    // attribute does nothing at all. Setting the quest to done disables s too, and an unknown
    // status leaves the old one in place.
    const struct {
        QuestElement action;
        std::uint32_t status_before;
        const char* events;
        std::uint32_t status;
        const char16_t* detail;
        bool other_opened;
    } cases[] = {
        {element("enable_sub_quest", {{"name", "t"}}), 0, "+t", 0, u"", false},
        {element("enable_sub_quest", {{"name", "nobody"}}), 0, "", 0, u"", false},
        {element("enable_sub_quest"), 0, "", 0, u"", false},
        {element("disable_sub_quest", {{"name", "t"}}), 0, "-t", 0, u"", false},
        {element("disable_sub_quest", {{"name", ""}}), 0, "-s", 0, u"", false},  // itself
        {element("disable_sub_quest"), 0, "", 0, u"", false},
        {element("next_sub_quest", {{"name", "t"}}), 0, "+t -s", 0, u"", false},
        {element("next_sub_quest", {{"name", "nobody"}}), 0, "-s", 0, u"", false},
        {element("next_sub_quest"), 0, "", 0, u"", false},
        {element("open_next_sub_quest", {{"name", "t"}}), 0, "+t -s", 0, u"", true},
        {element("open_next_sub_quest", {{"name", "nobody"}}), 0, "-s", 0, u"", false},
        {element("set_detail", {{"text", "\xC4\xE0"}}), 0, "", 0, u"\u0414\u0430", false},  // Windows-1251
        {element("set_detail"), 0, "", 0, u"", false},
        {element("set_quest_status", {{"status", "done"}}), 0, "-s", 1, u"", false},
        {element("set_quest_status", {{"status", "none"}}), 1, "", 0, u"", false},
        {element("set_quest_status", {{"status", "later"}}), 1, "", 1, u"", false},
        {element("set_quest_status"), 1, "", 1, u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action.kind() + " " + (c.action.attributes().empty() ? "-" : c.action.attributes().begin()->second));
        // Made anew for each case, since actions change the quest's status, its detail and the
        // opened flag.
        ActingQuest q;
        q.quest->set_status(c.status_before);
        RecordingQuestsEvents events;
        // True means that the model knows the kind, even where a missing or unknown name left
        // nothing to do.
        EXPECT_TRUE(q.self->execute_action(events, c.action));
        EXPECT_EQ(events.joined(), c.events);
        EXPECT_EQ(q.quest->status(), c.status);
        EXPECT_EQ(q.quest->detail(), c.detail);
        EXPECT_EQ(q.other->is_opened(), c.other_opened);
    }
}

TEST(SubQuest, RunActionsOffersEveryActionOnceAndPassesOtherKindsOn)
{
    ActingQuest q;
    const QuestElement custom = element("give_item", {{"item", "key"}, {"count", "2"}});
    q.self->add_action(custom);
    q.self->add_action(element("enable_sub_quest", {{"name", "t"}}));
    q.self->add_action(element("give_item"));
    RecordingQuestsEvents events;
    // For a kind the model doesn't carry out, execute_action just returns false and tells the
    // events nothing. Passing such an action on is left to run_actions.
    EXPECT_FALSE(q.self->execute_action(events, custom));
    EXPECT_EQ(events.joined(), "");
    q.self->run_actions(events);
    // The two give_item entries stand on either side of +t: actions run in the order they were
    // added, whoever carries them out.
    EXPECT_EQ(events.joined(), "action:give_item +t action:give_item");
    ASSERT_EQ(events.actions.size(), 2u);
    EXPECT_EQ(events.actions[0], custom);

    QuestsEvents silent;  // the defaults do nothing
    q.self->run_actions(silent);
}

TEST(QuestDialogAnswer, IsOfferedOnlyWhenEveryConditionHolds)
{
    ActingQuest q;
    auto finished = std::make_shared<Quest>(&q.quests, "finished");
    finished->set_status(Quest::done);
    q.quests.add_quest(finished);
    // An answer holds only its question, so the question's sub-quest is the way to the quests that
    // a quest_status condition looks through.
    QuestDialogQuestion question(q.self.get());
    // The model decides quest_status itself, so a missing quest, a missing status or a value other
    // than none and done makes the condition fail. Other kinds go to the events, whose default is
    // no. The quest q has had no status set and counts as none. In the last case has_item holds
    // but quest_status fails, and one failure is enough.
    const struct {
        const char* what;
        std::vector<QuestElement> conditions;
        bool with_custom_events;
        bool active;
    } cases[] = {
        {"no conditions", {}, false, true},
        {"done quest is done", {element("quest_status", {{"name", "finished"}, {"status", "done"}})}, false, true},
        {"done quest is not none", {element("quest_status", {{"name", "finished"}, {"status", "none"}})}, false, false},
        {"quest in progress is none", {element("quest_status", {{"name", "q"}, {"status", "none"}})}, false, true},
        {"missing quest", {element("quest_status", {{"name", "nobody"}, {"status", "none"}})}, false, false},
        {"missing status", {element("quest_status", {{"name", "q"}})}, false, false},
        {"other status value", {element("quest_status", {{"name", "q"}, {"status", "open"}})}, false, false},
        {"other kind, default events", {element("has_item")}, false, false},
        {"other kind, events say yes", {element("has_item")}, true, true},
        {"one of two fails",
         {element("has_item"), element("quest_status", {{"name", "finished"}, {"status", "none"}})}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QuestDialogAnswer answer(&question);
        for (const QuestElement& condition : c.conditions)
            answer.add_condition(condition);
        RecordingQuestsEvents custom;
        custom.holding_kinds = {"has_item"};
        QuestsEvents defaults;
        EXPECT_EQ(answer.is_active(c.with_custom_events ? static_cast<QuestsEvents&>(custom) : defaults), c.active);
    }
}

TEST(QuestDialogAnswer, RunsItsActionsThroughTheQuestionsSubQuest)
{
    ActingQuest q;
    QuestDialogQuestion question(q.self.get());
    QuestDialogAnswer answer(&question);
    answer.add_action(element("next_sub_quest", {{"name", "t"}}));
    answer.add_action(element("give_item"));
    RecordingQuestsEvents events;
    answer.run_actions(events);
    // The sub-quest that next_sub_quest disables is the question's, here s. The second action
    // still runs, although s was disabled by the first.
    EXPECT_EQ(events.joined(), "+t -s action:give_item");
}

}  // namespace
}  // namespace kovra::corvel::quests
