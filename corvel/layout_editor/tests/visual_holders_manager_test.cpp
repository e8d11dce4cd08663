/*
 * Drives the layout editor with made-up pointer, wheel and key input sent through the widget
 * manager, and checks what it picks, moves, undoes, draws and gives back when hidden. The
 * LayoutEditor fixture shows the application's editor with FakeWindow in place of the property
 * window. Items join the editor when they are constructed, so the order of creation is the
 * stacking order, the last one on top. Results are read from the holders' positions, from the
 * requests FakeWindow keeps and from the one log that the listeners share.
 */
#include "corvel/layout_editor/corvel_visual_holders_manager.h"
#include "corvel/layout_editor/rectangle_property_holder.h"
#include "corvel/testing/layout_editor_app.h"
#include "corvel/testing/skin_fixture.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget.h"

#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel {
namespace {

using testing::LayoutEditorApp;
using testing::SkinFixture;

constexpr int vk_shift = platform::vk_shift;
constexpr int vk_control = platform::vk_control;
constexpr int vk_left = platform::vk_left;
constexpr int vk_right = platform::vk_right;
constexpr int vk_down = platform::vk_down;
// Ctrl with a letter arrives as a character with the letter's number in the alphabet: Z is the
// 26th, which is 0x1A. Undo is therefore sent as a typed character and not as a key press.
constexpr char16_t ctrl_z = 0x1A;

// The property window as the editor sees it: the sets it shows and the edit requests.
class FakeWindow final : public PropertyWindowAccess {
public:
    bool edited_properties(std::vector<properties::Properties*>& sets) override
    {
        // Appends and leaves what the caller already has, and answers true only for a non-empty
        // list, as PropertyWndModule does.
        sets.insert(sets.end(), shown.begin(), shown.end());
        return !shown.empty();
    }
    void edit(properties::Properties* set, int x, int y) override
    {
        // The set counts as shown from here on, so the editor finds it at its next question, as it
        // would with an open window.
        shown = {set};
        edits.push_back({set, x, y});
    }
    struct Edit {
        properties::Properties* set;
        int x;
        int y;
    };
    std::vector<properties::Properties*> shown;
    std::vector<Edit> edits;
};

// Writes down what the editor tells it, with the holder's id.
class LoggingListener final : public CorvelVisualHoldersEventListener {
public:
    explicit LoggingListener(std::vector<std::string>& log) : m_log(log) {}
    void on_key_down(RectanglePropertyHolderBase* h, int key) override { note(h, "key " + std::to_string(key)); }
    void on_char(RectanglePropertyHolderBase* h, char16_t c) override { note(h, "char " + std::to_string(c)); }
    void on_activated(RectanglePropertyHolderBase* h) override { note(h, "activated"); }
    void on_deactivated(RectanglePropertyHolderBase* h) override { note(h, "deactivated"); }

private:
    // The id goes first so that one log can serve several holders, as in "box key 39".
    void note(RectanglePropertyHolderBase* h, const std::string& what) { m_log.push_back(h->id() + " " + what); }
    std::vector<std::string>& m_log;
};

class Unpickable final : public RectanglePropertyHolder {
public:
    using RectanglePropertyHolder::RectanglePropertyHolder;
    // It still joins the editor, so it can lie on top of other items and show that picking looks
    // past it.
    bool is_selectable() override { return false; }
};

class LayoutEditor : public ::testing::Test {
protected:
    // The editor is already shown when a test body starts; a test about showing has to hide it
    // first.
    LayoutEditor()
    {
        m_skin.make_skin("<m/>");
        editor().set_property_window(&m_window);
        editor().show();
    }

