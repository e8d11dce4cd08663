#pragma once
// The per-user folder the player's files live in: the user's application-data folder (the
// XDG data home; KOVRA_DATA_HOME moves it for tests) followed by the publisher's folder.
// Callers append their file names ("saves/profiles.dat") directly.

#include <string>

namespace kovra::game::core {

// The folder with a trailing "/", created when missing; empty when the user has no data home
// or no publisher's folder is given.
[[nodiscard]] std::string user_data_folder(const std::string& publisher_folder);

}  // namespace kovra::game::core
