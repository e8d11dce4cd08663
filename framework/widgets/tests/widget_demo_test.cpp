// The widget demo's scripted run, replayed headless: what it logs, and its picture compared with
// the reference picture beside this test within a small tolerance (system font anti-aliasing).
// Regenerate it on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/framework/framework_tests --gtest_filter='WidgetDemo*'

#include "framework/image_files/image_lib.h"
#include "framework/testing/reference_image.h"
#include "framework/util/application_data_folder.h"
#include "framework/tools/widget_demo_app.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kSource = KOVRA_FRAMEWORK_SOURCE_DIR;
const std::string kReference = kSource + "/widgets/tests/reference/widget_demo.png";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Logged(const std::vector<std::string>& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(WidgetDemo, ScriptedRunClicksDragsTypesAndCloses)
{
    std::string error;
    const auto script = Tulo::ParseWidgetScript(ReadFile(kSource + "/tools/widget_demo.script"), error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> log;
    std::vector<std::string> opened;
    ImageLib::Image drawn;
    // The application sets the process's data folder at start-up; later tests start without it.
    struct DataFolderKept {
        const std::string saved = Tulo::ApplicationDataFolder();
        ~DataFolderKept() { Tulo::SetApplicationDataFolder(saved); }
    } dataFolder;
    {
        // The application is gone before the reference is read (its pack layer reads files
        // relative to the data folder while it lives).
        platform::HeadlessServices host;
        const auto display = platform::make_headless_display_services(host.windows, host.clock);
        Tulo::WidgetDemoApp app(host.services, display.get());
        app.Initialise();
        app.Script(host.windows, *script);
        app.RunLoop();
        log = app.mLog;
        opened = host.windows.opened_urls();
        Tulo::MemoryImage& picture = app.Picture();
        drawn = ImageLib::Image(picture.GetWidth(), picture.GetHeight());
        std::copy_n(picture.GetBits(), drawn.PixelCount(), drawn.bits.get());
    }

    EXPECT_TRUE(Logged(log, "button: pressed 2"));
    EXPECT_TRUE(Logged(log, "list: row 6 selected"));
    EXPECT_TRUE(Logged(log, "web page: opened https://example.org/kovra/widgets"));
    EXPECT_TRUE(Logged(log, "dialog: ok with \"Kovra playser\"")) << ::testing::PrintToString(log);
    EXPECT_TRUE(Logged(log, "message box \"Close the widget demo?\": answer 6"));
    EXPECT_FALSE(Logged(log, "script ended"));  // the message box's answer closed it
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/kovra/widgets"}));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("slider: ", 0) == 0; }));

    Tulo::testing::ExpectMatchesReference(drawn, kReference);
}

TEST(WidgetDemo, ScriptLinesItCannotReadAreNamed)
{
    std::string error;
    EXPECT_FALSE(Tulo::ParseWidgetScript("wait 10\nclick 5\n", error));
    EXPECT_EQ(error, "line 2: cannot read \"click 5\"");
    const auto script = Tulo::ParseWidgetScript("wait 10 # pause\nclick 5 6\nshot\n", error);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->events.size(), 3u);
    EXPECT_EQ(script->events[0].first, 10u);
    EXPECT_EQ(script->shotAt, 70u);
}

}  // namespace
