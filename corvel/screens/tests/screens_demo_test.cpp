// The screens demo's scripted run, replayed headless: what it logs, and its two pictures (the
// modal box over the grey screen; the typed name, moved slider, scrolled list and the tooltip at
// the right edge) compared with the reference
// pictures beside this test within a small tolerance. Regenerate them on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/corvel/corvel_tests --gtest_filter='ScreensDemo*'

#include "corvel/screens/screen_capture.h"
#include "corvel/tools/screens_demo_app.h"

#include "framework/image_files/image_lib.h"
#include "framework/testing/reference_image.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

const std::string kSource = KOVRA_CORVEL_SOURCE_DIR;

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string, not an error.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The copy owns its pixels, so it stays valid after the application that holds the picture is
// gone.
ImageLib::Image copy_of(Tulo::MemoryImage& picture)
{
    ImageLib::Image out(picture.GetWidth(), picture.GetHeight());
    std::copy_n(picture.GetBits(), out.PixelCount(), out.bits.get());
    return out;
}

TEST(ScreensDemo, ScriptedRunOpensTheBoxUsesTheControlsShowsTheTooltip)
{
    std::string error;
    const auto script = kovra::corvel::parse_screens_demo_script(read_file(kSource + "/tools/screens_demo.script"), error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> log;
    // The log and the shots are declared outside the block below because the application is
    // destroyed at its end, while the comparisons come after it.
    std::map<std::string, ImageLib::Image> shots;
    {
        // Order matters: the application uses the display and the host services, so it is declared
        // last and destroyed first.
        platform::HeadlessServices host;
        const auto display = platform::make_headless_display_services(host.windows, host.clock);
        kovra::corvel::ScreensDemoApp app(host.services, display.get(), KOVRA_BUILD_DATA_DIR);
        app.Initialise();
        ASSERT_EQ(app.Error(), "");
        // Each scripted event goes to the headless window system with its own time before the loop
        // starts; the run then meets them as ordinary window input.
        app.Script(*script, [&](const platform::InputEvent& input, std::uint32_t at) { host.windows.script(input, at); });
        app.RunLoop();
        log = app.mLog;
        for (const auto& [name, picture] : app.Shots())
            shots.emplace(name, copy_of(*picture));

        // The display shows the last frame drawn; a capture of another size is refused.
        Tulo::MemoryImage captured;
        captured.SetSize(800, 600);
        captured.ClearToTransparent();
        const kovra::corvel::AppHost shown(app);
        kovra::corvel::capture_screen(shown, captured);
        // Four sample points stand for the whole 800 by 600 frame; (150, 292), for instance, is
        // element 292 * 800 + 150 = 233750. The canvas pixel has its alpha forced to 255 before
        // comparing, so only its colours count, and a channel may differ by up to 2.
        for (const auto& [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}, {150, 292}})
            EXPECT_LE(Tulo::testing::ChannelDifference(captured.GetBits()[y * 800 + x], app.Canvas().GetBits()[y * 800 + x] | 0xFF000000u), 2)
                << x << "," << y;
        Tulo::MemoryImage small;
        small.SetSize(80, 60);
        EXPECT_THROW(kovra::corvel::capture_screen(shown, small), std::runtime_error);
    }
    // Presses on the framework's widgets (field, slider, list) reach the screen's root unowned.
    const std::vector<std::string> expect = {
        "name: Ann",
        "screen: open the box",
        "box: shade alpha 128",
        "box: faded in",
        "box: close by button",
        "box: closed",
        "screen: press on the background",
        "name: L",
        "name: Le",
        "name: Lee",
        "screen: press on the background",
        "volume: 55",
        "volume: 62",
        "volume: 68",
        "volume: 74",
        "volume: 74",
        "screen: press on the background",
        "screen: press on the background",
        "list: row 5 selected",
        "screen: press on the background",
        "tooltip: shown from 532,0 to 800,73",
        "tooltip: hidden",
        "screen: open the box",
        "box: shade alpha 128",
        "box: faded in",
        "box: close by escape",
        "box: closed",
        "script ended",
    };
    // The whole log is compared, so order and repeats count: typing logs the full text after each
    // letter, and the box is opened twice to cover closing by button and by escape.
    EXPECT_EQ(log, expect);
    // These checks stop the test before at() could throw on a missing shot. The shot without a
    // name is stored under the empty string and is the tooltip picture.
    ASSERT_EQ(shots.count(""), 1u);
    ASSERT_EQ(shots.count("screens_demo_modal"), 1u);
    Tulo::testing::ExpectMatchesReference(shots.at("screens_demo_modal"), kSource + "/screens/tests/reference/screens_demo_modal.png");
    Tulo::testing::ExpectMatchesReference(shots.at(""), kSource + "/screens/tests/reference/screens_demo_tooltip.png");
}

TEST(ScreensDemo, ScriptTakesNamedShotsAndNamesLinesItCannotRead)
{
    std::string error;
    const auto script = kovra::corvel::parse_screens_demo_script("wait 10\nclick 5 6\nshot first\nwait 5\nshot\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->events.size(), 3u);
    EXPECT_EQ(script->events.front().first, 10u);
    // Times add up along the script: the wait brings it to 10, the click takes another 60, so the
    // first shot falls at 70, and the next wait of 5 puts the second at 75. A shot itself takes no
    // time.
    EXPECT_EQ(script->shots, (std::vector<std::pair<std::uint32_t, std::string>>{{70, "first"}, {75, ""}}));
    // A line that cannot be read fails the whole script, even though the line before it was good.
    // Lines are counted from 1 in the message.
    EXPECT_FALSE(kovra::corvel::parse_screens_demo_script("wait 10\nhover\n", error));
    EXPECT_EQ(error, "line 2: cannot read \"hover\"");
}

}  // namespace
