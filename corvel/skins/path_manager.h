#pragma once
// The shell's folders: the program's folder, the user's application-data folder and the
// product folder inside it (where the user's configuration and saves live), and the mapping of
// a data file to its copy in the language's folder ("data/images/a.png" -> "data/ru/images/a.png").

#include <string>

namespace kovra::corvel {

class PathManager {
public:
    // Stores the product folder's name and computes the paths again (creating the product
    // folder), so a name set after a first use still takes effect.
    static void set_product_folder(const std::string& name);
    // The product path + relative (the program's folder + relative while no product folder is set).
    [[nodiscard]] static std::string product_file(const std::string& relative);
    // "data/" + the skin's language + the rest of the path after its "data" folder, all in
    // lower case; a "data" inside the program's own folder name is passed over. A path without
    // "data" comes back unchanged.
    [[nodiscard]] static std::string resource_local_path(const std::string& path);
    // The program's folder with its trailing separator.
    [[nodiscard]] static const std::string& process_path();
};

}  // namespace kovra::corvel
