/*
 * Drives the associations game as a host would, through the maker, mouse presses and timed
 * updates, and checks its selections, glides and completion. A fixture builds the game from an XML
 * table and a set of texts, and its helpers turn an element into a click at that element's current
 * position. Time passes only when a test runs updates, so a test can look at answers before,
 * during or after a glide.
 */
#include "minigames/associations/associations.h"
#include "minigames/associations/associations_maker.h"
#include "minigames/testing/game_fixture.h"

#include "corvel/controls/static_controls.h"
#include "corvel/testing/fixed_advance_font.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kovra::associations {
namespace {

// Three questions at (100, 100 + 50 i), three answers at (400, 100 + 50 j); an answer given to a
// question sits 150 pixels right of it. Each text is two characters: 20 x 20 pixels with the
// test font. The right answers: question 0 takes answer 2, 1 takes 0, 2 takes 1.
const char* const texts =
    "<menu><a><task_text>Pair them</task_text>"
    "<question_0>Q0</question_0><question_1>Q1</question_1><question_2>Q2</question_2>"
    "<answer_0>A0</answer_0><answer_1>A1</answer_1><answer_2>A2</answer_2><answer_4>A4</answer_4></a></menu>";

// Only the attributes of answers_right vary between tests; the layout stays the same, so the
// positions worked out for it hold throughout. The element name g is the id that build passes to
// the maker, and lang_xml_path leads to the a element inside menu in `texts`.
std::string table_xml(const std::string& right = R"(question_0="2" question_1="0" question_2="1")")
{
    return "<mini_games><g screen_skin_name=\"Screen\" lang_xml_path=\"menu/a\">"
           "<questions pos=\"100;100\" interval=\"0;50\" answer_shift=\"150;0\"/>"
           "<answers pos=\"400;100\" interval=\"0;50\" accel_abs=\"1000\" speed_max_abs=\"500\" back_accel_abs=\"1000\"/>"
           "<answers_right " + right + "/></g></mini_games>";
}

// Every test starts with the default game from SetUp; a test that needs another table calls build
// again, which replaces the game and the `associations` pointer together.
class AssociationsGame : public ::testing::Test {
protected:
    void SetUp() override { build(table_xml()); }
    void build(const std::string& xml)
    {
        const auto& table = fixture.table(xml);
        game = make_associations(table, "g", fixture.services());
        // On a null game this returns from build at once, ahead of the cast and the loop below
        // that need one.
        ASSERT_TRUE(game);
        associations = dynamic_cast<Associations*>(game.get());
        // The test skin has no fonts: give every look one so that the texts have a size.
        for (AssociationElement* e : elements()) {
            for (auto look : {AssociationElement::look_normal, AssociationElement::look_active,
                              AssociationElement::look_selected}) {
                // The order matters: the font has to be set before the text is measured. Fitting
                // replaces the 200 x 40 given first, so a two-character text ends up 20 x 20, the
                // size that the clicks and the size check rely on.
                e->look(look).set_dimensions({200, 40});
                e->look(look).set_font(&font);
                e->look(look).fit_to_text();
            }
        }
    }
    std::vector<AssociationElement*> elements() const
    {
        std::vector<AssociationElement*> all;
        for (auto* q : associations->questions())
            all.push_back(q);
        for (auto* a : associations->answers())
            all.push_back(a);
        return all;
    }
    // The element is looked up in the current game on each call, so this works after a rebuild,
    // but a reference kept from before the rebuild would dangle.
    AssociationQuestion& question(int i) { return *associations->questions()[static_cast<std::size_t>(i)]; }
    AssociationAnswer& answer(int j) { return *associations->answers()[static_cast<std::size_t>(j)]; }
    void click(const AssociationElement& e)
    {
        // Five pixels in from the corner lies inside a 20 x 20 element. The position is read at
        // the time of the click, so an element that has moved is still hit.
        fixture.mouse = {e.position().x() + 5, e.position().y() + 5};
        game->lbutton_down();
        game->lbutton_up();
    }
    void rest() { run(3.0f); }
    void run(float seconds)
    {
        // Time advances in fixed steps of a hundredth of a second: run(0.1f) makes 10 updates and
        // rest() makes 300. The cast drops any part of a step.
        for (int i = 0; i < static_cast<int>(seconds * 100.0f); ++i)
            game->update(0.01f);
    }

