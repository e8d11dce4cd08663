// The skin's resources by id, held by the resource manager, and its resource groups.

#include "corvel/skins/skin.h"

#include "base/report.h"

#include <string>

namespace kovra::corvel {

// FIXME: the resource manager's images, fonts and groups are not reachable yet; every id is
// answered as missing until the framework's resource manager exists.
void Skin::read_manifests() {}

Tulo::Image* Skin::try_image(const std::string& id) { return nullptr; }

Tulo::Image* Skin::image(const std::string& id)
{
    const std::string message = "Image resource not found: " + id;
    throw_runtime_error(KOVRA_HERE, message.c_str());
}

Tulo::Font* Skin::try_font(const std::string& id) { return nullptr; }

Tulo::Font* Skin::font(const std::string& id)
{
    const std::string message = "Font resource not found: " + id;
    throw_runtime_error(KOVRA_HERE, message.c_str());
}

Tulo::Font* Skin::font_at(const std::string& path)
{
    const std::string id = look_or_file_text(path, "id", "");
    return id.empty() ? nullptr : font(id);
}

void Skin::load_resources(const std::string& group) {}
void Skin::unload_resources(const std::string& group) {}

}  // namespace kovra::corvel
