/*
 * Runs HTTPTransfer against a small local test server and checks the URL parts it reports, the
 * result code and body for each kind of answer, and how it ends on failure, cancel and silence.
 * The pattern is to begin a transfer, poll TransferResult through WaitForResult until it leaves
 * kInProgress, then look at the content and the thread. The last test ties a transfer to an app's
 * demo stream: a recorded run writes result changes into the stream, and a playback run takes its
 * result from records there instead of from a thread.
 */
#include "framework/net/http_transfer.h"

#include "framework/demo/demo_records.h"
#include "framework/testing/http_test_server.h"
#include "framework/testing/test_app.h"
#include "framework/testing/app_parts_access.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Tulo::HTTPTransfer;
using Tulo::testing::HttpTestServer;

// The declared length matches the four bytes of "body". The tests hand this text to BeginTransfer
// and expect the server to receive it unchanged, so the transfer must add or rewrite no header of
// its own.
const std::string kRequest = "POST /vantel_error.php HTTP/1.0\r\nHost: localhost\r\nContent-Length: 4\r\n\r\nbody";

// Polls like the crash reporter does, for at most ten seconds of real time.
std::int32_t WaitForResult(HTTPTransfer& transfer)
{
    // The steady clock keeps the limit right even if the system time is changed during the run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (transfer.TransferResult() == HTTPTransfer::kInProgress && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // When the time runs out this still returns kInProgress, so a stuck transfer shows up as a
    // failed comparison in the caller and does not hang the test run.
    return transfer.TransferResult();
}

TEST(HTTPTransfer, UrlNamesWhereToConnect)
{
    // Covers a missing path, which becomes "/", a missing port, which becomes 80 for http, and a
    // missing scheme, which stays empty. A query string counts as part of the path.
    const struct {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"http://example.org/vantel_error.php", "http", "example.org", 80, "/vantel_error.php"},
        {"http://example.org", "http", "example.org", 80, "/"},
        {"127.0.0.1:8080/a/b?c=d", "", "127.0.0.1", 8080, "/a/b?c=d"},
        {"https://host:443", "https", "host", 443, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        HTTPTransfer transfer;
        transfer.BeginTransfer(c.url, "");
        // The parts are read straight after BeginTransfer with no waiting, so the URL has to be
        // split before that call returns, whatever becomes of the connection.
        EXPECT_EQ(transfer.Scheme(), c.scheme);
        EXPECT_EQ(transfer.Host(), c.host);
        EXPECT_EQ(transfer.Port(), c.port);
        EXPECT_EQ(transfer.Path(), c.path);
        transfer.ClearTransfer();
    }
}

