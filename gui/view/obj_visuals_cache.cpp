#include "gui/view/obj_visuals_cache.h"

#include "gui/view/obj_drawer_support.h"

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
    return image(objects_images_folder() + "/shadows/" + shadow_file_name);
}

}  // namespace kovra::game::gui
