#include "platform/last_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
thread_local std::uint32_t t_last_error = 0;
}

std::uint32_t last_error()
{
    return t_last_error;
}

void set_last_error(std::uint32_t code)
{
    t_last_error = code;
}

std::uint32_t keep_errno()
{
    t_last_error = static_cast<std::uint32_t>(errno);
    return t_last_error;
}

std::string error_text(std::uint32_t code)
{
    char buffer[256];
    // The GNU strerror_r returns the text it chose (maybe not in the buffer).
    const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
    std::string result = text ? text : "";
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    return result;
}

}  // namespace platform
