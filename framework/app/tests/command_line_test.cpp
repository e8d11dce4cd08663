/*
 * Checks the command line in two stages: splitting the text into pairs of name and value, and
 * acting on each pair. For the first, RecordingApp catches the pairs before they take effect; for
 * the second, pairs are given straight to ApplyCommandLineParam and the demo state is examined.
 * Numbered demo files are tried in a temporary folder, because choosing a number for a recording
 * can also delete old files. FatalApp turns the fatal error for an unknown name into an exception
 * that a test can catch.
 */
#include "framework/testing/app_parts_access.h"
#include "framework/testing/test_app.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// Keeps each pair in the order it was split off and does not call the base method, so even unknown
// names such as "-a" cause no fatal error.
class RecordingApp : public Tulo::testing::TestApp {
public:
    using TestApp::TestApp;
    void ApplyCommandLineParam(const std::string& name, const std::string& value) override
    {
        params.emplace_back(name, value);
    }
    Params params;
};

// Throwing takes control out of the fatal path and back to the test. The text is narrowed
// character by character, which is enough for the plain ASCII message expected here.
class FatalApp : public Tulo::testing::TestApp {
public:
    using TestApp::TestApp;
    void ShowFatalW(const std::u16string& text) override { throw std::runtime_error(std::string(text.begin(), text.end())); }
};

TEST(CommandLine, SplitsIntoNamesAndValues)
{
    // The first word is the program's own path and gives no pair. Quotes may surround a path, a
    // value or a whole parameter, and an unclosed one swallows the rest of the line. A second
    // equals sign is dropped, so "-a=1=2" gives the value "12".
    const struct {
        const char* line;
        Params expect;
    } cases[] = {
        {R"(game.exe -demofile="C:\my demos\a.dmo" -play)",
         {{"-demofile", R"(C:\my demos\a.dmo)"}, {"-play", ""}}},
        {R"("C:\Program Files\Game\game.exe" -record)", {{"-record", ""}}},
        {R"("C:\Program Files\Game\game.exe")", {}},
        {"game.exe", {}},
        {R"("unterminated -record)", {}},
        {"game.exe -recnum=3", {{"-recnum", "3"}}},
        {R"(game.exe "-changedir=a b")", {{"-changedir", "a b"}}},    // an equals sign inside quotes
        {"game.exe  -play", {{"-play", ""}}},                         // two spaces
        {"game.exe =x -play", {}},  // without a name nothing is reset: "-play" joins the value
        {"game.exe \"\" -play", {{"-play", ""}}},
        {"game.exe -a=1=2", {{"-a", "12"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        platform::HeadlessServices headless;
        RecordingApp app(headless);
        app.Settings().GiveCommandLine(c.line);
        app.Settings().ReadCommandLine();
        EXPECT_EQ(app.params, c.expect);
        EXPECT_TRUE(app.Product().mCommandLineRead);
    }
}

TEST(CommandLine, SelectsDemoRecordingAndPlayback)
{
    platform::HeadlessServices headless;
    Tulo::testing::TestApp app(headless);
    app.ApplyCommandLineParam("-record", "");
    EXPECT_TRUE(app.Demo().RecordingDemo());
    app.ApplyCommandLineParam("-play", "ignored");
    EXPECT_TRUE(app.Demo().PlayingDemo());
    // Playing and recording exclude each other, so the later parameter wins.
    EXPECT_FALSE(app.Demo().RecordingDemo());
    app.ApplyCommandLineParam("-demofile", "/tmp/x.dmo");
    EXPECT_EQ(app.Demo().FileName(), "/tmp/x.dmo");
    EXPECT_TRUE(app.Demo().PlayingDemo());  // the file name alone changes no mode
    app.ApplyCommandLineParam("-screensaver", "");
    EXPECT_TRUE(app.RunState().ScreenSaverMode());
    app.ApplyCommandLineParam("-changedir", "/somewhere");
    EXPECT_EQ(app.Product().mWorkingFolder, "/somewhere");
}

TEST(CommandLine, NumberedDemosRollOver)
{
    // A recording takes the highest number plus one, and the oldest files go until the new one
    // fits the limit: keeping 3 of 1, 2 and 5 picks 6 and deletes 1, leaving 2, 5 and the coming
    // 6. An empty or too small limit counts as 5. Playback counts back from the newest, so 2 picks
    // 4 out of 4 and 5; with no files the number is -1.
    const struct {
        const char* name;
        std::vector<int> files;
        const char* param;
        const char* value;
        int chosen;
        std::vector<int> left;
    } cases[] = {
        {"keep 3 of 1 2 5", {1, 2, 5}, "-recnum", "3", 6, {2, 5}},
        {"keep 5 by default", {1, 2, 5}, "-recnum", "", 6, {1, 2, 5}},
        {"keep 5 below 1", {1, 2, 3, 4, 5}, "-recnum", "0", 6, {2, 3, 4, 5}},
        {"first recording", {}, "-recnum", "3", 1, {}},
        {"newest with 1", {1, 2, 5}, "-playnum", "1", 5, {1, 2, 5}},
        {"newest with 0", {1, 2, 5}, "-playnum", "0", 5, {1, 2, 5}},
        {"one before", {4, 5}, "-playnum", "2", 4, {4, 5}},
        {"none to play", {}, "-playnum", "2", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::testing::TempDir dir;
        for (const int n : c.files)
            dir.write("demo" + std::to_string(n) + ".dmo", "x");
        // A decoy: if 7 were taken from this name, the next recording would be 8 instead of 6.
        dir.write("demo7x.dmo", "not a number");
        dir.write("other3.dmo", "another stem");
        platform::HeadlessServices headless;
        Tulo::testing::TestApp app(headless);
        Tulo::testing::AppPartsAccess::SetStem(app.Demo(), (dir / "demo").string());
        app.ApplyCommandLineParam(c.param, c.value);
        EXPECT_EQ(app.Demo().FileName(), app.Demo().Stem() + std::to_string(c.chosen) + ".dmo");
        EXPECT_EQ(app.Demo().RecordingDemo(), std::string(c.param) == "-recnum");
        EXPECT_EQ(app.Demo().PlayingDemo(), std::string(c.param) == "-playnum");
        std::vector<int> left;
        // The new recording's number is absent from the expected lists, since choosing a name
        // creates no file.
        for (int n = 0; n < 10; ++n)
            if (std::filesystem::exists(dir / ("demo" + std::to_string(n) + ".dmo")))
                left.push_back(n);
        EXPECT_EQ(left, c.left);
    }
}

TEST(CommandLine, UnknownParameterIsFatal)
{
    platform::HeadlessServices headless;
    FatalApp app(headless);
    // Names are matched with their case and their leading dash.
    for (const char* name : {"-PLAY", "-unknown", "play"}) {
        try {
            app.ApplyCommandLineParam(name, "");
            ADD_FAILURE() << name << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid command line parameter: ") + name);
        }
    }
}

}  // namespace
