// Feeds arbitrary bytes to the HTTP response reader as what a server sends, arriving in pieces
// whose sizes the first byte chooses, under small limits so that they are reached too.

#include "framework/net/http_response_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const char* next = reinterpret_cast<const char*>(data + 1);
    const char* end = reinterpret_cast<const char*>(data + size);
    const auto receive = [&](std::string& received) {
        if (next == end)
            return false;
        const std::size_t n = std::min<std::size_t>(piece, static_cast<std::size_t>(end - next));
        received.append(next, n);
        next += n;
        return true;
    };
    Tulo::HttpResponseReader reader(4096, 256);
    std::string content;
    (void)reader.Read(receive, [] { return false; }, content);
    return 0;
}
