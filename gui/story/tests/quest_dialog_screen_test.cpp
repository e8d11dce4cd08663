/*
 * Checks the quest dialogue screen: stepping through items, choosing answers, opening a nested
 * dialogue and coming back, and ending the talk. The sub-quests are built in code and passed to
 * the screen as plain pointers, so they are declared before it and outlive it. An events object
 * notes each action that runs and settles the conditions, which lets a test compare the exact
 * order of actions. Most tests call the page's methods directly; the last one pushes the screen
 * and clicks its buttons.
 */
#include "gui/story/quest_dialog_screen.h"

#include "gui/session/tests/session_fixture.h"
#include "gui/story/tests/story_clicks.h"

#include "corvel/controls/image_push_button.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/text_spot_prop.h"
#include "corvel/quests/quests.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::dusk_grove {
namespace {

using corvel::quests::Quest;
using corvel::quests::QuestDialog;
using corvel::quests::QuestDialogAnswer;
using corvel::quests::QuestDialogPhrase;
using corvel::quests::QuestDialogQuestion;
using corvel::quests::QuestElement;
using corvel::quests::QuestsEvents;
using corvel::quests::SubQuest;

// Stands in for the game's side of the quests. Action kinds are kept in the order they run. A
// condition is true only when its kind is "holds", so "fails" is false simply by being another
// word.
class NotedEvents final : public QuestsEvents {
public:
    void on_action(const QuestElement& action) override { actions.push_back(action.kind()); }
    bool check_condition(const QuestElement& condition) override { return condition.kind() == "holds"; }
    std::vector<std::string> actions;
};

QuestElement element(const std::string& kind) { return QuestElement(kind); }

// q/talk: "Hello" (owl), then a question with four answers: 0 opens a nested dialogue (a phrase,
// then a question whose one answer goes back), 1 is never offered, 2 is offered, 3 ends the talk.
struct StoryFixture {
    StoryFixture()
    {
        // Children get their parents as plain pointers, so the fixture keeps the quest as well as
        // the sub-quest. The quest is declared first and is therefore destroyed last.
        quest = std::make_shared<Quest>(nullptr, "q");
        sub = std::make_shared<SubQuest>(quest.get(), "talk");
        // Belongs to the sub-quest and not to an answer, so seeing "talk_done" among the noted
        // actions means that the whole talk has ended.
        sub->add_action(element("talk_done"));
        auto dialog = std::make_shared<QuestDialog>();
        dialog->add_phrase({"owl", u"Hello", ""});
        auto question = std::make_shared<QuestDialogQuestion>(sub.get(), QuestDialogPhrase{"owl", u"Why?", ""});

        // Has the same shape as the outer dialogue, a phrase at index 0 and a question at index 1,
        // so question(1) finds the question in either of them.
        auto nested = std::make_shared<QuestDialog>();
        nested->add_phrase({"fox", u"Because", ""});
        auto inner = std::make_shared<QuestDialogQuestion>(sub.get(), QuestDialogPhrase{"fox", u"Clear?", ""});
        // Has no dialogue of its own. On a nested page such an answer leads back to the parent,
        // while on the outer page it ends the talk.
        inner->add_answer(std::make_shared<QuestDialogAnswer>(inner.get(), u"Yes"));
        nested->add_question(inner);

        auto deeper = std::make_shared<QuestDialogAnswer>(question.get(), u"Tell me");
        deeper->set_dialog(nested);
        // Runs when this answer is chosen, before the talk is over.
        deeper->add_action(element("asked"));
        question->add_answer(deeper);
        // It is not offered but keeps its place, so "Maybe" remains answer 2 and "Bye" answer 3.
        auto hidden = std::make_shared<QuestDialogAnswer>(question.get(), u"Secret");
        hidden->add_condition(element("fails"));
        question->add_answer(hidden);
        auto offered = std::make_shared<QuestDialogAnswer>(question.get(), u"Maybe");
        offered->add_condition(element("holds"));
        question->add_answer(offered);
        question->add_answer(std::make_shared<QuestDialogAnswer>(question.get(), u"Bye"));
        dialog->add_question(question);
        sub->set_dialog(dialog);
    }

