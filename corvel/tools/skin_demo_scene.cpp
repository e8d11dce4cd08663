#include "corvel/tools/skin_demo_scene.h"

#include "corvel/controls/animation_spot.h"
#include "corvel/controls/static_controls.h"
#include "corvel/look/text_spot_prop.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/properties/property_manager_registry.h"

namespace kovra::corvel {

SkinDemoScreen::SkinDemoScreen(const std::string& path)
    : m_root(path),
      m_background(&m_root, path + "/background"),
      m_icon(&m_root, path + "/icon"),
      m_missing(&m_root, path + "/missing"),
      m_band(&m_root, path + "/band"),
      m_spots(&m_root, path),
      m_title(&m_spots, path + "/title", path + "/title", lang_property_manager_id),
      m_body(&m_spots, path + "/body", path + "/body", lang_property_manager_id)
{
    Skin& skin = *Skin::instance();
    m_band.set_color(skin.color(path + "/band"));
    m_band.set_rect(Tulo::Rect{0, 0, m_band.dimensions().width(), m_band.dimensions().height()});
    m_spots.set_position({0, 0});
    m_spots.set_dimensions(m_root.dimensions());

    // A picture file carries no cel grid: the skin says how many cels the sheet has.
    const std::string flame = path + "/flame";
    m_flame_image = skin.get_image(skin.image_path(flame));
    if (m_flame_image) {
        m_flame_image->mNumCols = skin.int_value(flame, "cols", 1);
        m_flame.set_animation(m_flame_image.get());
    }
    m_flame.set_position(skin.position(flame));
    m_flame.set_play_time(skin.float_value(flame, "play_time", 1.0f));
    m_flame.set_loop(skin.bool_value(flame, "loop"));
    m_flame.play();
    m_spots.spots = {m_title.text_spot(), m_body.text_spot(), &m_flame};
}

SkinDemoScreen::~SkinDemoScreen() = default;

void SkinDemoScreen::SpotLayer::draw(Tulo::Graphics* g)
{
    for (BasicSpot* spot : spots)
        spot->draw_if_visible(g);
}

std::unique_ptr<Tulo::MemoryImage> draw_skin_demo(const SkinDemoOptions& options, std::string& error)
{
    const auto skins = SkinStartup::open(options.data_folder, options.language, error);
    if (!skins)
        return nullptr;
    SkinDemoScreen screen(options.screen);
    screen.advance(options.time);
    const math::Dimensions2i size = screen.root().dimensions();
    if (size.width() <= 0 || size.height() <= 0) {
        error = "the skin gives the screen \"" + options.screen + "\" no size";
        return nullptr;
    }
    auto picture = std::make_unique<Tulo::MemoryImage>(nullptr);
    picture->SetSize(size.width(), size.height());
    Tulo::Graphics g(picture.get());
    g.SetColor(Skin::second_instance()->color("common/screen"));
    g.FillRect(0, 0, size.width(), size.height());
    screen.root().draw_at(&g, 0, 0);
    return picture;
}

}  // namespace kovra::corvel
