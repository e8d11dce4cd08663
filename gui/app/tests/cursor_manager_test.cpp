/*
 * Checks the mapping between cursor ids, names and system kinds, and then the manager that either
 * hands a kind to the system or draws a picture itself. Two fakes stand behind the manager, one
 * recording what the system cursor was told and one serving pictures and counting requests. The
 * drawing tests paint onto a small black canvas and look at single pixels to see which picture was
 * drawn and where.
 */
#include "gui/app/cursor_manager.h"
#include "gui/app/cursor_ids.h"

#include "gui/testing/test_images.h"
#include "framework/image/graphics.h"

#include <gtest/gtest.h>

#include <map>

namespace kovra::game {
namespace {

// The kind is a public field, so a test can also change it without going through the manager. Only
// changes made through set_cursor_kind are counted.
class FakeCursorSystem final : public CursorSystem {
public:
    int cursor_kind() const override { return kind; }
    void set_cursor_kind(int k) override
    {
        kind = k;
        ++kind_sets;
    }
    void show_system_cursor(bool visible) override { system_visible = visible; }

    int kind = system_cursor_arrow;
    int kind_sets = 0;
    bool system_visible = true;
};

class FakePictures final : public CursorPictures {
public:
    std::shared_ptr<Tulo::Image> picture(const std::string& name) override
    {
        // Counted before the lookup, so a request for a name without a picture counts as well.
        // That is why the tests can expect cursor_count loads although they supply only two
        // pictures.
        ++loads;
        const auto found = images.find(name);
        return found == images.end() ? nullptr : found->second;
    }
    std::optional<math::Point2i> offset(const std::string& name) override
    {
        const auto found = offsets.find(name);
        return found == offsets.end() ? std::nullopt : std::optional(found->second);
    }