    std::shared_ptr<Quest> quest;
    std::shared_ptr<SubQuest> sub;
};

// Collects what the player could choose, in button order. A phrase page has an item button too,
// the OK button, which stays hidden until the last phrase; that is why the lists expected for
// phrases are empty.
std::vector<std::u16string> answer_texts(const QuestDialogScreen::DialogPage& page)
{
    std::vector<std::u16string> texts;
    for (const auto& button : page.item_buttons())
        if (button->is_visible())
            texts.push_back(button->text());
    return texts;
}

TEST(QuestDialogScreen, PlaysThroughANestedAnswerAndBack)
{
    game::gui::testing::SessionFixture f;
    StoryFixture story;
    NotedEvents events;
    std::vector<std::string> answers;
    QuestDialogScreen screen(&f.system, story.sub.get(), [&](const std::string& a) { answers.push_back(a); }, &events);
    int ended = 0;
    screen.set_end_callback([&] { ++ended; });

    // Text keys count from one and callback numbers from zero: the answer found under "answer_1"
    // is reported as "talk-0".
    const std::string base = "menu/dialogs/quests/q/sub_quests/talk/dialog";
    enum class Step { start, next, prev, answer0 };
    // Each row is one step followed by everything the page should show after it. The rows depend
    // on each other, since the same screen is carried through all of them.
    const struct {
        Step step;
        int depth;  // of the page shown
        std::u16string text;
        std::string key;
        std::vector<std::u16string> answers;  // the visible item buttons' texts
        bool next_shown;
    } steps[] = {
        {Step::start, 0, u"Hello", base + "/phrase_1/@text", {}, true},  // OK waits for the last phrase
        {Step::next, 0, u"Why?", base + "/question/@text", {u"Tell me", u"Maybe", u"Bye"}, true},
        {Step::prev, 0, u"Hello", base + "/phrase_1/@text", {}, true},
        {Step::next, 0, u"Why?", base + "/question/@text", {u"Tell me", u"Maybe", u"Bye"}, true},
        // Nested texts stand under the chosen answer's path, as the quests reader keeps them.
        {Step::answer0, 1, u"Because", base + "/question/answer_1/phrase_1/@text", {}, true},
        {Step::next, 1, u"Clear?", base + "/question/answer_1/question/@text", {u"Yes"}, true},
        // Back on the parent: its question and answers, no stepping buttons.
        {Step::answer0, 0, u"Why?", base + "/question/@text", {u"Tell me", u"Maybe", u"Bye"}, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& s = steps[i];
        SCOPED_TRACE(i);
        // The page is fetched before the step and again after it, because choosing an answer can
        // open a child page or return to the parent.
        QuestDialogScreen::DialogPage& shown = screen.shown_page();
        switch (s.step) {
        case Step::start: break;
        case Step::next: shown.next(); break;
        case Step::prev: shown.prev(); break;
        case Step::answer0: {
            // The first answer of the question shown, outer or nested.
            const QuestDialogQuestion* outer_question = story.sub->dialog()->question(1);
            // A page with a parent is the nested one, and its question is reached through the
            // outer question's answer 0.
            const QuestDialogQuestion* q =
                shown.parent() ? outer_question->answer(0).dialog()->question(1) : outer_question;
            shown.on_answer_chosen(&q->answer(0), 0);
            break;
        }
        }
        QuestDialogScreen::DialogPage& page = screen.shown_page();
        int depth = 0;
        // Counts the parents: 0 for the outer page, 1 for the nested one.
        for (auto* p = page.parent(); p; p = p->parent())
            ++depth;
        EXPECT_EQ(depth, s.depth);
        EXPECT_EQ(page.text().text_spot()->text(), s.text);
        EXPECT_EQ(page.text().text_path(), s.key);
        EXPECT_EQ(screen.current_text_key(), s.key);
        EXPECT_EQ(answer_texts(page), s.answers);
        EXPECT_EQ(page.next_button().is_visible(), s.next_shown);
        if (page.parent()) {
            EXPECT_FALSE(page.parent()->name().text_spot()->is_visible());  // only the child's name shows
        }
    }
    // One entry is from "Tell me" and the other from the nested "Yes". Both are answer 0 of their
    // own question, and the sub-quest's name comes before the number.
    EXPECT_EQ(answers, (std::vector<std::string>{"talk-0", "talk-0"}));
    // "Yes" has no action, and going back to the parent does not end the talk, so "talk_done" is
    // not there yet.
    EXPECT_EQ(events.actions, (std::vector<std::string>{"asked"}));
    EXPECT_EQ(ended, 0);

    // An answer without a nested dialogue on the outer page ends the talk; the callback gets the
    // answer's number among all answers, the hidden one counted.
    QuestDialogScreen::DialogPage& outer = screen.outer_page();
    outer.on_answer_chosen(&story.sub->dialog()->question(1)->answer(3), 3);
    EXPECT_EQ(answers.back(), "talk-3");
    // "Bye" has no action of its own; the new entry is the sub-quest's, run because the talk
    // ended.
    EXPECT_EQ(events.actions, (std::vector<std::string>{"asked", "talk_done"}));
    EXPECT_EQ(ended, 1);
}

TEST(QuestDialogScreen, StepButtonsFollowTheItem)
{
    game::gui::testing::SessionFixture f;
    StoryFixture story;
    NotedEvents events;
    QuestDialogScreen screen(&f.system, story.sub.get(), {}, &events);
    QuestDialogScreen::DialogPage& page = screen.outer_page();
    // Item 0 has nothing before it, so only the step forward is enabled. On item 1, the question,
    // it is the other way round.
    EXPECT_FALSE(page.prev_button().is_enabled());
    EXPECT_TRUE(page.next_button().is_enabled());
    EXPECT_FALSE(page.item_buttons().front()->is_visible());  // OK only on the last phrase
    page.next();
    EXPECT_TRUE(page.prev_button().is_enabled());
    EXPECT_FALSE(page.next_button().is_enabled());

    // Without an answer callback an answer still runs its actions and opens its dialogue.
    page.on_answer_chosen(&story.sub->dialog()->question(1)->answer(0), 0);
    EXPECT_EQ(events.actions, (std::vector<std::string>{"asked"}));
    // Stops the test here if choosing the answer did not open a child page.
    ASSERT_NE(page.child(), nullptr);
}

// A question is passed by its answers: its step forward is off. Stepped back to from a later
// line of someone else, it shows its own talker's name with its portrait.
TEST(QuestDialogScreen, AQuestionIsNotSteppedOverAndKeepsItsTalkersName)
{
    // These texts give the talkers their display names, so the name checks compare "Owl" and "You"
    // and not the ids in lower case.
    game::gui::testing::SessionFixture f("<menu/>", "<common/>",
                                         "<menu><dialogs><talkers><owl>Owl</owl><you>You</you></talkers></dialogs></menu>");
    auto quest = std::make_shared<Quest>(nullptr, "q");
    auto sub = std::make_shared<SubQuest>(quest.get(), "ask");
    auto dialog = std::make_shared<QuestDialog>();
    dialog->add_phrase({"owl", u"Hi", ""});
    auto question = std::make_shared<QuestDialogQuestion>(sub.get(), QuestDialogPhrase{"owl", u"Ready?", ""});
    question->add_answer(std::make_shared<QuestDialogAnswer>(question.get(), u"Yes"));
    dialog->add_question(question);
    // With a phrase after it the question is not the last item, so the disabled step forward below
    // can only come from its being a question.
    dialog->add_phrase({"you", u"Me", ""});
    sub->set_dialog(dialog);
    NotedEvents events;
    QuestDialogScreen screen(&f.system, sub.get(), {}, &events);
    QuestDialogScreen::DialogPage& page = screen.outer_page();
    EXPECT_TRUE(page.next_button().is_enabled());
    page.next();
    EXPECT_EQ(page.text().text_spot()->text(), u"Ready?");
    EXPECT_FALSE(page.next_button().is_enabled()) << "the arrow passes the question without an answer";
    EXPECT_EQ(page.name().text_spot()->text(), u"Owl");
    // A direct call moves on even though the button is disabled: the block is on the button and
    // not in next().
    page.next();  // as a line after it might be reached
    EXPECT_EQ(page.name().text_spot()->text(), u"You");
    page.prev();
    EXPECT_EQ(page.text().text_spot()->text(), u"Ready?");
    // The name must change back from "You" together with the text, which shows that stepping back
    // refreshes the talker too.
    EXPECT_EQ(page.name().text_spot()->text(), u"Owl");
}

// With one item there is nowhere to step and nothing to skip, so OK is the only button left.
TEST(QuestDialogScreen, ASinglePhraseOffersOnlyOk)
{
    game::gui::testing::SessionFixture f;
    auto quest = std::make_shared<Quest>(nullptr, "q");
    auto sub = std::make_shared<SubQuest>(quest.get(), "one");
    auto dialog = std::make_shared<QuestDialog>();
    dialog->add_phrase({"owl", u"Only", ""});
    sub->set_dialog(dialog);
    NotedEvents events;
    QuestDialogScreen screen(&f.system, sub.get(), {}, &events);
    int ended = 0;
    screen.set_end_callback([&] { ++ended; });
    QuestDialogScreen::DialogPage& page = screen.outer_page();
    EXPECT_FALSE(page.next_button().is_visible());
    EXPECT_FALSE(page.prev_button().is_visible());
    EXPECT_FALSE(page.skip_button().is_visible());
    // Checked with ASSERT because front() on an empty list is undefined.
    ASSERT_EQ(page.item_buttons().size(), 1u);
    EXPECT_TRUE(page.item_buttons().front()->is_visible());
    // Ends the talk directly, on a screen that was never pushed; the end callback is called all
    // the same.
    screen.finish();
    EXPECT_EQ(ended, 1);
}

TEST(QuestDialogScreen, ButtonsStepSkipAndEscapeKeepsTheTalk)
{
    game::gui::testing::SessionFixture f;
    StoryFixture story;
    NotedEvents events;
    QuestDialogScreen screen(&f.system, story.sub.get(), {}, &events);
    int ended = 0;
    screen.set_end_callback([&] { ++ended; });
    // The push is a request, so a tick must follow before the screen can take clicks.
    f.system.request_push_modal_screen(&screen);
    f.tick();
    QuestDialogScreen::DialogPage& page = screen.outer_page();
    // Buttons without skin pictures have no size: give them one to be clicked.
    for (corvel::Control* button : std::initializer_list<corvel::Control*>{&page.next_button(), &page.prev_button(),
                                                                          &page.skip_button()})
        button->set_dimensions({40, 20});
    // Each button is 40 wide and they start at 0, 50 and 100, so their areas do not overlap and a
    // click meets only the button it is meant for.
    page.next_button().set_position({0, 0});
    page.prev_button().set_position({50, 0});
    page.skip_button().set_position({100, 0});

    game::gui::testing::click(f.system, page.next_button());
    EXPECT_EQ(page.index(), 1);
    game::gui::testing::click(f.system, page.prev_button());
    EXPECT_EQ(page.index(), 0);

    screen.on_back();  // Escape
    // Gives a pop, had one been requested, the chance to happen before the check.
    f.tick();
    EXPECT_FALSE(screen.is_popped());
    EXPECT_EQ(ended, 0);

    // Skipping from the first phrase ends the whole talk: the sub-quest's own action runs, while
    // "asked" is missing because no answer was chosen.
    game::gui::testing::click(f.system, page.skip_button());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(events.actions, (std::vector<std::string>{"talk_done"}));
    // The callback and the action are checked right after the click, the popped state only after
    // this tick.
    f.tick();
    EXPECT_TRUE(screen.is_popped());
}

}  // namespace
}  // namespace kovra::dusk_grove
