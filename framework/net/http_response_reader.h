#pragma once
// Reads one HTTP response as the transfer receives it: the status line and headers, then the
// body by its length, in chunks, or until the connection ends. Bytes come from a callback, so
// the same reading serves a socket and bytes in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Tulo {

class HttpResponseReader {
public:
    // Appends what arrived next to `received`; false when the connection ended or the transfer
    // is to stop.
    using Receive = std::function<bool(std::string& received)>;
    // Whether the transfer was asked to stop meanwhile.
    using Stopped = std::function<bool()>;

    // A body or a header line larger than these fails the response with kBadStatus.
    HttpResponseReader(std::size_t largestContent, std::size_t longestHeaderLine)
        : mLargestContent(largestContent), mLongestHeaderLine(longestHeaderLine)
    {
    }

    // Reads the response, the body into `content`; the HTTPTransfer result it failed with
    // (kNotFound for status 404, kBadStatus for another status than 200 or an answer past the
    // limits), or 0 when the body ended or the transfer stopped.
    std::int32_t Read(const Receive& receive, const Stopped& stopped, std::string& content);

private:
    std::size_t mLargestContent;
    std::size_t mLongestHeaderLine;
};

}  // namespace Tulo
