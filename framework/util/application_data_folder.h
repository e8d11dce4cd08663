#pragma once
// The application data folder set at start-up, kept for the run. Set from the main thread
// during start-up; read anywhere afterwards.

#include <string>

namespace Tulo {

// A copy of the folder; empty until set.
[[nodiscard]] std::string ApplicationDataFolder();
// Stores the folder with "\" appended unless it is empty or already ends with a separator.
void SetApplicationDataFolder(const std::string& folder);

}  // namespace Tulo
