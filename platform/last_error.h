#pragma once
// The calling thread's "last error", as platform stand-ins keep it after a failed call.
// Codes are errno values; 0 means no error.

#include <cstdint>
#include <string>

namespace platform {

[[nodiscard]] std::uint32_t last_error();
void set_last_error(std::uint32_t code);
// Takes errno as the last error; returns it. Call right after a failed POSIX call.
std::uint32_t keep_errno();
// The system's text for a code (strerror), without a trailing line end.
[[nodiscard]] std::string error_text(std::uint32_t code);

}  // namespace platform
