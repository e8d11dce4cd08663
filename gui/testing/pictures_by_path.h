#pragma once
// Pictures a test hands to the game's image loading by exact path, instead of files: while it
// lives, get_image finds only these (anything else loads as missing).

#include "gui/lib/image_cache.h"
#include "framework/framework_fwd.h"

#include <map>
#include <memory>
#include <string>

namespace kovra::testing {

class PicturesByPath {
public:
    PicturesByPath()
    {
        kovra::game::lib::set_image_loader([this](const std::string& path) -> std::shared_ptr<Tulo::Image> {
            const auto found = pictures.find(path);
            return found == pictures.end() ? nullptr : found->second;
        });
    }
    ~PicturesByPath() { kovra::game::lib::set_image_loader({}); }
    PicturesByPath(const PicturesByPath&) = delete;
    PicturesByPath& operator=(const PicturesByPath&) = delete;

    std::map<std::string, std::shared_ptr<Tulo::Image>> pictures;
};

}  // namespace kovra::testing
