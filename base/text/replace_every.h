#pragma once
// Small text edits: replacing every occurrence of a text, escaping "<" and ">".

#include <string>
#include <string_view>

namespace kovra {

// Replaces every occurrence of `target` in `text` by `replacement`, left to right; the search
// goes on after each replacement, so it ends even when the replacement contains the target.
// An empty target changes nothing.
void replace_every(std::string_view replacement, std::string_view target, std::string& text);
// A copy with "<" as "&lt;" and ">" as "&gt;".
[[nodiscard]] std::string escape_angle_brackets(std::string_view text);

}  // namespace kovra
