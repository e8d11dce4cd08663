/*
 * Parses an HTTP/1 response piece by piece from a receive callback. Header lines and body bytes
 * are drawn from one buffer, `received`, with `pos` marking what is already used, so bytes that
 * arrive early wait for the next step. The headers decide whether the response fails and how the
 * body is delimited; chunked coding wins over a length, and a length over reading until the close.
 */
#include "framework/net/http_response_reader.h"

#include "framework/net/http_transfer.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace Tulo {

namespace {

bool HeaderStartsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::int32_t HttpResponseReader::Read(const Receive& receive, const Stopped& stopped, std::string& content)
{
    std::int32_t failure = 0;
    const auto stop = [&] { return failure != 0 || stopped(); };
    const auto fail = [&](std::int32_t code) {
        // Returning false lets the helpers below fail and leave in one statement.
        failure = code;
        return false;
    };

    std::string received;
    std::size_t pos = 0;
    bool closed = false;
    // Receives once more; false when the connection ended or the reading stops.
    const auto receiveMore = [&] {
        if (stop() || closed)
            return false;
        if (!receive(received)) {
            closed = true;
            return false;
        }
        return true;
    };
    const auto readLine = [&](std::string& line) {
        for (;;) {
            // The search starts again at pos after each receive, so a "\r\n" split between two
            // receives is still found.
            if (const std::size_t end = received.find("\r\n", pos); end != std::string::npos) {
                line = received.substr(pos, end - pos);
                pos = end + 2;
                return true;
            }
            // Bounds the buffer when a server never ends its line.
            if (received.size() - pos > mLongestHeaderLine)
                return fail(HTTPTransfer::kBadStatus);
            if (!receiveMore())
                return false;
        }
    };
    // Moves up to `count` received bytes into the content, receiving as needed.
    const auto takeBody = [&](std::int64_t count) {
        while (count > 0 && !stop()) {
            // The buffer is emptied only once it is used up, which keeps it small during a long
            // body and pos valid.
            if (pos == received.size()) {
                received.clear();
                pos = 0;
                if (!receiveMore())
                    return false;
            }
            // With 5 bytes wanted and 8 waiting, 5 are moved and 3 stay for the next readLine.
            const auto n = static_cast<std::size_t>(
                std::min<std::int64_t>(count, static_cast<std::int64_t>(received.size() - pos)));
            // Counts the content of all chunks so far, while the size test in the chunk loop sees
            // one chunk alone.
            if (content.size() + n > mLargestContent)
                return fail(HTTPTransfer::kBadStatus);
            content.append(received, pos, n);
            pos += n;
            count -= static_cast<std::int64_t>(n);
        }
        return !stop();
    };

    bool chunked = false;
    std::int64_t contentLength = 0;
    std::string line;
    for (;;) {
        if (stop() || !readLine(line))
            return failure;
        if (line.empty())
            break;
        if (HeaderStartsWith(line, "HTTP/1.")) {
            // In "HTTP/1.1 200 OK" the status is the three characters from index 9. A shorter line
            // gives an empty status and so kBadStatus; the loop's next stop() ends the reading.
            const std::string status = line.size() > 9 ? line.substr(9, 3) : std::string();
            if (status == "404")
                fail(HTTPTransfer::kNotFound);
            else if (status != "200")
                fail(HTTPTransfer::kBadStatus);
        } else if (HeaderStartsWith(line, "Transfer-Encoding: ")) {
            chunked = chunked || line.substr(19) != "identity";
        } else if (HeaderStartsWith(line, "Content-Length: ")) {
            std::int64_t length = 0;
            const auto parsed = std::from_chars(line.data() + 16, line.data() + line.size(), length);
            // An unreadable, zero or negative length becomes 0, which below means that no length
            // is known.
            contentLength = parsed.ec == std::errc() && length > 0 ? length : 0;
            if (contentLength > static_cast<std::int64_t>(mLargestContent))
                return fail(HTTPTransfer::kBadStatus), failure;
        }
    }

    if (chunked) {
        for (;;) {
            if (stop() || !readLine(line))
                return failure;
            std::uint64_t size = 0;
            // The size is hexadecimal and parsing ends at the first other character: "1a;x" gives
            // 26.
            const auto parsed = std::from_chars(line.data(), line.data() + line.size(), size, 16);
            if (parsed.ec != std::errc() || size == 0)
                return failure;
            // Must come before the cast to a signed type, where a huge size could turn negative.
            if (size > mLargestContent)
                return fail(HTTPTransfer::kBadStatus), failure;
            if (!takeBody(static_cast<std::int64_t>(size)) || !readLine(line))
                return failure;  // the line read last is the chunk's closing "\r\n"
        }
    }
    if (contentLength > 0) {
        (void)takeBody(contentLength);
        return failure;
    }
    // Without a length the body runs until the server closes the connection.
    (void)takeBody(static_cast<std::int64_t>(mLargestContent) + 1);
    // Asking for one byte past the limit lets a body of exactly that size through, while one more
    // byte fails in takeBody.
    return failure;
}

}  // namespace Tulo
