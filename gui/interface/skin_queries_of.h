#pragma once
// The main skin and the game's image loading seen as the questions the game rules ask of the
// look (a person's picture size, whether a text exists, a number of a section).

#include "gui/lib/image_cache.h"
#include "logic/settings/skin_queries.h"
#include "corvel/corvel_fwd.h"

#include <mutex>

namespace kovra::game::gui {

class SkinQueriesOf final : public logic::SkinQueries {
public:
    // The skin is not owned and outlives this face.
    explicit SkinQueriesOf(corvel::Skin& skin) : m_skin(skin) {}

    // The size of the picture at the data path (loaded once through the game's image loading).
    std::optional<math::Dimensions2i> image_size(const std::string& path) override;
    bool exists(const std::string& path) override;
    std::optional<float> float_value(const std::string& section, const std::string& attribute) override;

private:
    corvel::Skin& m_skin;
    std::mutex m_mutex;
    lib::ImageCache m_images;
};

}  // namespace kovra::game::gui
