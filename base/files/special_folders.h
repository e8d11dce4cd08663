#pragma once
// The user's special folders. Only the application-data folder exists here: the XDG data
// home (see platform/user_folders.h; KOVRA_DATA_HOME moves it for tests).

#include <string>

namespace kovra {

constexpr int kCsidlAppData = 26;  // the user's application-data folder

// The folder's path (not created, no trailing separator); empty for an unknown folder or
// when the user has no home.
[[nodiscard]] std::string special_folder_path(int csidl);
[[nodiscard]] std::string application_data_folder();

}  // namespace kovra