    CorvelVisualHoldersManager& editor() { return m_app.editor(); }
    Tulo::WidgetManager& widgets() { return m_app.widgets(); }
    // The caller owns the item, and destroying it takes it out of the editor. The false files its
    // set in the language manager, so items alive together need different ids to have rectangles
    // of their own.
    std::unique_ptr<RectanglePropertyHolder> item(const std::string& id, math::Point2i at, math::Dimensions2i size)
    {
        return std::make_unique<RectanglePropertyHolder>(id, at, size, false);
    }
    void listen(RectanglePropertyHolderBase& holder)
    {
        editor().add_listener(&holder, std::make_shared<LoggingListener>(m_log));
    }
    // The pointer first moves to the start, so the item there is hovered before the press. The
    // stop halfway makes a drag of two moves, which lets the tests tell one undo step per drag
    // from one per move.
    void drag(math::Point2i from, math::Point2i to)
    {
        widgets().PointerMoved(from.x(), from.y());
        widgets().PointerPressed(from.x(), from.y(), Tulo::kClickLeft);
        widgets().PointerDragged((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        widgets().PointerDragged(to.x(), to.y());
        widgets().PointerReleased(to.x(), to.y(), Tulo::kClickLeft);
    }
    // The same character undoes or redoes depending on Shift, so Shift has to be down before it is
    // typed and is released afterwards.
    void undo(bool shift)
    {
        if (shift)
            widgets().KeyPressed(vk_shift);
        widgets().CharTyped(ctrl_z);
        if (shift)
            widgets().KeyReleased(vk_shift);
    }

    // The window and the log outlive the application, whose editor points to them to its end.
    FakeWindow m_window;
    std::vector<std::string> m_log;
    LayoutEditorApp m_app;
    SkinFixture m_skin;
};

TEST_F(LayoutEditor, PicksTheTopmostSelectableItemHalfOpen)
{
    const auto low = item("low", {0, 0}, {100, 100});
    const auto high = item("high", {50, 50}, {100, 100});
    const Unpickable hidden("hidden", {0, 0}, {20, 20}, false);  // above both, never picked
    // high covers 50 to 149 both ways, so 149 is a hit and 150 a miss. low ends at 99, so (99, 10)
    // hits it and (100, 10) hits nothing. At (5, 5) hidden lies on top, refuses, and low is
    // picked.
    const struct {
        math::Point2i at;
        const char* expect;
    } cases[] = {
        {{10, 10}, "low"},   {{60, 60}, "high"}, {{149, 149}, "high"}, {{150, 60}, nullptr},
        {{60, 150}, nullptr}, {{99, 10}, "low"},  {{100, 10}, nullptr}, {{5, 5}, "low"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        widgets().PointerMoved(c.at.x(), c.at.y());
        RectanglePropertyHolderBase* hovered = editor().hovered();
        if (c.expect) {
            ASSERT_NE(hovered, nullptr);
            EXPECT_EQ(hovered->id(), c.expect);
        } else {
            EXPECT_EQ(hovered, nullptr);
        }
    }
}

TEST_F(LayoutEditor, TheWheelWalksThroughAStackOfItems)
{
    const auto a = item("a", {0, 0}, {100, 100});
    const auto b = item("b", {10, 10}, {100, 100});
    const auto c = item("c", {20, 20}, {100, 100});
    const auto apart = item("apart", {300, 300}, {10, 10});
    // This point lies inside a, b and c but outside apart, which must never turn up below.
    widgets().PointerMoved(50, 50);
    const struct {
        int wheel;
        const char* hovered;
    } steps[] = {{0, "c"}, {1, "b"}, {1, "a"}, {1, "c"}, {-1, "a"}, {-1, "b"}, {0, "b"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.wheel);
        widgets().WheelTurned(step.wheel);
        ASSERT_NE(editor().hovered(), nullptr);
        EXPECT_EQ(editor().hovered()->id(), step.hovered);
    }
    // The wheel changes the list itself: b was made second and now stands last, in the topmost
    // place.
    EXPECT_EQ(editor().holders().back(), b.get());
}

TEST_F(LayoutEditor, DragsAreUndoneAndRedoneAsOneStepEach)
{
    const auto box = item("box", {0, 0}, {100, 100});
    drag({10, 10}, {30, 25});
    // The item moves by the pointer's way, (30, 25) less (10, 10), which from (0, 0) gives (20,
    // 15). The next drag adds (10, 0).
    EXPECT_EQ(box->position(), math::Point2i(20, 15));
    drag({30, 30}, {40, 30});
    EXPECT_EQ(box->position(), math::Point2i(30, 15));
    EXPECT_EQ(editor().undo_count(), 2u);

    // The history walks between (0, 0), (20, 15) and (30, 15). The two counts add up to 2
    // throughout, and a step past either end leaves position and counts alone.
    const struct {
        bool shift;  // Ctrl+Shift+Z redoes, Ctrl+Z undoes
        math::Point2i position;
        std::size_t undo;
        std::size_t redo;
    } steps[] = {
        {false, {20, 15}, 1, 1}, {false, {0, 0}, 0, 2}, {false, {0, 0}, 0, 2},  // nothing left
        {true, {20, 15}, 1, 1},  {true, {30, 15}, 2, 0}, {true, {30, 15}, 2, 0},
        {false, {20, 15}, 1, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shift ? "redo" : "undo");
        undo(step.shift);
        EXPECT_EQ(box->position(), step.position);
        EXPECT_EQ(editor().undo_count(), step.undo);
        EXPECT_EQ(editor().redo_count(), step.redo);
    }
    // A drag back to its start adds nothing and keeps what can be redone.
    drag({25, 20}, {70, 80});
    widgets().PointerPressed(50, 50, Tulo::kClickLeft);
    widgets().PointerDragged(90, 90);
    widgets().PointerDragged(50, 50);
    widgets().PointerReleased(50, 50, Tulo::kClickLeft);
    // The drag to (70, 80) was a new step, so the counts went from 1 and 1 to 2 and 0: a new step
    // drops what could be redone.
    EXPECT_EQ(editor().undo_count(), 2u);
    EXPECT_EQ(editor().redo_count(), 0u);
    undo(false);
    EXPECT_EQ(box->position(), math::Point2i(20, 15));
    // Pressed inside the box and released at the same point, this moves nothing. It must add no
    // step, and the step undone just before must still be there to redo.
    drag({40, 40}, {40, 40});
    EXPECT_EQ(editor().undo_count(), 1u);
    EXPECT_EQ(editor().redo_count(), 1u);
}

TEST_F(LayoutEditor, ShiftArrowsNudgeTheShownItemsOneStepPerRelease)
{
    const auto box = item("box", {10, 10}, {40, 40});
    const auto other = item("other", {100, 100}, {40, 40});
    listen(*box);
    // The arrow keys act on the sets the window shows and not on the hovered item, so other must
    // stay where it is.
    m_window.shown = {box->properties()};

    widgets().KeyPressed(vk_right);  // no Shift: no move, but the listener hears it
    widgets().KeyReleased(vk_right);
    EXPECT_EQ(box->position(), math::Point2i(10, 10));
    // 39 is the value of vk_right.
    EXPECT_EQ(m_log, std::vector<std::string>{"box key 39"});
    EXPECT_EQ(editor().undo_count(), 0u);

    widgets().KeyPressed(vk_shift);
    // Each press moves the item by one and each release ends a step, so x goes from 10 to 13 in
    // three steps.
    for (int i = 0; i < 3; ++i) {
        widgets().KeyPressed(vk_right);
        widgets().KeyReleased(vk_right);
    }
    EXPECT_EQ(box->position(), math::Point2i(13, 10));
    EXPECT_EQ(editor().undo_count(), 3u);

    // Held down: the first press and its repeats are one step.
    for (int i = 0; i < 5; ++i)
        widgets().KeyPressed(vk_down);
    // A left press while the nudge is pending starts no drag.
    drag({20, 20}, {60, 60});
    // Releasing the arrow ends the step, so the five presses before it count as one.
    widgets().KeyReleased(vk_down);
    widgets().KeyReleased(vk_shift);
    // Five presses take y from 10 to 15. The drag of (40, 40) in between must leave no trace in
    // the position or in the count below.
    EXPECT_EQ(box->position(), math::Point2i(13, 15));
    EXPECT_EQ(other->position(), math::Point2i(100, 100));
    EXPECT_EQ(editor().undo_count(), 4u);
    undo(false);
    // One undo takes back all five; the three undos after it return the single steps, x from 13 to
    // 10.
    EXPECT_EQ(box->position(), math::Point2i(13, 10));
    for (int i = 0; i < 3; ++i)
        undo(false);
    EXPECT_EQ(box->position(), math::Point2i(10, 10));
}

TEST_F(LayoutEditor, RightClickOpensTheWindowOnTheItemAndMovesTheListeners)
{
    const auto first = item("first", {0, 0}, {50, 50});
    const auto second = item("second", {100, 0}, {50, 50});
    listen(*first);
    listen(*second);
    widgets().PointerPressed(10, 10, Tulo::kClickRight);
    widgets().PointerReleased(10, 10, Tulo::kClickRight);
    widgets().PointerPressed(120, 30, Tulo::kClickRight);
    widgets().PointerReleased(120, 30, Tulo::kClickRight);
    ASSERT_EQ(m_window.edits.size(), 2u);
    EXPECT_EQ(m_window.edits[0].set, first->properties());
    EXPECT_EQ(m_window.edits[1].set, second->properties());
    // Only the differences are compared, so a fixed distance between pointer and window would not
    // matter: 120 - 10 is 110 and 30 - 10 is 20.
    EXPECT_EQ(m_window.edits[1].x - m_window.edits[0].x, 110);  // at the pointer
    EXPECT_EQ(m_window.edits[1].y - m_window.edits[0].y, 20);
    // The item that leaves the window is told before the one that enters it. The release of the
    // button and a repeated look at the same item add no lines.
    const std::vector<std::string> expected{"first activated", "first deactivated", "second activated"};
    EXPECT_EQ(m_log, expected);
    // Keys and characters reach the shown item's listener only.
    m_log.clear();
    widgets().CharTyped('x');
    // 120 is the code of 'x'; first has a listener too but is no longer shown.
    EXPECT_EQ(m_log, std::vector<std::string>{"second char 120"});
}

TEST_F(LayoutEditor, HidingClearsTheHistoryAndGivesTheCursorBack)
{
    const auto box = item("box", {0, 0}, {100, 100});
    listen(*box);
    m_window.shown = {box->properties()};
    // The fixture has already shown the editor. It is hidden here so that the application can be
    // given a cursor of its own, which the next show() must remember.
    editor().hide();
    m_app.SetCursorKind(5);
    m_app.SetCustomCursorsEnabled(true);
    editor().show();
    // While shown, the editor sets kind 0 and switches custom cursors off; hiding has to bring
    // back the 5 and the switch.
    EXPECT_EQ(m_app.GetCursorKind(), 0);
    EXPECT_FALSE(m_app.DisplayModes().CustomCursorsEnabled());
    drag({10, 10}, {20, 20});
    undo(false);
    drag({10, 10}, {30, 30});
    undo(false);
    // The second drag dropped the undone first one, so one step is left to redo, and the 0 after
    // hiding shows that it was cleared.
    ASSERT_EQ(editor().redo_count(), 1u);
    m_log.clear();
    editor().hide();
    EXPECT_EQ(m_app.GetCursorKind(), 5);
    EXPECT_TRUE(m_app.DisplayModes().CustomCursorsEnabled());
    EXPECT_EQ(editor().undo_count(), 0u);
    EXPECT_EQ(editor().redo_count(), 0u);
    // The window still lists box, but hiding the editor counts as leaving it for the listener.
    EXPECT_EQ(m_log, std::vector<std::string>{"box deactivated"});
    EXPECT_FALSE(CorvelVisualHoldersManager::is_active());
}

TEST_F(LayoutEditor, AHolderThatGoesLeavesTheHistory)
{
    const auto keep = item("keep", {0, 0}, {50, 50});
    auto gone = item("gone", {100, 100}, {50, 50});
    // One step for each item, so the history holds one that must go with its holder and one that
    // must stay.
    drag({10, 10}, {20, 10});
    drag({110, 110}, {120, 110});
    listen(*gone);
    widgets().PointerMoved(130, 130);
    ASSERT_EQ(editor().hovered(), gone.get());
    // Destroying the holder has to clear the hover and remove its step; otherwise the editor would
    // keep a pointer to a dead object.
    gone.reset();
    EXPECT_EQ(editor().hovered(), nullptr);
    EXPECT_EQ(editor().undo_count(), 1u);
    undo(false);
    EXPECT_EQ(keep->position(), math::Point2i(0, 0));
    // A new holder at a reused address inherits no listener.
    const auto fresh = item("fresh", {100, 100}, {50, 50});
    // With fresh shown, a typed character would reach any listener still filed under its address,
    // so an empty log shows that there is none.
    m_window.shown = {fresh->properties()};
    m_log.clear();
    widgets().CharTyped('x');
    EXPECT_TRUE(m_log.empty());
}

TEST_F(LayoutEditor, DrawsFramesAroundTheShownAndHoveredItems)
{
    const auto box = item("box", {10, 10}, {20, 20});
    // The window lists no sets here, so the frame checked below comes from hovering alone.
    widgets().PointerMoved(15, 15);
    Tulo::MemoryImage canvas(nullptr);
    canvas.SetSize(64, 64);
    canvas.FillRect(Tulo::Rect{0, 0, 64, 64}, Tulo::Color(0, 0, 0), Tulo::DrawMode::normal);
    Tulo::Graphics g(&canvas);
    editor().draw(&g);
    // The pixels lie row after row, 64 to a row; the mask leaves out the top byte and keeps the
    // colour.
    const auto pixel = [&canvas](int x, int y) { return canvas.GetBits()[y * 64 + x] & 0xFFFFFFu; };
    // The frame runs along the item's outermost pixels; inside, a faint white veil.
    EXPECT_EQ(pixel(10, 10), 0xFF0000u);
    // Starting at 10 with a size of 20, the item ends at 29, so (30, 30) is already outside and
    // stays black.
    EXPECT_EQ(pixel(29, 29), 0xFF0000u);
    EXPECT_EQ(pixel(30, 30), 0u);
    EXPECT_EQ(pixel(9, 20), 0u);
    EXPECT_NE(pixel(20, 20), 0u);
    // The lowest and the third byte are equal, so the veil is not tinted by the red of the frame.
    EXPECT_EQ(pixel(20, 20) & 0xFF, (pixel(20, 20) >> 16) & 0xFF);
}

// While the editor holds the keyboard it says so, along the window's edge and in a caption in
// the lower left corner; hidden, it gives the keyboard back to the widget that had it.
TEST_F(LayoutEditor, ShowsThatItHoldsTheKeyboardAndGivesItBack)
{
    const int width = m_app.Window().Width();
    const int height = m_app.Window().Height();
    // Paints the whole widget tree on black, so whatever is not black was drawn by a widget.
    const auto draw = [&] {
        auto canvas = std::make_unique<Tulo::MemoryImage>(nullptr);
        canvas->SetSize(width, height);
        canvas->FillRect(Tulo::Rect{0, 0, width, height}, Tulo::Color(0, 0, 0), Tulo::DrawMode::normal);
        Tulo::Graphics g(canvas.get());
        widgets().PaintAllTo(&g);
        return canvas;
    };
    const auto shown = draw();
    const auto pixel = [&](Tulo::MemoryImage& image, int x, int y) { return image.GetBits()[y * width + x] & 0xFFFFFFu; };
    EXPECT_EQ(pixel(*shown, 0, height / 2), 0xFF0000u);
    EXPECT_EQ(pixel(*shown, width - 1, height / 2), 0xFF0000u);
    EXPECT_EQ(pixel(*shown, width / 2, height - 1), 0xFF0000u);
    int caption = 0;  // light pixels of the caption's letters
    // A pixel counts when the top bit of all three colour bytes is set, that is when each is 128
    // or more; the red frame has two bytes of 0 and is never counted.
    for (int y = height - 40; y < height - 4; ++y)
        for (int x = 4; x < width / 2; ++x)
            caption += (pixel(*shown, x, y) & 0x808080u) == 0x808080u;
    EXPECT_GT(caption, 100);
    editor().hide();
    EXPECT_EQ(pixel(*draw(), 0, height / 2), 0u);

    // A name box that has the keyboard: typing goes to the editor while it is shown, to the box
    // again once it is hidden.
    struct TypedInto final : Tulo::Widget {
        TypedInto() { SetFocusable(true); }
        void OnChar(char16_t c) override { typed += c; }
        std::u16string typed;
    } box;
    box.SetBounds(100, 100, 200, 30);
    widgets().InsertChild(&box);
    // The box gets the focus while the editor is hidden, so the next show() has a widget to take
    // it from and hide() one to return it to.
    widgets().SetFocusTo(&box);
    widgets().CharTyped('A');
    editor().show();
    widgets().CharTyped('x');
    editor().hide();
    widgets().CharTyped('n');
    // Of the three characters typed only the 'x' is missing: it came while the editor was shown.
    EXPECT_EQ(box.typed, u"An");

    // A box that left while the editor was shown gets nothing back.
    editor().show();
    // The box lives in this test's scope, so it also has to leave the tree before it is destroyed,
    // while the application lives on.
    widgets().DetachChild(&box);
    editor().hide();
    EXPECT_EQ(widgets().Focus(), nullptr);
}

}  // namespace
}  // namespace kovra::corvel

namespace kovra::corvel {
namespace {

// The manager is destroyed at the end of the inner block without a call to hide(), so its
// destructor has to take it out of the widget tree.
TEST(LayoutEditorLifetime, AManagerDestroyedWhileShownLeavesTheWidgetTree)
{
    testing::LayoutEditorApp app;
    const std::size_t before = app.widgets().Children().size();
    {
        CorvelVisualHoldersManager manager(app);
        manager.show();
        manager.show();  // shown once only
        // Two calls to show() add one child; a second entry would still be in the tree after the
        // first was removed.
        EXPECT_EQ(app.widgets().Children().size(), before + 1);
    }
    EXPECT_EQ(app.widgets().Children().size(), before);
    app.widgets().PointerMoved(10, 10);  // nothing left in the tree points at it
}

}  // namespace
}  // namespace kovra::corvel
