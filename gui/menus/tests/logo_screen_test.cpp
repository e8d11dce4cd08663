/*
 * Checks the start-up logos: which pictures are found, how they are skipped, and that the
 * hand-over callback runs once, when the logo screen is on top. Logos are looked up from the
 * working directory, so each case writes the pictures it wants into a temporary folder and enters
 * it before creating the screen. create_logo_screen requests the push itself; the tests only tick
 * the system and count the calls.
 */
#include "gui/menus/logo_screen.h"

#include "gui/app/cursor_manager.h"
#include "gui/session/game_basic_screen.h"
#include "gui/session/tests/session_fixture.h"

#include "base/config/config_store.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/testing/window_input.h"
#include "framework/image_files/image_lib.h"
#include "logic/testing/level_files.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

namespace fs = std::filesystem;
using testing::SessionFixture;

// A working folder holding only the named logo pictures ("publisher", "publisher2", "developer").
struct LogoFolder {
    explicit LogoFolder(const std::vector<std::string>& logos)
    {
        fs::create_directories(dir.path() / "data" / "logo");
        for (const std::string& logo : logos)
            EXPECT_TRUE(ImageLib::SavePng((dir.path() / "data" / "logo" / (logo + ".png")).string(), ImageLib::Image(4, 3)));
    }
    // Declared before in_dir, which needs its path. Destruction runs the other way round, so
    // in_dir goes while the folder object still exists.
    const platform::testing::TempDir dir;
    const logic::testing::CurrentDir in_dir{dir.path()};
};

// Writes the setting for one case and sets it to false afterwards, because the configuration is
// shared by the tests in the process.
struct SkipLogo {
    explicit SkipLogo(bool skip) { corvel::application_config().set("debug/@skip_logo", skip); }
    ~SkipLogo() { corvel::application_config().set("debug/@skip_logo", false); }
};

TEST(LogoScreen, ShowsTheLogosThatExistAndHandsOverOnceWhenTheyEnd)
{
    enum class Skip { no, by_setting, by_click };
    const struct {
        const char* name;
        std::vector<std::string> logos;
        Skip skip;
        // Counts the logos found, not those seen: the case skipped by the setting still expects 2.
        std::size_t shown;
    } cases[] = {
        {"the setting skips", {"publisher", "developer"}, Skip::by_setting, 2},
        {"only the developer's", {"developer"}, Skip::by_click, 1},
        {"a click skips all", {"publisher", "publisher2", "developer"}, Skip::by_click, 3},
        {"none at all", {}, Skip::no, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LogoFolder folder(c.logos);
        const SkipLogo skip(c.skip == Skip::by_setting);
        SessionFixture f;
        int done = 0;
        // The callback captures done and f by reference, so both are declared before the screen
        // that may call it.
        const auto logos = create_logo_screen(f.system, [&] {
            ++done;
            f.system.request_pop_screen();  // as the session controller's hand-over does
        });
        EXPECT_EQ(logos->logo_count(), c.shown);
        // The cursor is hidden as soon as the screen is created, before the first tick.
        EXPECT_FALSE(f.system.cursor_manager().is_cursor_shown());
        f.tick();  // pushed and calculated once
        // Without a click the logos are still running after the first tick. One press and release
        // must end all of them, even with three pictures.
        if (c.skip == Skip::by_click) {
            EXPECT_EQ(done, 0);
            corvel::testing::send_input(f.system, Tulo::InputEvent::pointer(Tulo::InputKind::button_down, 0, 0, Tulo::kClickLeft));
            corvel::testing::send_input(f.system, Tulo::InputEvent::pointer(Tulo::InputKind::button_up, 0, 0, Tulo::kClickLeft));
            f.tick();
        }
        EXPECT_EQ(done, 1);
        // Further ticks would reveal a callback that is repeated after the hand-over.
        for (int tick = 0; tick < 5; ++tick)
            f.tick();
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(f.system.contains(logos.get()));
        EXPECT_TRUE(f.system.cursor_manager().is_cursor_shown());  // shown again after the logos
    }
}

TEST(LogoScreen, WaitsForTheTopBeforeHandingOver)
{
    // With no pictures the screen finishes without input, which leaves the screen above it as the
    // only reason to wait.
    const LogoFolder folder({});
    SessionFixture f;
    int done = 0;
    const auto logos = create_logo_screen(f.system, [&] { ++done; });
    BasicModalScreen over(&f.system, "");
    f.system.request_push_modal_screen(&over);
    f.tick();
    f.tick();
    // Finished but not handed over: the end of the logos and the callback are separate steps, and
    // the second waits for the top.
    EXPECT_TRUE(logos->is_finished());
    EXPECT_EQ(done, 0);
    f.system.request_pop_screen();
    f.tick();
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace kovra::game::gui
