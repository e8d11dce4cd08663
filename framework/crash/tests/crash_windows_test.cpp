// The crash windows over the widget demo, driven headless by scripted input: what the user's
// clicks and typing lead to, the upload with its retries, and the error window's picture
// compared with the reference beside this test. Regenerate the reference on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/framework/framework_tests --gtest_filter='CrashWindows*'

#include "framework/crash/crash_report_handler.h"
#include "framework/crash/crash_windows.h"

#include "framework/image_files/image_lib.h"
#include "framework/testing/http_test_server.h"
#include "framework/testing/reference_image.h"
#include "framework/tools/widget_demo_app.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/message_box.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using Outcome = Tulo::CrashWindows::Outcome;

const std::string kReference = std::string(KOVRA_FRAMEWORK_SOURCE_DIR) + "/crash/tests/reference/crash_window.png";

// Where the windows' buttons are in the demo's 640 x 480 game area.
constexpr const char* kSendReport = "click 200 404\n";
constexpr const char* kCloseNowAlone = "click 320 404\n";
constexpr const char* kContinue = "click 200 334\n";
constexpr const char* kAbortComment = "click 440 334\n";
// The upload runs on its thread in real time, while the script's clock is virtual and runs far
// ahead of it; the end of the script closes a window still open. The script therefore waits
// (ten virtual minutes, seconds of real time) until the upload's end has closed the window.
constexpr const char* kUntilTheUploadEnds = "wait 600000\n";

// The widget demo standing in for a game: the crash windows come up over it; its message boxes
// are answered from a list and logged.
class CrashedApp : public Tulo::WidgetDemoApp {
public:
    using WidgetDemoApp::WidgetDemoApp;
    int ShowMessageBoxW(const std::u16string& text, const std::u16string& title, std::uint32_t flags) override
    {
        boxes.push_back(platform::utf16_to_utf8(title) + ": " + platform::utf16_to_utf8(text));
        if (answers.empty())
            return platform::id_cancel;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<int> answers;
    std::vector<std::string> boxes;
};

// One headless run of the demo with a script of input.
struct ScriptedRun {
    platform::HeadlessServices host;
    std::unique_ptr<platform::DisplayServices> display = platform::make_headless_display_services(host.windows, host.clock);
    CrashedApp app{host.services, display.get()};