    // Members are destroyed in reverse order, so the game goes before the fixture that serves it
    // and the font its looks point to. Keep `game` declared after both.
    corvel::testing::FixedAdvanceFont font;
    minigames::testing::GameFixture fixture{texts};
    std::unique_ptr<corvel::MiniGameBase> game;
    Associations* associations = nullptr;
};

TEST(AssociationsSettings, ReadsPointsAndTheRightAnswersUpToTheFirstGap)
{
    corvel::XmlAttributesReader r;
    r["g/questions/@pos"] = "100;40";
    r["g/questions/@interval"] = "7";
    r["g/answers/@accel_abs"] = "1";
    r["g/answers/@speed_max_abs"] = "2";
    r["g/answers/@back_accel_abs"] = "3";
    r["g/answers_right/@question_0"] = "4";
    r["g/answers_right/@question_1"] = "-1";
    r["g/answers_right/@question_3"] = "0";
    r["g/@graphics_dir"] = "pics";
    // The constructor merely stores the root and the mouse callback, so null will do for both
    // here.
    const AssociationsSettings s(nullptr, "menu/S", r, "g", nullptr);
    EXPECT_EQ(s.questions_pos, math::Point2i(100, 40));
    EXPECT_EQ(s.questions_interval, math::Point2i(7, 0));  // no ';': y is 0
    EXPECT_EQ(s.answers_pos, math::Point2i(0, 0));
    // question_2 is absent, so question_3 is not reached. The negative index is kept as read; the
    // constructor does no range check.
    EXPECT_EQ(s.answers_right, (std::vector<int>{4, -1}));
    EXPECT_EQ(s.answers_movement.back_accel_abs, 3.0f);
    EXPECT_EQ(s.background_path(), "pics/background");
}

TEST(AssociationsSettings, ARightAnswerThatIsNoNumberMakesNoGameAndNamesTheFile)
{
    minigames::testing::GameFixture fixture{texts};
    const auto& table = fixture.table(table_xml(R"(question_0="two")"));
    // The capture must exist before the maker runs, since the report is written during that call.
    // The report has to name both the table file and the full key of the bad value.
    kovra::testing::LogCapture log;
    EXPECT_FALSE(make_associations(table, "g", fixture.services()));
    EXPECT_NE(log.text().find(fixture.table_file()), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("g/answers_right/@question_0"), std::string::npos) << log.text();
}

TEST_F(AssociationsGame, ElementsComeFromTheTextsUpToTheFirstMissingIndex)
{
    ASSERT_EQ(associations->questions().size(), 3u);
    ASSERT_EQ(associations->answers().size(), 3u);  // answer_4 lies past the gap
    // Index 2 gives y = 100 + 2 * 50 = 200 in the question column; index 1 gives 150 in the answer
    // column. A question_index of -1 marks an answer not given to a question.
    EXPECT_EQ(question(2).position(), math::Point2i(100, 200));
    EXPECT_EQ(answer(1).position(), math::Point2i(400, 150));
    EXPECT_EQ(answer(1).question_index(), -1);
    EXPECT_EQ(answer(1).size(), math::Point2i(20, 20));
    EXPECT_EQ(answer(1).look(AssociationElement::look_normal).text(), u"A1");
}

TEST_F(AssociationsGame, PressesSelectGiveAndExchange)
{
    // Each row: the clicks in order ('q' or 'a' and an index), then the selection, and the
    // question index and resting place of every answer. C(j): answer j's column place at the
    // start; B(q): beside question q.
    const auto C = [](int j) { return math::Point2i(400, 100 + 50 * j); };
    // The x comes from the question's corner plus answer_shift: 100 + 150 = 250.
    const auto B = [](int q) { return math::Point2i(250, 100 + 50 * q); };
    struct Case {
        std::vector<std::pair<char, int>> clicks;
        int selected_question;
        int selected_answer;
        std::vector<int> given;
        std::vector<math::Point2i> places;
    };
    // In `given` the index is the answer and the value its question, the reverse of answers_right.
    // In the last row answers 0 and 1 first go to questions 0 and 1; pressing one after the other
    // then swaps them, which leaves {1, 0, -1}.
    const Case cases[] = {
        {{{'q', 0}, {'q', 1}}, 1, -1, {-1, -1, -1}, {C(0), C(1), C(2)}},
        {{{'a', 2}, {'q', 1}}, -1, -1, {-1, -1, 1}, {C(0), C(1), B(1)}},
        {{{'q', 1}, {'a', 2}}, -1, -1, {-1, -1, 1}, {C(0), C(1), B(1)}},
        {{{'a', 0}, {'a', 1}}, -1, 1, {-1, -1, -1}, {C(0), C(1), C(2)}},  // neither given: the selection moves
        // Question 1 holds answer 2; answer 0 given to it takes the place, answer 2 takes answer 0's.
        {{{'a', 2}, {'q', 1}, {'a', 0}, {'q', 1}}, -1, -1, {1, -1, -1}, {B(1), C(1), C(0)}},
        {{{'a', 2}, {'q', 1}, {'a', 0}, {'a', 2}}, -1, -1, {1, -1, -1}, {B(1), C(1), C(0)}},  // one given: exchange
        {{{'a', 2}, {'q', 1}, {'a', 2}, {'a', 2}}, -1, -1, {-1, -1, 1}, {C(0), C(1), B(1)}},  // itself: no move
        {{{'a', 1}, {'a', 1}}, -1, 1, {-1, -1, -1}, {C(0), C(1), C(2)}},
        {{{'a', 0}, {'q', 0}, {'a', 1}, {'q', 1}, {'a', 0}, {'a', 1}}, -1, -1, {1, 0, -1}, {B(1), B(0), C(2)}},
    };
    for (const Case& c : cases) {
        // A fresh game for each row keeps selections and given answers from leaking into the next.
        build(table_xml());
        for (const auto& [kind, index] : c.clicks) {
            click(kind == 'q' ? static_cast<AssociationElement&>(question(index)) : answer(index));
            // Answers must come to rest between clicks, because a press on a moving answer does
            // not select it.
            rest();
        }
        const auto* sq = associations->selected_question();
        const auto* sa = associations->selected_answer();
        EXPECT_EQ(sq ? sq->index() : -1, c.selected_question);
        EXPECT_EQ(sa ? sa->index() : -1, c.selected_answer);
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(answer(static_cast<int>(j)).question_index(), c.given[j]) << "answer " << j;
            EXPECT_EQ(answer(static_cast<int>(j)).position(), c.places[j]) << "answer " << j;
        }
    }
}

