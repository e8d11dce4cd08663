/*
 * Checks when the screen system hides or shows the system cursor, and what it passes on or
 * remembers from tick to tick. The tests set the pointer and client area on the fixture's
 * application, tick, and read back the list of show and hide calls it recorded. An entry of false
 * is a hide and true is a show, so the length of the list also proves that a settled state is not
 * requested again.
 */
#include "gui/session/game_screen_system.h"

#include "gui/app/cursor_manager.h"
#include "gui/session/tests/session_fixture.h"

#include "base/config/config_store.h"
#include "corvel/events/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovra::game::gui {
namespace {

using testing::SessionFixture;

// The user's "screen/@custom_cursors" for one test; off again after it.
class CustomCursors {
public:
    explicit CustomCursors(bool on) { set(on); }
    ~CustomCursors() { set(false); }
    // The user configuration is shared between tests, so a value left on would carry over into the
    // next one. The function is static so that a test can also switch the setting halfway.
    static void set(bool on) { corvel::user_config().set("screen/@custom_cursors", on); }
};

TEST(GameScreenSystem, HidesTheSystemCursorOverTheClientAreaEdgesIncluded)
{
    const CustomCursors custom(true);
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {0, 0, true}, {640, 480, true}, {640, 0, true}, {0, 480, true},  // edges count as inside
        {641, 10, false}, {10, 481, false}, {-1, 10, false}, {10, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ',' << c.y);
        // A new fixture for each case starts with the cursor shown and an empty list of calls.
        SessionFixture f;
        f.app.client = math::Dimensions2i{640, 480};
        f.app.pointer = math::Point2i{c.x, c.y};
        f.tick();
        // The first tick does the hiding; the second would add another entry if the call were
        // repeated.
        f.tick();
        EXPECT_EQ(f.system.is_system_cursor_shown(), !c.inside);
        // Shown at construction: only a hide is ever called, and only once.
        EXPECT_EQ(f.app.cursors.shows, c.inside ? std::vector<bool>{false} : std::vector<bool>{});
    }
}

TEST(GameScreenSystem, SwitchingCustomCursorsOffShowsTheSystemCursorOnce)
{
    const CustomCursors custom(true);
    SessionFixture f;
    f.app.client = math::Dimensions2i{640, 480};
    f.app.pointer = math::Point2i{100, 100};
    f.tick();
    EXPECT_TRUE(f.system.cursor_manager().is_custom());
    // The pointer stays at 100, 100 inside the 640 by 480 area, so the setting alone brings the
    // cursor back. The next tick adds the true, and the one after it must add nothing.
    CustomCursors::set(false);
    f.tick();
    f.tick();
    EXPECT_FALSE(f.system.cursor_manager().is_custom());
    EXPECT_EQ(f.app.cursors.shows, (std::vector<bool>{false, true}));
}

TEST(GameScreenSystem, WithoutAWindowTheCursorStateStays)
{
    const CustomCursors custom(true);
    SessionFixture f;  // no pointer position and no client area
    f.tick();
    EXPECT_TRUE(f.system.is_system_cursor_shown());
    EXPECT_TRUE(f.app.cursors.shows.empty());
}

TEST(GameScreenSystem, FeedsTheCursorManagerThePointerAndKeepsTheActiveFlag)
{
    SessionFixture f;
    f.system.input().set_position({12, 34});
    f.tick();
    EXPECT_EQ(f.system.cursor_manager().position(), math::Point2i(12, 34));
    EXPECT_TRUE(f.system.is_app_active());
    // The flag changes at once, with no tick in between, unlike the pointer position above.
    f.system.set_inactive();
    EXPECT_FALSE(f.system.is_app_active());
    f.system.clear_inactive();
    EXPECT_TRUE(f.system.is_app_active());
}

}  // namespace
}  // namespace kovra::game::gui
