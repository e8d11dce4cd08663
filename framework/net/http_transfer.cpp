/*
 * Runs one HTTP request on a worker thread and passes its results through the demo. BeginTransfer
 * clears the previous transfer, splits the URL and launches the thread, where Exchange resolves,
 * connects, sends and reads. The two threads signal each other through atomics; the strings are
 * plain, so the caller must leave them alone while the worker runs. During playback no thread
 * starts, and PollTransferResult fills in the result and content from the recorded stream.
 */
#include "framework/net/http_transfer.h"

#include "framework/net/http_response_reader.h"
#include "framework/demo/demo_records.h"
#include "framework/app/tulo_app_base.h"

#include "platform/socket.h"

#include <chrono>

namespace Tulo {

namespace {

// Playback matches records by these ids, so a replayed run must draw them in the same order as the
// recorded one.
std::atomic<std::uint32_t> gNextTransferId{1};

constexpr int kWaitSliceMs = 100;
constexpr std::size_t kReceiveChunk = 256;

std::uint32_t NewTransferId() { return gNextTransferId++; }

// 32 bits of the buffer from its read position, without moving it.
std::uint32_t PeekInt32(const Buffer& buffer)
{
    std::uint32_t value = 0;
    const std::int32_t start = buffer.ReadBitPos();
    for (int i = 0; i < 32 && start + i < buffer.DataBitSize(); ++i) {
        // Bits are counted from the lowest of each byte: at read position 10 the first one is bit
        // 2 of byte 1. Bits past the end of the data read as 0.
        const std::int32_t bit = start + i;
        if ((buffer.Data()[bit / 8] >> (bit % 8)) & 1)
            value |= 1u << i;
    }
    return value;
}

}  // namespace

HTTPTransfer::HTTPTransfer(TuloAppBase* app) : mApp(app), mTransferId(NewTransferId()) {}

HTTPTransfer::~HTTPTransfer()
{
    // The worker uses this object's members, so it must have ended before they are destroyed.
    CancelTransfer();
    JoinThread();
}

void HTTPTransfer::JoinThread()
{
    if (mThread.joinable())
        mThread.join();
}

void HTTPTransfer::BeginTransfer(const std::string& url, const std::string& request)
{
    ClearTransfer();
    // ClearTransfer has just drawn an id too, so each BeginTransfer uses up two. Changing that
    // count would shift the ids that existing demos were recorded with.
    mTransferId = NewTransferId();
    mStop = false;
    mAborted = false;
    mResult = kInProgress;
    mContent.clear();
    mPort = 80;
    mUrl = url;
    std::size_t hostStart = 0;
    if (const std::size_t slashes = url.find("//"); slashes != std::string::npos) {
        // A URL that starts with "//" has an empty scheme; without the test, 0 - 1 would wrap
        // round and take the whole URL.
        mScheme = url.substr(0, slashes == 0 ? 0 : slashes - 1);
        hostStart = slashes + 2;
    }
    const std::size_t pathStart = url.find('/', hostStart);
    mHost = url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
    mPath = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (const std::size_t colon = mHost.find(':'); colon != std::string::npos) {
        std::int32_t port = 0;
        const char* digits = mHost.data() + colon + 1;
        const auto parsed = std::from_chars(digits, mHost.data() + mHost.size(), port);
        mPort = parsed.ec == std::errc() ? port : 0;  // an unusable port fails at connecting
        mHost.resize(colon);
    }
    mRequest = request;
    LaunchTransfer();
}

void HTTPTransfer::LaunchTransfer()
{
    mBusy = true;
    if (mApp && mApp->Demo().PlayingDemo())
        return;  // the result comes from the demo
    // A finished thread still has to be joined: assigning to a joinable std::thread ends the
    // program.
    JoinThread();
    // Set before the thread starts, or a quick worker's own false could be overwritten.
    mThreadRunning = true;
    mThread = std::thread([this] { RunTransfer(); });
}

void HTTPTransfer::CancelTransfer()
{
    // Set before mStop, so a worker that sees the stop also finds the abort and reports kAborted.
    mAborted = true;
    mStop = true;
}

void HTTPTransfer::ClearTransfer()
{
    if (mThreadRunning) {
        CancelTransfer();
        WaitUntilIdle();
    }
    // The worker clears mThreadRunning shortly before it returns; joining here keeps its last
    // writes from landing after the reset.
    JoinThread();
    mResult = kIdle;
    mLastRecordedResult = kIdle;
    mTransferId = NewTransferId();
    mContent.clear();
    mUrl.clear();
    mRequest.clear();
    mPath.clear();
    mStop = false;
    mAborted = false;
}

void HTTPTransfer::WaitUntilIdle()
{
    while (mBusy) {
        // During playback it is this poll that clears mBusy, so sleeping alone would never end the
        // loop.
        PollTransferResult();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::int32_t HTTPTransfer::TransferResult()
{
    PollTransferResult();
    return mResult;
}

void HTTPTransfer::PollTransferResult()
{
    TuloAppBase* app = mApp;
    if (!app)
        return;
    Buffer& demo = app->Demo().Stream();
    if (!app->Demo().PlayingDemo()) {
        const std::int32_t result = mResult;
        if (app->Demo().RecordingDemo() && result != mLastRecordedResult) {
            app->Demo().BeginDemoRecord();
            demo.PutBits(0, 1);
            demo.PutBits(kDemoHttpResult, 5);
            demo.PutInt32(mTransferId);
            demo.PutByte(static_cast<std::uint8_t>(result));
            // The worker may still be appending to mContent while the result is kInProgress, so an
            // empty text is recorded then.
            demo.PutText(result == kInProgress ? std::string() : mContent);
            mLastRecordedResult = result;
        }
        return;
    }
    constexpr std::int32_t kHeaderBits = 10;
    if (app->Demo().NeedHeader() && demo.DataBitSize() - demo.ReadBitPos() < kHeaderBits)
        return;  // nothing recorded any more
    if (!app->Demo().PeekDemoRecord() || app->Demo().ShortRecord() || app->Demo().RecordId() != kDemoHttpResult)
        return;
    if (PeekInt32(demo) != mTransferId)
        return;  // another transfer's record: left pending
    (void)demo.TakeInt32();
    // Fields must be taken in the order they were recorded: id, result byte, text.
    mResult = demo.TakeByte();
    mContent = demo.TakeText();
    mLastRecordedResult = mResult;
    app->Demo().DoneWithRecord();
    // The change to kInProgress is recorded as well, and the transfer stays busy until a later
    // record brings the outcome.
    if (mResult != kInProgress)
        mBusy = false;
}

void HTTPTransfer::Fail(std::int32_t code)
{
    mResult = code;
    mStop = true;
}

bool HTTPTransfer::WaitForSocket(platform::TcpSocket& socket, bool readable, bool writable)
{
    int silentMs = 0;
    for (;;) {
        // A stop also returns true, so callers must test mStop afterwards; false means that Fail
        // has been called.
        if (mStop)
            return true;
        switch (socket.wait(readable, writable, kWaitSliceMs)) {
        case platform::TcpSocket::Wait::ready: return true;
        case platform::TcpSocket::Wait::error: Fail(kSocketFailed); return false;
        case platform::TcpSocket::Wait::timeout: break;
        }
        silentMs += kWaitSliceMs;
        // Silence is counted afresh in each call: at the default 30000 ms it takes 300 slices of
        // 100 ms without an answer.
        if (silentMs >= mIdleTimeoutMs) {
            Fail(kSocketFailed);
            return false;
        }
    }
}

void HTTPTransfer::RunTransfer()
{
    {
        platform::TcpSocket socket;
        if (!socket.open())
            Fail(kSocketFailed);
        else
            Exchange(socket);
    }
    // An abort replaces any other outcome. A result still at kInProgress means that no step
    // failed.
    if (mAborted)
        mResult = kAborted;
    else if (mResult == kInProgress)
        mResult = kFinished;
    // Cleared after the result is final, so whoever sees the transfer idle also sees its outcome.
    mThreadRunning = false;
    mBusy = false;
}

void HTTPTransfer::Exchange(platform::TcpSocket& socket)
{
    if (mStop)
        return;
    const auto address = platform::resolve_ipv4(mHost);
    if (!address) {
        Fail(kHostNotFound);
        return;
    }
    // Checked before the cast to 16 bits, where 70000 would become 4464.
    if (mPort <= 0 || mPort > 0xFFFF) {
        Fail(kConnectFailed);
        return;
    }
    switch (socket.connect(*address, static_cast<std::uint16_t>(mPort))) {
    case platform::TcpSocket::Connect::connected: break;
    case platform::TcpSocket::Connect::failed: Fail(kConnectFailed); return;
    case platform::TcpSocket::Connect::in_progress:
        // Writability alone only says that the attempt is over, so connect_failed is asked too. A
        // silent server ends as kConnectFailed, replacing the code WaitForSocket set.
        if (!WaitForSocket(socket, false, true) || (!mStop && socket.connect_failed())) {
            Fail(kConnectFailed);
            return;
        }
        break;
    }

    while (!mRequest.empty() && !mStop) {
        if (!WaitForSocket(socket, false, true) || mStop)
            break;
        const std::int64_t sent = socket.send(mRequest.data(), mRequest.size());
        if (sent < 1) {
            Fail(kSendFailed);
            return;
        }
        // A send may take part of the data: after 600 of 1000 bytes, the remaining 400 go in the
        // next round.
        mRequest.erase(0, static_cast<std::size_t>(sent));
    }

    // Each receive waits for the socket first; a failed wait fails the transfer.
    const auto receive = [&](std::string& received) {
        if (mStop || !WaitForSocket(socket, true, false) || mStop)
            return false;
        char chunk[kReceiveChunk];
        const std::int64_t got = socket.receive(chunk, sizeof chunk);
        // The end of the connection and a receive error look the same to the reader: no more
        // bytes, and no failure code.
        if (got < 1)
            return false;
        received.append(chunk, static_cast<std::size_t>(got));
        return true;
    };
    HttpResponseReader reader(mLargestContent, mLongestHeaderLine);
    // Read returns 0 when a failed wait stopped it, and passing that on would overwrite the code
    // already set.
    if (const std::int32_t failure = reader.Read(receive, [this] { return mStop.load(); }, mContent))
        Fail(failure);
}

}  // namespace Tulo