TEST_F(AssociationsGame, AGivenAnswerGlidesAndPostsActivity)
{
    click(answer(2));
    click(question(1));
    // Selecting posts nothing; the single post comes from giving the answer.
    EXPECT_EQ(fixture.actions_23, 1);
    EXPECT_EQ(answer(2).target(), math::Point2i(250, 150));
    run(0.1f);
    EXPECT_TRUE(answer(2).is_moving());
    const math::Point2i p = answer(2).position();
    EXPECT_LT(p.x(), 400);
    EXPECT_GT(p.x(), 250);
    EXPECT_GE(p.y(), 150);  // on the straight way from (400, 200), each offset truncated
    // The way runs 150 pixels left and 50 up, so three times the y offset equals the x offset: at
    // x offset -90, y offset -30 gives -90 + 90 = 0. Truncating both offsets shifts the result by
    // less than 3.
    EXPECT_LE(std::abs((p.y() - 200) * 3 - (p.x() - 400)), 3);
    // Clicking the selected given answer again exchanges it with itself: two posts, no move.
    rest();
    click(answer(2));
    click(answer(2));
    EXPECT_EQ(fixture.actions_23, 3);
    EXPECT_FALSE(answer(2).is_moving());
    EXPECT_EQ(associations->selected_answer(), nullptr);
}

