#include "framework/net/http_transfer.h"

#include "framework/demo/demo_records.h"
#include "framework/app/tulo_app_base.h"

#include "platform/socket.h"

#include <charconv>
#include <chrono>

namespace Tulo {

namespace {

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
        const std::int32_t bit = start + i;
        if ((buffer.Data()[bit / 8] >> (bit % 8)) & 1)
            value |= 1u << i;
    }
    return value;
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

HTTPTransfer::HTTPTransfer() : mTransferId(NewTransferId()) {}

HTTPTransfer::~HTTPTransfer()
{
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
    mTransferId = NewTransferId();
    mStop = false;
    mAborted = false;
    mResult = kInProgress;
    mContent.clear();
    mContentLength = 0;
    mPort = 80;
    mUrl = url;
    std::size_t hostStart = 0;
    if (const std::size_t slashes = url.find("//"); slashes != std::string::npos) {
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
    if (gTuloAppBase && gTuloAppBase->mPlayingDemo)
        return;  // the result comes from the demo
    JoinThread();
    mThreadRunning = true;
    mThread = std::thread([this] { RunTransfer(); });
}

void HTTPTransfer::CancelTransfer()
{
    mAborted = true;
    mStop = true;
}

void HTTPTransfer::ClearTransfer()
{
    if (mThreadRunning) {
        CancelTransfer();
        WaitUntilIdle();
    }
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
    TuloAppBase* app = gTuloAppBase;
    if (!app)
        return;
    Buffer& demo = app->mDemo.mBuffer;
    if (!app->mPlayingDemo) {
        const std::int32_t result = mResult;
        if (app->mRecordingDemo && result != mLastRecordedResult) {
            app->BeginDemoRecord();
            demo.PutBits(0, 1);
            demo.PutBits(kDemoHttpResult, 5);
            demo.PutInt32(mTransferId);
            demo.PutByte(static_cast<std::uint8_t>(result));
            demo.PutText(result == kInProgress ? std::string() : mContent);
            mLastRecordedResult = result;
        }
        return;
    }
    constexpr std::int32_t kHeaderBits = 10;
    if (app->mDemo.mNeedHeader && demo.DataBitSize() - demo.ReadBitPos() < kHeaderBits)
        return;  // nothing recorded any more
    if (!app->PeekDemoRecord() || app->mDemo.mShortRecord || app->mDemo.mRecordId != kDemoHttpResult)
        return;
    if (PeekInt32(demo) != mTransferId)
        return;  // another transfer's record: left pending
    (void)demo.TakeInt32();
    mResult = demo.TakeByte();
    mContent = demo.TakeText();
    mLastRecordedResult = mResult;
    app->mDemo.mNeedHeader = true;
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
        if (mStop)
            return true;
        switch (socket.wait(readable, writable, kWaitSliceMs)) {
        case platform::TcpSocket::Wait::ready: return true;
        case platform::TcpSocket::Wait::error: Fail(kSocketFailed); return false;
        case platform::TcpSocket::Wait::timeout: break;
        }
        silentMs += kWaitSliceMs;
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
    if (mAborted)
        mResult = kAborted;
    else if (mResult == kInProgress)
        mResult = kFinished;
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
    if (mPort <= 0 || mPort > 0xFFFF) {
        Fail(kConnectFailed);
        return;
    }
    switch (socket.connect(*address, static_cast<std::uint16_t>(mPort))) {
    case platform::TcpSocket::Connect::connected: break;
    case platform::TcpSocket::Connect::failed: Fail(kConnectFailed); return;
    case platform::TcpSocket::Connect::in_progress:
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
        mRequest.erase(0, static_cast<std::size_t>(sent));
    }

    std::string received;
    std::size_t pos = 0;
    bool closed = false;
    // Receives once more; false when the connection ended or the transfer stops.
    const auto receiveMore = [&] {
        if (mStop || closed || !WaitForSocket(socket, true, false) || mStop)
            return false;
        char chunk[kReceiveChunk];
        const std::int64_t got = socket.receive(chunk, sizeof chunk);
        if (got < 1) {
            closed = true;
            return false;
        }
        received.append(chunk, static_cast<std::size_t>(got));
        return true;
    };
    const auto readLine = [&](std::string& line) {
        for (;;) {
            if (const std::size_t end = received.find("\r\n", pos); end != std::string::npos) {
                line = received.substr(pos, end - pos);
                pos = end + 2;
                return true;
            }
            if (received.size() - pos > mLongestHeaderLine) {
                Fail(kBadStatus);
                return false;
            }
            if (!receiveMore())
                return false;
        }
    };
    // Moves up to `count` received bytes into the content, receiving as needed.
    const auto takeBody = [&](std::int64_t count) {
        while (count > 0 && !mStop) {
            if (pos == received.size()) {
                received.clear();
                pos = 0;
                if (!receiveMore())
                    return false;
            }
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(received.size() - pos)));
            if (mContent.size() + n > mLargestContent) {
                Fail(kBadStatus);
                return false;
            }
            mContent.append(received, pos, n);
            pos += n;
            count -= static_cast<std::int64_t>(n);
        }
        return !mStop;
    };

    bool chunked = false;
    std::string line;
    for (;;) {
        if (mStop || !readLine(line))
            return;
        if (line.empty())
            break;
        if (StartsWith(line, "HTTP/1.")) {
            const std::string status = line.size() > 9 ? line.substr(9, 3) : std::string();
            if (status == "404")
                Fail(kNotFound);
            else if (status != "200")
                Fail(kBadStatus);
        } else if (StartsWith(line, "Transfer-Encoding: ")) {
            chunked = chunked || line.substr(19) != "identity";
        } else if (StartsWith(line, "Content-Length: ")) {
            std::int64_t length = 0;
            const auto parsed = std::from_chars(line.data() + 16, line.data() + line.size(), length);
            mContentLength = parsed.ec == std::errc() && length > 0 ? length : 0;
            if (mContentLength > static_cast<std::int64_t>(mLargestContent)) {
                Fail(kBadStatus);
                return;
            }
        }
    }

    if (chunked) {
        for (;;) {
            if (mStop || !readLine(line))
                return;
            std::uint64_t size = 0;
            const auto parsed = std::from_chars(line.data(), line.data() + line.size(), size, 16);
            if (parsed.ec != std::errc() || size == 0)
                return;
            if (size > mLargestContent) {
                Fail(kBadStatus);
                return;
            }
            if (!takeBody(static_cast<std::int64_t>(size)) || !readLine(line))
                return;  // the line read last is the chunk's closing "\r\n"
        }
    }
    if (mContentLength > 0) {
        (void)takeBody(mContentLength);
        return;
    }
    // Without a length the body runs until the server closes the connection.
    (void)takeBody(static_cast<std::int64_t>(mLargestContent) + 1);
}

}  // namespace Tulo
