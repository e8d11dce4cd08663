#pragma once
// Web pages in the user's browser: which addresses may be handed on at all, and handing one to
// the desktop's opener ("xdg-open") as a single argument, with no shell in between.

#include <string>

namespace platform {

// True for an absolute http:// or https:// address (scheme in any case) without blanks or
// control characters: nothing that could name a local program or file, or read as an option.
[[nodiscard]] bool is_web_address(const std::string& url);

// Starts the desktop's opener on the address and returns without waiting for it (the child is
// reaped in the background). False when the address is refused or the opener cannot start.
[[nodiscard]] bool spawn_url_opener(const std::string& url);

}  // namespace platform
