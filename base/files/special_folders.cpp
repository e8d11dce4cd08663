/*
 * Maps the one supported number to the user's data home and any other to an empty string.
 */
#include "base/files/special_folders.h"

#include "platform/user_folders.h"

namespace kovra {

std::string special_folder_path(int csidl)
{
    return csidl == kCsidlAppData ? platform::user_data_home() : std::string();
}

std::string application_data_folder()
{
    return special_folder_path(kCsidlAppData);
}

}  // namespace kovra
