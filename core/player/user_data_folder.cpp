/*
 * Joins the application-data folder and the publisher's folder into one path that ends with a
 * separator, then creates it; when either part is empty it answers an empty text instead.
 */
#include "core/player/user_data_folder.h"

#include "base/files/directories.h"
#include "base/files/special_folders.h"

namespace kovra::game::core {

std::string user_data_folder(const std::string& publisher_folder)
{
    const std::string home = application_data_folder();
    if (home.empty() || publisher_folder.empty())
        return std::string();
    std::string folder = home + "/" + publisher_folder;
    if (folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    create_directories(folder);  // the file part after the last separator is empty
    return folder;
}

}  // namespace kovra::game::core
