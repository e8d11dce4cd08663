#include "gui/view/obj_visuals_cache.h"

#include "gui/view/obj_drawer_support.h"

#include <algorithm>
#include <filesystem>

namespace kovra::game::gui {

std::shared_ptr<Tulo::Image> ObjVisualsCache::image(const std::string& file_name)
{
    const std::lock_guard lock(m_mutex);
    return lib::get_image(m_images, file_name);
}

std::shared_ptr<corvel::a3d::Animation> ObjVisualsCache::a3d_animation(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_animations.find(path);
    if (found != m_animations.end())
        return found->second;
    auto animation = load_obj_animation(path);
    m_animations.emplace(path, animation);
    return animation;
}

std::shared_ptr<Tulo::Image> ObjVisualsCache::shadow_image(const std::string& shadow_file_name)
{
    // A name may lead out of "shadows" ("../level/lamp_shadow": the level editor's import names
    // the shadows it makes so). The step back is taken on the text, as the game's data expects
    // of a path, so the picture is found whether or not a "shadows" folder exists.
    if (shadow_file_name.find("..") == std::string::npos)
        return image(objects_images_folder() + "/shadows/" + shadow_file_name);
    std::string path = objects_images_folder() + "/shadows/" + shadow_file_name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return image(std::filesystem::path(path).lexically_normal().generic_string());
}

}  // namespace kovra::game::gui
