#pragma once
// The main skin's language texts as the mini-games read them: a missing text is its own path
// (also when no skin exists, as for a game run by a tool without one).

#include <string>

namespace kovra::minigames {

[[nodiscard]] std::u16string language_text(const std::string& key);
[[nodiscard]] bool language_text_exists(const std::string& key);

}  // namespace kovra::minigames