TEST_F(AssociationsGame, AMovingAnswerTakesThePressButCannotBeHovered)
{
    click(answer(0));
    click(question(0));  // answer 0 glides from (400, 100) to (250, 100)
    run(0.05f);
    ASSERT_TRUE(answer(0).is_moving());
    // The glide is level, so y stays at 100 and 105 remains inside the answer; only x has to be
    // read afresh.
    fixture.mouse = {answer(0).position().x() + 5, 105};
    EXPECT_EQ(associations->element_at(fixture.mouse), &answer(0));
    EXPECT_FALSE(associations->is_hovered(answer(0)));
    // Giving the answer has already cleared the selection, so a press that wrongly took effect
    // would show up as a selected element.
    game->lbutton_down();  // on a moving answer: the selection stays as it was (none)
    EXPECT_EQ(associations->selected_answer(), nullptr);
    EXPECT_EQ(associations->selected_question(), nullptr);
    click(answer(1));
    fixture.mouse = {0, 0};  // empty space keeps the selection
    game->lbutton_down();
    EXPECT_EQ(associations->selected_answer(), &answer(1));
}

TEST_F(AssociationsGame, OverlappingElementsGiveTheClickToTheLastCreated)
{
    question(0).set_position({400, 100});  // lies under answer 0
    fixture.mouse = {405, 105};
    EXPECT_EQ(associations->element_at(fixture.mouse), &answer(0));
    game->update(0.01f);
    EXPECT_EQ(answer(0).current_look(), AssociationElement::look_active);
    EXPECT_EQ(question(0).current_look(), AssociationElement::look_normal);
    EXPECT_TRUE(answer(0).look(AssociationElement::look_active).is_visible());
    EXPECT_FALSE(answer(0).look(AssociationElement::look_normal).is_visible());
    game->lbutton_down();
    // The mouse has not left the answer, so this also shows that the selected look wins over the
    // active one.
    game->update(0.01f);
    EXPECT_TRUE(answer(0).look(AssociationElement::look_selected).is_visible());
}

TEST_F(AssociationsGame, CheckWantsEveryRightAnswerAtRest)
{
    // These pairs match the default table: question 0 takes answer 2, 1 takes 0 and 2 takes 1.
    const std::pair<int, int> moves[] = {{2, 0}, {0, 1}, {1, 2}};  // answer, question
    for (const auto& [a, q] : moves) {
        click(answer(a));
        click(question(q));
    }
    // No update has run since the clicks, so the answers have yet to arrive. The early check is
    // not remembered; it has to be made again after the rest.
    associations->check();
    EXPECT_FALSE(game->is_complete());  // still gliding
    rest();
    associations->check();
    EXPECT_TRUE(game->is_complete());
    game->clear();
    EXPECT_FALSE(game->is_complete());
}

TEST_F(AssociationsGame, FewerRightAnswersThanQuestionsAreReportedAndOnlyTheListedCount)
{
    build(table_xml(R"(question_0="2")"));
    click(answer(2));
    click(question(0));
    rest();
    // Starting the capture after the build limits the count to what check itself reports: three
    // questions against one listed answer.
    kovra::testing::LogCapture log;
    associations->check();
    EXPECT_EQ(log.expectations("questions.size() == settings().answers_right.size()"), 1);
    EXPECT_TRUE(game->is_complete());
}

TEST_F(AssociationsGame, AWrongAnswerIsNotComplete)
{
    // Question 2 gets its right answer and the other two do not, so one match must not be enough.
    const std::pair<int, int> moves[] = {{0, 0}, {2, 1}, {1, 2}};
    for (const auto& [a, q] : moves) {
        click(answer(a));
        click(question(q));
    }
    // With the answers at rest, a refusal can only come from the wrong pairs and not from a glide.
    rest();
    associations->check();
    EXPECT_FALSE(game->is_complete());
}

}  // namespace
}  // namespace kovra::associations