    explicit ScriptedRun(const std::string& script)
    {
        app.Initialise();
        std::string error;
        const auto parsed = Tulo::ParseWidgetScript("activate 1\nwait 200\n" + script, error);
        EXPECT_TRUE(parsed) << error;
        if (parsed)
            app.Script(host.windows, *parsed);
    }
};

Tulo::CrashReportForm Form(const std::string& address)
{
    Tulo::CrashReportForm form;
    form.address = address;
    form.product = "Game";
    form.title = "Exception at 0001:00000010";
    form.report = "Exception: Access Violation (code 0xc0000005)\r\nModule: game\r\n";
    return form;
}

std::string ClosedAddress()
{
    Tulo::testing::HttpTestServer server(0, {});
    return "127.0.0.1:" + std::to_string(server.port());
}

TEST(CrashWindows, PleaseWaitDotsCycleThroughZeroToNine)
{
    const struct {
        int counter;
        const char16_t* text;
    } cases[] = {{0, u"Please Wait"}, {1, u"Please Wait ."}, {9, u"Please Wait . . . . . . . . ."}, {10, u"Please Wait"}, {13, u"Please Wait . . ."}};
    for (const auto& c : cases)
        EXPECT_EQ(Tulo::CrashWindows::PleaseWaitText(c.counter), c.text) << c.counter;
}

TEST(CrashWindows, FaultShowsTheReportInTheGameWindow)
{
    const platform::testing::TempDir dir;
    std::string clipboard;
    {
        ScriptedRun run("wait 300\n" + std::string(kCloseNowAlone));
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        Tulo::CrashFault fault;
        fault.signal = SIGSEGV;
        fault.thread = run.app.RunState().MainThreadId();
        Tulo::CrashHandler::HandleFault(fault, &run.app);
        std::filesystem::current_path(previous);

        EXPECT_TRUE(run.app.boxes.empty());  // no upload without an address
        EXPECT_TRUE(run.app.RunState().Closing());
        clipboard = run.host.windows.clipboard_text().value_or("");
        EXPECT_FALSE(std::any_of(run.app.mLog.begin(), run.app.mLog.end(),
                                 [](const std::string& l) { return l.find("script ended") != std::string::npos; }))
            << "Close Now was not clicked";
    }
    std::ifstream in(dir / "crash.txt");
    const std::string crash{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(crash.rfind("Exception: Access Violation (code 0xc0000005)", 0), 0u);
    EXPECT_EQ(clipboard + "\n", crash);
}

TEST(CrashWindows, FaultOffTheMainThreadUsesThePlatformBox)
{
    const platform::testing::TempDir dir;
    std::vector<std::string> platformBoxes;
    const auto previousBoxes = platform::set_message_box_handler([&](const char*, const char* caption, std::uint32_t, void*) {
        platformBoxes.emplace_back(caption);
        return static_cast<int>(platform::id_ok);
    });
    {
        ScriptedRun run("wait 300\n");
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        Tulo::CrashFault fault;
        fault.signal = SIGSEGV;
        fault.thread = run.app.RunState().MainThreadId() + 1;
        Tulo::CrashHandler::HandleFault(fault, &run.app);
        std::filesystem::current_path(previous);
    }
    platform::set_message_box_handler(previousBoxes);
    EXPECT_EQ(platformBoxes, std::vector<std::string>{"Fatal Error!"});
}

TEST(CrashWindows, ErrorWindowLooksAsItDid)
{
    ImageLib::Image drawn;
    {
        // A report of fixed lines, long enough to scroll, so the picture is the same everywhere.
        ScriptedRun run("wait 300\nshot\nwait 100\nclick 440 404\n");
        Tulo::CrashReportForm form = Form("reports.example");
        for (int i = 0; i < 30; ++i)
            form.report += "00401" + std::to_string(100 + i) + "  0001:00000" + std::to_string(100 + i) + " game\r\n";
        Tulo::CrashWindows windows(run.app);
        EXPECT_EQ(windows.Run(form, true), Outcome::kClosed);
        Tulo::MemoryImage& picture = run.app.Picture();
        drawn = ImageLib::Image(picture.GetWidth(), picture.GetHeight());
        std::copy_n(picture.GetBits(), drawn.PixelCount(), drawn.bits.get());
    }
    Tulo::testing::ExpectMatchesReference(drawn, kReference);
}

TEST(CrashWindows, CommentIsSentWithTheReport)
{
    Tulo::CrashReportForm form = Form("");
    const Tulo::CrashReportForm expected = [&] {
        auto f = form;
        f.userText = "it broke on level 3";
        return f;
    }();
    // The server answers once the whole request (with the comment) has arrived; its port has
    // five digits, as every port of the system's ephemeral range has.
    auto sized = expected;
    sized.address = "127.0.0.1:00000";
    Tulo::testing::HttpTestServer server(Tulo::BuildCrashReportRequest(sized).size(),
                                         {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
    form.address = "127.0.0.1:" + std::to_string(server.port());

    ScriptedRun run(std::string(kSendReport) + "wait 100\ntype it broke on level 3\nwait 100\n" + kContinue +
                    kUntilTheUploadEnds);
    Tulo::CrashWindows windows(run.app);
    EXPECT_EQ(windows.Run(form, true), Outcome::kSent);
    EXPECT_EQ(form.userText, "it broke on level 3");
    EXPECT_TRUE(run.app.boxes.empty());
    EXPECT_NE(server.request().find("name=\"usertext\"\r\n\r\nit broke on level 3\r\n"), std::string::npos);
}

TEST(CrashWindows, UserChoicesEndTheHandler)
{
    const struct {
        const char* name;
        std::string script;
        bool offerSend;
        std::vector<int> answers;
        Outcome outcome;
        std::size_t failureBoxes;
    } cases[] = {
        {"close without an address", kCloseNowAlone, false, {}, Outcome::kClosed, 0},
        {"close though it could send", "click 440 404\n", true, {}, Outcome::kClosed, 0},
        {"abort the comment", std::string(kSendReport) + "wait 100\n" + kAbortComment, true, {}, Outcome::kAborted, 0},
        {"three failures, then cancel", std::string(kSendReport) + "wait 100\n" + kContinue + kUntilTheUploadEnds, true,
         {platform::id_retry, platform::id_retry, platform::id_cancel}, Outcome::kCancelled, 3},
    };
    const std::string closed = ClosedAddress();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run(c.script);
        run.app.answers = c.answers;
        Tulo::CrashReportForm form = Form(closed);
        Tulo::CrashWindows windows(run.app);
        EXPECT_EQ(windows.Run(form, c.offerSend), c.outcome);
        EXPECT_EQ(run.app.boxes, std::vector<std::string>(c.failureBoxes, "Connection Failed: Failed to connect to server."));
    }
}

TEST(CrashWindows, AbortStopsARunningUpload)
{
    Tulo::testing::HttpTestServer server(0, {}, true);
    server.hold_answer();  // the upload stays in progress until it is aborted
    // The progress window's height follows its font: clicks down its middle find the Abort button.
    std::string script = std::string(kSendReport) + "wait 100\n" + kContinue + "wait 300\n";
    for (int y = 230; y <= 320; y += 5)
        script += "click 320 " + std::to_string(y) + "\n";
    ScriptedRun run(script + kUntilTheUploadEnds);
    Tulo::CrashReportForm form = Form("127.0.0.1:" + std::to_string(server.port()));
    Tulo::CrashWindows windows(run.app);
    EXPECT_EQ(windows.Run(form, true), Outcome::kCancelled);
    EXPECT_TRUE(run.app.boxes.empty());
    EXPECT_FALSE(std::any_of(run.app.mLog.begin(), run.app.mLog.end(),
                             [](const std::string& l) { return l.find("script ended") != std::string::npos; }))
        << "Abort was not clicked";
}

}  // namespace
