// The task list panel: how it fills its grid for each kind of list, compacts a column when an
// element leaves, fades and refills when the list is replaced, and answers presses.

#include "gui/interface/tests/task_list_fixture.h"

#include "corvel/controls/text_spot_prop.h"
#include "corvel/look/corvel_property_holder.h"
#include "gui/lib/alpha_fades.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace kovra::game::gui {
namespace {

using testing::TaskListFixture;
using testing::Takeable;

// Compared field by field, with y as an exact float: an element that stops a fraction of a pixel
// off its cell does not match.
struct PlacedElement {
    int column;
    int row;
    float y;
    std::u16string text;
    friend bool operator==(const PlacedElement&, const PlacedElement&) = default;
};

// Keeps the panel's own order of elements, so a comparison with an expected list checks that order
// too.
std::vector<PlacedElement> placed_elements(const TaskListFixture& f)
{
    std::vector<PlacedElement> out;
    for (const auto& e : f.elements())
        out.push_back({e->column(), e->row(), e->position().y(), e->text()});
    return out;
}

TEST(TaskListInterface, FillsItsGridForEachKindOfList)
{
    // Each case pairs a function that installs a list with the elements expected after one update.
    // A text missing from the test skin comes back as its key, which makes the expected texts show
    // which key each kind of list asks for.
    const struct {
        const char* kind;
        std::function<void(TaskListFixture&)> install;
        std::vector<PlacedElement> expected;
    } cases[] = {
        {"titles: columns fill top to bottom, the seventh waits",
         [](TaskListFixture& f) { f.install(TaskListFixture::titles(7)); },
         {{0, 0, 20, u"menu/objs/t0"}, {0, 1, 45, u"menu/objs/t1"}, {0, 2, 70, u"menu/objs/t2"},
          {1, 0, 20, u"menu/objs/t3"}, {1, 1, 45, u"menu/objs/t4"}, {1, 2, 70, u"menu/objs/t5"}}},
        {"pairs counted: one element with the pairs left",
         [](TaskListFixture& f) {
             auto list = std::make_shared<Takeable<logic::TasksListPairs>>(logic::TasksListPairs::TaskMode::num);
             // Two variants count as two pairs left, and the number becomes the end of the text
             // key: "left2".
             list->add_variant("a");
             list->add_variant("b");
             f.install(list);
         },
         {{0, 0, 20, u"menu/game/interface/tasks_list/pairs/left2"}}},
        {"pairs by title: the pair's name",
         [](TaskListFixture& f) {
             auto list = std::make_shared<Takeable<logic::TasksListPairs>>(logic::TasksListPairs::TaskMode::titles);
             // The skin has a text for t_cup itself, but the pair's name is looked up under the
             // key with "/pair" added, which has none.
             list->add_variant("t_cup");
             f.install(list);
         },
         {{0, 0, 20, u"menu/objs/t_cup/pair"}}},
        {"differences: one element with the differences left",
         [](TaskListFixture& f) { f.install(std::make_shared<Takeable<logic::TasksListDifferences>>(3)); },
         {{0, 0, 20, u"menu/game/interface/tasks_list/differences/left3"}}},
        {"groups: in title-key order, each with its count",
         [](TaskListFixture& f) {
             auto list = std::make_shared<Takeable<logic::TasksListGroups>>();
             // The groups are added in reverse order, so the expected result can only come from
             // sorting by key.
             list->add_group("b_fruit", logic::KeysHolder(), 2);
             list->add_group("a_stone", logic::KeysHolder(), 1);
             f.install(list);
         },
         {{0, 0, 20, u"menu/groups/a_stone 1"}, {0, 1, 45, u"menu/groups/b_fruit 2"}}},
        {"images: rows of the picture height",
         [](TaskListFixture& f) {
             auto list = std::make_shared<Takeable<logic::TasksListImages>>();
             // Rows 30 high with 5 between them start at 20, 55 and 90; the fourth picture opens
             // the second column.
             for (const char* name : {"p0", "p1", "p2", "p3"})
                 list->add_item({BasicStrDup<char>(name), 0.0f, 0, 0});
             f.install(list);
         },
         {{0, 0, 20, u""}, {0, 1, 55, u""}, {0, 2, 90, u""}, {1, 0, 20, u""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new fixture for each case, so no list, panel or recorded action carries over.
        TaskListFixture f;
        c.install(f);
        TaskListInterface& panel = f.make_panel();
        panel.update(0.02f);
        EXPECT_EQ(placed_elements(f), c.expected);
        for (const auto& e : f.elements()) {
            // Elements that show text have a picture as well, since their laid-out text is drawn
            // into one.
            ASSERT_TRUE(e->image());
            EXPECT_FLOAT_EQ(e->position().x(), static_cast<float>(10 + 100 * e->column()));
        }
    }
}

TEST(TaskListInterface, TheFirstFreeCellIsInTheLeftmostColumnWithRoom)
{
    TaskListFixture f;
    f.install(TaskListFixture::titles(7));
    TaskListInterface& panel = f.make_panel();
    panel.update(0.02f);
    // With all six cells taken the seventh title has nowhere to go, and (-1, -1) stands for "no
    // free cell".
    EXPECT_EQ(panel.free_cell(), TaskListInterface::Cell(-1, -1));
    EXPECT_EQ(panel.elements().size(), 6u);
}

TEST(TaskListInterface, AnElementThatLeavesLetsTheOnesBelowGlideUpAndStopExactlyOnTheirCells)
{
    TaskListFixture f;
    auto list = f.install(TaskListFixture::titles(5));
    TaskListInterface& panel = f.make_panel();
    // One second in all, twice what appearing needs, so the elements are at rest before one is
    // taken away.
    f.settle(0.25f, 4);
    ASSERT_EQ(panel.elements().size(), 5u);

    list->take(0);
    // The final positions alone would also fit a jump. This flag records that some element of
    // column 0 was seen moving between the first and the third row.
    bool glided = false;
    // Short steps of 0.01 s make the positions in between visible. Three seconds leave ample time:
    // 25 pixels from rest at an acceleration of 400 take about 0.35 s.
    for (int i = 0; i < 300; ++i) {
        panel.update(0.01f);
        for (const auto& e : f.elements())
            if (e->column() == 0 && e->speed() > 0.0f && e->position().y() > 20.0f && e->position().y() < 70.0f)
                glided = true;
    }
    EXPECT_TRUE(glided);
    EXPECT_EQ(f.leaving, std::vector<int>{0});
    // Only the column that lost an element closes up. t3 and t4 stay in column 1, although column
    // 0 now has room.
    EXPECT_EQ(placed_elements(f), (std::vector<PlacedElement>{{0, 0, 20, u"menu/objs/t1"},
                                              {0, 1, 45, u"menu/objs/t2"},
                                              {1, 0, 20, u"menu/objs/t3"},
                                              {1, 1, 45, u"menu/objs/t4"}}));
    for (const auto& e : f.elements())
        EXPECT_EQ(e->speed(), 0.0f);
    // The gap has moved to the bottom of column 0, and that cell comes before the free one in
    // column 1.
    EXPECT_EQ(panel.free_cell(), TaskListInterface::Cell(0, 2));
}

TEST(TaskListInterface, AnElementBelowItsCellTakesTheCellAtOnce)
{
    TaskListFixture f;
    f.install(TaskListFixture::titles(2));
    TaskListInterface& panel = f.make_panel();
    panel.update(0.02f);
    const auto second = f.elements()[1];
    // Gliding only goes up, towards smaller y. From y 5 the element would have to go down 40
    // pixels, so the next update puts it on its cell with no speed.
    second->set_position({10.0f, 5.0f});  // above its cell (y 45): would have to move down
    panel.update(0.02f);
    EXPECT_EQ(second->position().y(), 45.0f);
    EXPECT_EQ(second->speed(), 0.0f);
}

TEST(TaskListInterface, AnElementAppearsAtItsSpeedAndThenRests)
{
    TaskListFixture f;
    f.install(TaskListFixture::titles(1));
    TaskListInterface& panel = f.make_panel();
    // 0.25 s at 510 per second gives 127.5; the second step brings alpha to exactly 255 and ends
    // the appearing state.
    panel.update(0.25f);
    const auto element = f.elements().front();
    EXPECT_EQ(element->state(), TaskElementInterface::appearing);
    EXPECT_FLOAT_EQ(element->alpha(), 127.5f);
    panel.update(0.25f);
    EXPECT_EQ(element->state(), TaskElementInterface::shown);
    EXPECT_EQ(element->alpha(), 255.0f);
}

TEST(TaskListInterface, AReplacedListFadesEveryElementFromItsAlphaThenRefills)
{
    TaskListFixture f;
    f.install(TaskListFixture::titles(3));
    TaskListInterface& panel = f.make_panel();
    panel.update(0.1f);  // alpha 51: still appearing

    auto next = std::make_shared<Takeable<logic::TasksListTitles>>();
    next->add_title("t_cup");
    next->add_title("other");
    // The new list is put into the game first and the panel is told afterwards. The three old
    // elements stay in the panel and begin to fade.
    f.install(next);
    panel.on_change_task_list();
    ASSERT_EQ(panel.elements().size(), 3u);
    for (const auto& e : f.elements()) {
        EXPECT_EQ(e->state(), TaskElementInterface::disappearing);
        const auto fade = std::dynamic_pointer_cast<DisappearanceByAlpha>(e->effect());
        ASSERT_TRUE(fade);
        // The fade starts at the 51 reached so far, not at 255, so a half-shown element does not
        // flash up when the list changes.
        EXPECT_FLOAT_EQ(fade->alpha(), 51.0f);
    }
    // The tasks are announced when the fade begins; no update has run since the change.
    EXPECT_EQ(f.leaving, (std::vector<int>{0, 1, 2}));

    // Going from 51 to 0 at 510 per second takes 0.1 s, so after 0.05 s the old elements are
    // halfway and still hold their cells.
    panel.update(0.05f);  // the old ones still fade: nothing new yet
    EXPECT_EQ(panel.elements().size(), 3u);
    f.settle(0.05f, 10);
    // t_cup has a text in the skin, while "other" has none and shows its key.
    EXPECT_EQ(placed_elements(f), (std::vector<PlacedElement>{{0, 0, 20, u"Cup"}, {0, 1, 45, u"menu/objs/other"}}));
}

TEST(TaskListInterface, APressSendsTheTaskIndexOfTheElementUnderItAndNothingInTheGap)
{
    TaskListFixture f;
    // Tasks 0 to 2 fill column 0 and task 3 is at the top of column 1, which leaves two empty
    // cells to press on.
    f.install(TaskListFixture::titles(4));
    TaskListInterface& panel = f.make_panel();
    f.settle(0.25f, 2);
    // Row 0 covers y 20 to 39, and column 0 covers x 10 to 109, so x 110 already belongs to column
    // 1. The last two points are an empty cell and a place left of the panel.
    const struct {
        math::Point2<int> point;
        std::vector<int> pressed;
    } cases[] = {
        {{15, 20}, {0}}, {{15, 39}, {0}}, {{15, 42}, {}},  // the 5-pixel gap between rows 0 and 1
        {{15, 45}, {1}}, {{110, 20}, {3}}, {{109, 70}, {2}}, {{110, 70}, {}}, {{5, 20}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::make_tuple(c.point.x(), c.point.y())));
        // The vector grows with each press, so it is emptied to hold only this case's result.
        f.pressed.clear();
        panel.on_click(c.point);
        EXPECT_EQ(f.pressed, c.pressed);
        // Looking an element up at the same point must agree with the press: the same task index,
        // or nothing where the press sent nothing.
        const auto at = panel.element_at({static_cast<float>(c.point.x()), static_cast<float>(c.point.y())});
        EXPECT_EQ(at ? std::vector<int>{at->task_index()} : std::vector<int>{}, c.pressed);
    }
}

TEST(TaskListInterface, APictureThatDoesNotFitIsDroppedAndItsTaskLeavesTheDisplay)
{
    TaskListFixture f("", "const", "40");  // rows at 20, 65 and 110: the third ends at 150 > 120
    auto list = std::make_shared<Takeable<logic::TasksListImages>>();
    for (const char* name : {"p0", "p1", "p2"})
        list->add_item({BasicStrDup<char>(name), 0.0f, 0, 0});
    f.install(list);
    TaskListInterface& panel = f.make_panel();
    panel.update(0.02f);
    EXPECT_EQ(panel.elements().size(), 2u);
    // All three tasks were asked for when the list was installed; the one whose picture was
    // dropped, index 2, is gone from the displayed group as well.
    EXPECT_EQ(list->output_group_0(), (logic::TasksList::Indices{0, 1}));
}

TEST(TaskListInterface, TheHeadingComesAfterTheLastTaskWhileTheNecessaryActionIsNamed)
{
    TaskListFixture f;
    auto list = f.install(TaskListFixture::titles(1));
    // The action is named while a title is still on display, so the heading has to wait until that
    // title is gone.
    list->set_necessary_action({"open_chest", "chest"});
    TaskListInterface& panel = f.make_panel();
    f.settle(0.25f, 2);
    list->take(0);
    f.settle(0.25f, 4);
    ASSERT_EQ(panel.elements().size(), 1u);
    const auto heading = f.elements().front();
    // The heading belongs to no task, which the index -1 shows.
    EXPECT_EQ(heading->task_index(), -1);
    EXPECT_EQ(heading->text(), u"menu/actions/open_chest");

    list->dyn_obj_changed_state("chest");  // the action is done: both its texts are emptied
    // With its text empty the heading has nothing to show and leaves, and the panel ends up
    // without elements.
    f.settle(0.25f, 2);
    EXPECT_TRUE(panel.elements().empty());
}

// One word a line, each 10 high and 12 below the one before.
class WordLines final : public lib::LaidOutText {
public:
    explicit WordLines(const std::u16string& text)
    {
        std::u16string word;
        // The added space closes the last word, so no extra step is needed after the loop. Several
        // spaces in a row add no empty words.
        for (const char16_t c : text + u" ") {
            if (c != u' ') {
                word += c;
            } else if (!word.empty()) {
                m_words.push_back(word);
                word.clear();
            }
        }
    }
    math::Dimensions2<int> extent() const override
    {
        // One line is 10 high, two are 22. No words give 0, since the formula alone would give 10
        // - 12 = -2.
        return {40, m_words.empty() ? 0 : 10 + 12 * (lines_count() - 1)};
    }
    int lines_count() const override { return static_cast<int>(m_words.size()); }
    // An index outside the lines gives an empty text and does not reach into the vector.
    std::u16string line_text(int i) const override { return i >= 0 && i < lines_count() ? m_words[i] : u""; }
    math::Point2<int> line_offset(int) const override { return {}; }
    void draw(Tulo::Graphics& g) const override { g.FillRect(0, 0, 4, extent().height()); }

private:
    std::vector<std::u16string> m_words;
};

TEST(TaskListInterface, FittedElementsTakeTheHeightOfTheirLaidOutTitles)
{
    // With "fit" each row is as high as its own text, so a row's position depends on the heights
    // of the rows above it.
    TaskListFixture f("", "fit");
    auto list = std::make_shared<Takeable<logic::TasksListTitles>>();
    for (const char* key : {"t_two", "t_cup", "t_two"})
        list->add_title(key);
    f.install(list);
    TaskListHooks hooks = f.hooks();
    // Replaces only the layout hook. The fixture's own layout puts any text on a single line,
    // which would give equal heights.
    hooks.layout_text = [](const std::u16string& text, const lib::TextLook&) { return std::make_shared<WordLines>(text); };
    f.panel = std::make_unique<TaskListInterface>(&f.desktop, testing::task_list_key, hooks);
    f.panel->update(0.02f);
    // Two lines make 22 pixels, one line 10; 5 between elements.
    EXPECT_EQ(placed_elements(f), (std::vector<PlacedElement>{{0, 0, 20, u"Two words"}, {0, 1, 47, u"Cup"}, {0, 2, 62, u"Two words"}}));
    EXPECT_EQ(f.panel->element_ly(*f.elements()[0]), 22);
    // Row 3 is one past the grid, yet its position is still worked out from the rows above: 62 +
    // 22 + 5 = 89.
    EXPECT_EQ(f.panel->cell_position({0, 3}), math::Point2<int>(10, 89));
}

TEST(TaskListInterface, ATitleAtRestIsShownThroughItsEditableTextSpot)
{
    TaskListFixture f;
    f.install(TaskListFixture::titles(2));
    TaskListInterface& panel = f.make_panel();
    // Half a second completes the appearing, so the title is at rest when it is drawn.
    f.settle(0.25f, 2);
    auto screen = kovra::testing::solid_image(300, 200, 0xFF000000u);
    Tulo::Graphics g(screen.get());
    panel.draw(&g);
    const auto second = f.elements()[1];
    ASSERT_TRUE(second->text_spot());
    const corvel::TextSpot& spot = *second->text_spot()->text_spot();
    EXPECT_EQ(spot.text(), u"menu/objs/t1");
    EXPECT_EQ(spot.position(), math::Point2i(10, 45));
    // The spot starts at the element's position but is 50 high, while the row itself is 20.
    EXPECT_EQ(spot.dimensions(), math::Dimensions2i(100, 50));
    // The property path is built from this panel's own key, so the text spot's properties are kept
    // under the panel's entry.
    EXPECT_EQ(corvel::CorvelPropertyHolder("menu/textspotprop_path", true).get_value("value", "", nullptr),
              testing::task_list_key + "/textspotprops/");

    // Counters have no skin text of their own: no spot, the picture is drawn.
    TaskListFixture pairs;
    pairs.install(std::make_shared<Takeable<logic::TasksListDifferences>>(2));
    pairs.make_panel();
    pairs.settle(0.25f, 2);
    pairs.panel->draw(&g);
    EXPECT_FALSE(pairs.elements().front()->text_spot());
}

TEST(TaskListInterface, AnElementThatStartsLeavingAnnouncesItsTaskEvenWithoutAnEffect)
{
    TaskListFixture f;
    auto list = f.install(TaskListFixture::titles(3));
    TaskListInterface& panel = f.make_panel();
    // After 0.02 s the elements are still appearing; a task can be crossed off in that state too.
    panel.update(0.02f);
    list->take(2);
    panel.update(0.02f);
    EXPECT_EQ(f.leaving, std::vector<int>{2});
    // The element is still listed after the update that announced it, but carries no effect. With
    // no fade to wait for, the next update removes it.
    EXPECT_FALSE(f.elements().back()->effect());
    panel.update(0.02f);
    EXPECT_EQ(panel.elements().size(), 2u);
}

}  // namespace
}  // namespace kovra::game::gui