    std::map<std::string, std::shared_ptr<Tulo::Image>> images;
    std::map<std::string, math::Point2i> offsets;
    int loads = 0;
};

constexpr std::uint32_t red = 0xFFFF0000;
constexpr std::uint32_t blue = 0xFF0000FF;
constexpr std::uint32_t black = 0xFF000000;

// Drawing tinted white may round a channel down by one.
::testing::AssertionResult near(std::uint32_t got, std::uint32_t want)
{
    // The channels are compared one by one because a small step in a high channel is a large step
    // in the whole number: 0xFFFE0000 passes as red although it differs from 0xFFFF0000 by
    // 0x10000.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (a - b > 1 || b - a > 1)
            return ::testing::AssertionFailure() << std::hex << got << " is not " << want;
    }
    return ::testing::AssertionSuccess();
}

TEST(CursorIds, NamesAndSystemKinds)
{
    // Ids 0 to 13 carry names. The rows -2, -1 and 14 lie just outside and must give an empty name
    // and kind 11.
    const struct {
        int id;
        const char* name;
        int kind;
    } cases[] = {
        {-2, "", 11}, {-1, "", 11}, {0, "pointer", 0}, {1, "candle", 1}, {2, "match", 1}, {3, "lock_open", 1},
        {4, "lock", 1}, {5, "magnify", 1}, {6, "attach", 1}, {7, "turn_on", 1}, {8, "turn_off", 1},
        {9, "ghost_inside", 1}, {10, "ghost_outside", 0}, {11, "hand", 1}, {12, "dragging", 2},
        {13, "blot_eraser", 1}, {14, "", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(cursor_name(c.id), c.name);
        EXPECT_EQ(cursor_system_kind(c.id), c.kind);
    }
}

TEST(CursorIds, SystemKindToCursorId)
{
    // This is no inverse of the table above, since many ids share a kind: magnify (5) has kind 1,
    // and kind 1 leads back to 11, the hand. Kinds without a cursor of their own, such as 3 or 12,
    // lead to the pointer, and 11 leads to -1.
    const struct {
        int kind;
        int id;
    } cases[] = {{0, 0}, {1, 11}, {2, 12}, {3, 0}, {10, 0}, {11, -1}, {12, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(cursor_id_of_system_kind(c.kind), c.id);
    }
}

TEST(CursorManager, CustomOffShowsTheSystemKindAndKeepsTheId)
{
    FakeCursorSystem system;
    FakePictures pictures;
    CursorManager manager(system, pictures);
    // Id 0 stands last so that the arrow is already set when the repeated call below is counted.
    const struct {
        int id;
        int kind;
    } cases[] = {{10, 0}, {12, 2}, {-1, 11}, {5, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        manager.set_cursor(c.id);
        EXPECT_EQ(system.kind, c.kind);
        EXPECT_EQ(manager.current_id(), -1);
    }
    const int sets = system.kind_sets;
    manager.set_cursor(0);  // already the arrow: not asked again
    EXPECT_EQ(system.kind_sets, sets);
    // With custom cursors off, no picture may be requested at all.
    EXPECT_EQ(pictures.loads, 0);
}

TEST(CursorManager, CustomOnSelectsLoadedCursorsWithTheirHotSpots)
{
    FakeCursorSystem system;
    FakePictures pictures;
    // Width and height differ so that swapped axes would show: the centre of 8 by 6 is (4, 3).
    pictures.images["pointer"] = kovra::testing::solid_image(8, 6, red);
    pictures.images["magnify"] = kovra::testing::solid_image(10, 10, blue);
    pictures.offsets["magnify"] = {1, 2};
    CursorManager manager(system, pictures);
    manager.set_custom(true);
    EXPECT_EQ(pictures.loads, cursor_count);
    EXPECT_EQ(manager.current_id(), 0);
    EXPECT_EQ(manager.current_offset(), (math::Point2i{4, 3}));  // no offset set: centred

    manager.set_cursor(5);
    EXPECT_EQ(manager.current_id(), 5);
    EXPECT_EQ(manager.current_image(), pictures.images["magnify"]);
    EXPECT_EQ(manager.current_offset(), (math::Point2i{1, 2}));

    manager.set_cursor(9);  // loaded, without picture
    EXPECT_EQ(manager.current_id(), 9);
    EXPECT_EQ(manager.current_image(), nullptr);
    // Ids outside the named range drop the selection to -1, unlike id 9 above, which stays
    // selected although it has no picture.
    for (const int unknown : {-2, -1, 14}) {
        manager.set_cursor(unknown);
        EXPECT_EQ(manager.current_id(), -1) << unknown;
    }

    manager.set_custom(true);  // the stored value: no reload
    EXPECT_EQ(pictures.loads, cursor_count);
    // Turning custom cursors off and on again requests every picture a second time, hence twice
    // the count.
    manager.set_custom(false);
    manager.set_custom(true);
    EXPECT_EQ(pictures.loads, 2 * cursor_count);
}

// A manager with a red pointer and a blue hand, the mouse at (16, 16) and a black canvas. The
// system and the pictures are declared before the manager because members are built in that order
// and the manager is constructed from them.
struct DrawnCursor {
    std::shared_ptr<Tulo::MemoryImage> canvas = kovra::testing::solid_image(32, 32, 0xFF000000);
    FakeCursorSystem system;
    FakePictures pictures;
    CursorManager manager{system, pictures};

    DrawnCursor()
    {
        // The pictures can be added after the manager exists because it requests them only once
        // custom cursors are turned on.
        pictures.images["pointer"] = kovra::testing::solid_image(4, 4, red);
        pictures.images["hand"] = kovra::testing::solid_image(4, 4, blue);
        manager.set_position({16, 16});
    }
    std::uint32_t draw_and_read(int x, int y)
    {
        Tulo::Graphics g(canvas.get());
        manager.draw(g);
        // The canvas is 32 pixels wide and stored row by row, so (14, 14) is element 14 * 32 + 14
        // = 462.
        return canvas->GetBits()[y * 32 + x];
    }
};

TEST(CursorManager, DrawsCentredOnTheMouseOnlyWhenCustomAndShown)
{
    DrawnCursor off;
    EXPECT_TRUE(near(off.draw_and_read(16, 16), black));  // custom off: the system draws

    DrawnCursor on;
    on.manager.set_custom(true);
    EXPECT_TRUE(near(on.draw_and_read(14, 14), red));  // top-left of a 4x4 picture centred on (16, 16)
    // The picture covers 14 to 17 on both axes, so 13 and 18 are the nearest diagonal pixels
    // outside it.
    EXPECT_TRUE(near(on.draw_and_read(13, 13), black));
    EXPECT_TRUE(near(on.draw_and_read(18, 18), black));

    DrawnCursor hidden;
    hidden.manager.set_custom(true);
    hidden.manager.hide_cursor();
    EXPECT_FALSE(hidden.system.system_visible);
    EXPECT_TRUE(near(hidden.draw_and_read(16, 16), black));
}

TEST(CursorManager, AlphaZeroHidesThePictureButKeepsTheCursor)
{
    DrawnCursor faded;
    faded.manager.set_custom(true);
    faded.manager.set_alpha(0);
    EXPECT_TRUE(near(faded.draw_and_read(16, 16), black));
    // The selection survives at alpha zero; only the drawing is gone.
    EXPECT_EQ(faded.manager.current_id(), 0);
}

TEST(CursorManager, FrameworkHandKindDrawsTheCustomHand)
{
    DrawnCursor widget_hand;
    widget_hand.manager.set_custom(true);
    // The kind is changed in the system directly and set_cursor is not called, so drawing has to
    // look at the system's kind to show the blue hand in place of the red pointer.
    widget_hand.system.kind = system_cursor_hand;
    EXPECT_TRUE(near(widget_hand.draw_and_read(16, 16), blue));
}

}  // namespace
}  // namespace kovra::game
