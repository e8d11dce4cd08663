/*
 * Forwards questions about sections and attributes to the skin, and answers picture sizes from
 * images held in the object's own cache.
 */
#include "gui/interface/skin_queries_of.h"

#include "corvel/skins/skin.h"
#include "framework/image/image.h"

namespace kovra::game::gui {

std::optional<math::Dimensions2i> SkinQueriesOf::image_size(const std::string& path)
{
    // The cache lookup and any load it causes run under the lock, since callers share m_images.
    const std::lock_guard lock(m_mutex);
    const std::shared_ptr<Tulo::Image> image = lib::get_image(m_images, path);
    if (!image)
        return std::nullopt;
    return math::Dimensions2i{image->GetWidth(), image->GetHeight()};
}

bool SkinQueriesOf::exists(const std::string& path) { return m_skin.exists(path); }

std::optional<float> SkinQueriesOf::float_value(const std::string& section, const std::string& attribute)
{
    // Asked first so that a missing attribute gives nullopt, not the 0.0 default below.
    if (!m_skin.attribute_exist(section, attribute))
        return std::nullopt;
    return m_skin.float_value(section, attribute, 0.0f);
}

}  // namespace kovra::game::gui