TEST(HTTPTransfer, AnswersGiveTheirResultAndBody)
{
    // The body ends by length, by chunks or by the closed connection. With Content-Length 5,
    // "hello and more" must give "hello"; chunks of 3 and 2 bytes must join to "abcde". One answer
    // is cut inside a header name, so a parser that expects whole lines per read would fail. The
    // last three rows hold an oversized length, an oversized chunk and a header line that never
    // ends, and each must give kBadStatus.
    const struct {
        const char* name;
        std::vector<std::string> answer;
        std::int32_t result;
        std::string content;
    } cases[] = {
        {"content length", {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more"}, HTTPTransfer::kFinished, "hello"},
        {"split across reads", {"HTTP/1.0 200 OK\r\nConte", "nt-Length: 11\r\n\r\nhello", " world"}, HTTPTransfer::kFinished,
         "hello world"},
        {"chunked", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n"},
         HTTPTransfer::kFinished, "abcde"},
        {"until closed", {"HTTP/1.1 200 OK\r\n\r\nall of ", "it"}, HTTPTransfer::kFinished, "all of it"},
        {"not found with a body", {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"}, HTTPTransfer::kNotFound, ""},
        {"server error", {"HTTP/1.1 500 Oops\r\n\r\n"}, HTTPTransfer::kBadStatus, ""},
        {"redirect is not followed", {"HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\n\r\n"}, HTTPTransfer::kBadStatus, ""},
        {"length past the limit", {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nx"}, HTTPTransfer::kBadStatus, ""},
        {"chunk past the limit", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\nx"},
         HTTPTransfer::kBadStatus, ""},
        {"endless header line", {"HTTP/1.1 200 OK\r\nX: " + std::string(9000, 'a')}, HTTPTransfer::kBadStatus, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer server(kRequest.size(), c.answer);
        HTTPTransfer transfer;
        transfer.BeginTransfer("http://127.0.0.1:" + std::to_string(server.port()) + "/vantel_error.php", kRequest);
        EXPECT_EQ(WaitForResult(transfer), c.result);
        // Only a finished transfer promises a body, so the empty content in the other rows is not
        // compared.
        if (c.result == HTTPTransfer::kFinished) {
            EXPECT_EQ(transfer.Content(), c.content);
        }
        // The thread is expected to be gone only once WaitUntilIdle has returned, so this has to
        // come before the check on IsThreadRunning.
        transfer.WaitUntilIdle();
        EXPECT_FALSE(transfer.IsThreadRunning());
        transfer.ClearTransfer();
        EXPECT_EQ(server.request(), kRequest);
    }
}

TEST(HTTPTransfer, FailuresToReachTheServer)
{
    // Taking the port of a server that has just gone out of scope gives a number that should now
    // refuse connections. A fixed number could be in use on the machine running the test.
    int closedPort = 0;
    {
        HttpTestServer server(0, {});
        closedPort = server.port();
    }  // nobody listens there any more
    // An empty host and a port that is not a number must also end as ordinary results that a
    // poller can see. The bad port shares kConnectFailed with a refused connection.
    const struct {
        const char* name;
        std::string url;
        std::int32_t result;
    } cases[] = {
        {"no host", "http:///vantel_error.php", HTTPTransfer::kHostNotFound},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/", HTTPTransfer::kConnectFailed},
        {"no port", "http://127.0.0.1:x/", HTTPTransfer::kConnectFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HTTPTransfer transfer;
        transfer.BeginTransfer(c.url, kRequest);
        EXPECT_EQ(WaitForResult(transfer), c.result);
    }
}

TEST(HTTPTransfer, CancelAndSilenceEndATransfer)
{
    {
        // The answer is a status line without the blank line that ends the headers, so the
        // transfer cannot finish from what it has received.
        HttpTestServer server(kRequest.size(), {"HTTP/1.1 200 OK\r\n"}, true);
        HTTPTransfer transfer;
        transfer.BeginTransfer("http://127.0.0.1:" + std::to_string(server.port()) + "/", kRequest);
        // Gives the transfer time to get under way, so that the cancel meets a running one.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        transfer.CancelTransfer();
        EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::kAborted);
        transfer.WaitUntilIdle();
        EXPECT_FALSE(transfer.IsThreadRunning());
        EXPECT_FALSE(transfer.IsBusy());
    }
    HttpTestServer server(kRequest.size(), {"HTTP/1.1 200 OK\r\n"}, true);
    HTTPTransfer transfer;
    // Set before the transfer begins, and far below the ten seconds of WaitForResult, so the idle
    // limit ends the transfer well before the polling gives up.
    transfer.mIdleTimeoutMs = 300;
    transfer.BeginTransfer("http://127.0.0.1:" + std::to_string(server.port()) + "/", kRequest);
    EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::kSocketFailed);
}

TEST(HTTPTransfer, ResultsAreRecordedAndPlayedBackWithoutTraffic)
{
    platform::HeadlessServices headless;
    Tulo::testing::TestApp app(headless);

    // Recording: the result change and the body go into the demo.
    Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), true);
    std::uint32_t recordedId = 0;
    {
        HttpTestServer server(kRequest.size(), {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
        // Holding the answer back makes sure the poll below sees the transfer in progress. Without
        // it a quick answer could arrive first and the in-progress record would be missing.
        server.hold_answer();
        HTTPTransfer transfer(&app);
        Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 3);
        transfer.BeginTransfer("http://127.0.0.1:" + std::to_string(server.port()) + "/", kRequest);
        recordedId = transfer.TransferId();
        transfer.PollTransferResult();  // in progress: recorded with an empty body
        server.release_answer();
        ASSERT_EQ(WaitForResult(transfer), HTTPTransfer::kFinished);
    }
    Tulo::Buffer& b = app.Demo().Stream();
    b.RewindRead();
    Tulo::testing::AppPartsAccess::SetLastRecordUpdate(app.Demo(), 0);
    // Two records are expected in this order: in progress with no body, then finished with "ok".
    // WaitForResult may poll many times in between, so a transfer that recorded each poll and not
    // each change would show a second in-progress record here and fail.
    for (const auto& [result, body] : {std::pair{2, std::string()}, std::pair{0, std::string("ok")}}) {
        app.Demo().DoneWithRecord();
        Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 3);
        ASSERT_TRUE(app.Demo().PeekDemoRecord());
        EXPECT_EQ(app.Demo().RecordId(), Tulo::kDemoHttpResult);
        EXPECT_EQ(static_cast<std::uint32_t>(b.TakeInt32()), recordedId);
        EXPECT_EQ(b.TakeByte(), result);
        EXPECT_EQ(b.TakeText(), body);
    }

    // Playback: no thread, and only this transfer's record moves the result.
    Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), false);
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 0);
    HTTPTransfer transfer(&app);
    // Begun before the records are written, because they need this transfer's id. The URL is only
    // a placeholder: IsThreadRunning is checked below to show that playback starts no thread.
    transfer.BeginTransfer("http://127.0.0.1:1/", kRequest);
    b.Reset();
    Tulo::testing::AppPartsAccess::SetLastRecordUpdate(app.Demo(), 0);
    app.Demo().DoneWithRecord();
    // Writes a record with the fields in the order the recording check above reads them: id,
    // result, body. Each record falls due five updates after the one before, so the first is due
    // at update 5 and the second at 10, which is what the SetUpdateCount calls below step through.
    const auto record = [&](std::uint32_t id, std::uint8_t result, const std::string& body) {
        b.PutBits(5, 4);
        b.PutBits(0, 1);
        b.PutBits(Tulo::kDemoHttpResult, 5);
        b.PutInt32(id);
        b.PutByte(result);
        b.PutText(body);
    };
    record(transfer.TransferId() + 1000, HTTPTransfer::kNotFound, "");
    record(transfer.TransferId(), HTTPTransfer::kFinished, "played");
    EXPECT_FALSE(transfer.IsThreadRunning());
    EXPECT_EQ(transfer.TransferResult(), HTTPTransfer::kInProgress);  // not due yet
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 5);
    EXPECT_EQ(transfer.TransferResult(), HTTPTransfer::kInProgress);  // another transfer's record
    // The foreign record has to be consumed in full, all three fields in the order written, or the
    // stream would not stand at the start of the next record.
    app.Demo().DoneWithRecord();                                       // that transfer takes it
    (void)b.TakeInt32();
    (void)b.TakeByte();
    (void)b.TakeText();
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 10);
    EXPECT_EQ(transfer.TransferResult(), HTTPTransfer::kFinished);
    EXPECT_EQ(transfer.Content(), "played");
    EXPECT_FALSE(transfer.IsBusy());
}

}  // namespace
