#pragma once
// One HTTP request sent as given to a server, its response body collected on a background
// thread. The caller polls TransferResult until it leaves kInProgress. Result changes and the
// body pass through the demo, so a played-back run sees the recorded answers without traffic.
// The answer is never followed elsewhere: a redirect is just a status other than 200.

#include "platform/platform_fwd.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace Tulo {

class TuloAppBase;

class HTTPTransfer {
public:
    enum Result : std::int32_t {
        kFinished = 0,       // the content is complete (or ended with the connection)
        kIdle = 1,           // nothing requested since construction or ClearTransfer
        kInProgress = 2,
        kNotFound = 3,       // status 404
        kBadStatus = 4,      // another status than 200 and 404, or an answer past our limits
        kAborted = 5,        // CancelTransfer
        kSocketFailed = 6,   // no socket, waiting on it failed, or the server went silent
        kHostNotFound = 7,
        kConnectFailed = 8,
        kSendFailed = 9,
    };

    // The application whose demo records and plays back the results; none (null): no demo.
    explicit HTTPTransfer(TuloAppBase* app = nullptr);
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    // Sends `request` unchanged to the host and port the URL names ("scheme://host:port/path").
    void BeginTransfer(const std::string& url, const std::string& request);
    void LaunchTransfer();
    // Asks the thread to stop; it ends within one socket wait with kAborted.
    void CancelTransfer();
    // Stops a running transfer, then back to kIdle with a new transfer id.
    void ClearTransfer();
    void WaitUntilIdle();
    [[nodiscard]] std::int32_t TransferResult();
    // Records a changed result into a demo being recorded, or takes this transfer's due
    // result record during playback.
    void PollTransferResult();

    // The response body; complete once the result has left kInProgress.
    [[nodiscard]] const std::string& Content() const { return mContent; }
    [[nodiscard]] std::uint32_t TransferId() const { return mTransferId; }
    [[nodiscard]] const std::string& Scheme() const { return mScheme; }
    [[nodiscard]] const std::string& Host() const { return mHost; }
    [[nodiscard]] std::int32_t Port() const { return mPort; }
    [[nodiscard]] const std::string& Path() const { return mPath; }
    [[nodiscard]] bool IsBusy() const { return mBusy; }
    [[nodiscard]] bool IsThreadRunning() const { return mThreadRunning; }

    // Limits on what a server may make us do: silence longer than this fails the transfer with
    // kSocketFailed; a body or a header line larger than these fails it with kBadStatus.
    std::int32_t mIdleTimeoutMs = 30000;
    std::size_t mLargestContent = 16u << 20;
    std::size_t mLongestHeaderLine = 8192;

private:
    void RunTransfer();
    void Exchange(platform::TcpSocket& socket);
    bool WaitForSocket(platform::TcpSocket& socket, bool readable, bool writable);
    void Fail(std::int32_t code);
    void JoinThread();

    TuloAppBase* mApp = nullptr;
    std::uint32_t mTransferId = 0;
    std::string mRequest;
    std::string mUrl;
    std::string mScheme;
    std::string mHost;
    std::int32_t mPort = 80;
    std::string mPath;
    std::string mContent;
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mThreadRunning{false};
    std::atomic<bool> mStop{false};
    std::atomic<bool> mAborted{false};
    std::atomic<std::int32_t> mResult{kIdle};
    std::int32_t mLastRecordedResult = kIdle;
    std::thread mThread;
};

}  // namespace Tulo
