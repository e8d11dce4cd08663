#include "corvel/tools/skin_demo_scene.h"

#include "corvel/controls/animation_spot.h"
#include "corvel/controls/edit_box.h"
#include "corvel/controls/image_check_button.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/list_box.h"
#include "corvel/controls/slidebar.h"
#include "corvel/controls/static_controls.h"
#include "corvel/controls/text_spot_prop.h"
#include "corvel/events/input.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/resources/memory_resource_host.h"

#include "base/properties/property_manager_registry.h"

#include <filesystem>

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
        m_flame_image->SetCelColumns(skin.int_value(flame, "cols", 1));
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

namespace {

// Every skinned control once, in the states a player meets them: a button as it is, one under
// the cursor and one disabled, a checked check box, an edit box with a name, a slider at 60 %
// and a list of players too long for its box, one row too wide and one selected.
class ControlsScreen {
public:
    explicit ControlsScreen(const std::string& path)
        : m_root(path),
          m_ok(&m_root, path + "/ok"),
          m_hovered(&m_root, path + "/hovered"),
          m_off(&m_root, path + "/off"),
          m_music(&m_root, path + "/music"),
          m_name(m_root.widget(), path + "/name"),
          m_volume(m_root.widget(), path + "/volume"),
          m_players(m_root.widget(), path + "/players")
    {
        Input input;
        const math::Point2i corner = m_hovered.global_position();
        const math::Dimensions2i size = m_hovered.dimensions();
        input.set_position({corner.x() + size.width() / 2, corner.y() + size.height() / 2});
        (void)m_hovered.handle(PositionEvent(&input, {}));
        m_off.disable();
        m_music.set_checked(true);
        m_name.set_text(u"Ann");
        m_volume.set_percent(60);
        for (const char16_t* player : {u"Ann", u"Bob", u"A player whose name is far too long for the list", u"Dora",
                                       u"Eve", u"Finn", u"Greta", u"Hugo", u"Ida", u"Jon"})
            m_players.add_row(player);
        m_players.set_selection(1);
    }

    Control& root() { return m_root; }

private:
    Control m_root;
    ImageTextPushButton m_ok;
    ImageTextPushButton m_hovered;
    ImageTextPushButton m_off;
    ImageCheckButton m_music;
    EditBox m_name;
    Slidebar m_volume;
    ListBox m_players;
};

// Runs with another current folder; the previous folder comes back afterwards.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

// The screen's root and everything on it over the common skin's screen colour.
std::unique_ptr<Tulo::MemoryImage> draw_screen(Control& root, const std::string& path, std::string& error)
{
    const math::Dimensions2i size = root.dimensions();
    if (size.width() <= 0 || size.height() <= 0) {
        error = "the skin gives the screen \"" + path + "\" no size";
        return nullptr;
    }
    auto picture = std::make_unique<Tulo::MemoryImage>(nullptr);
    picture->SetSize(size.width(), size.height());
    Tulo::Graphics g(picture.get());
    g.SetColor(Skin::second_instance()->color("common/screen"));
    g.FillRect(0, 0, size.width(), size.height());
    root.draw_at(&g, 0, 0);
    return picture;
}

}  // namespace

std::unique_ptr<Tulo::MemoryImage> draw_skin_demo(const SkinDemoOptions& options, std::string& error)
{
    const auto skins = SkinStartup::open(options.data_folder, options.language, error);
    if (!skins)
        return nullptr;
    if (!options.controls) {
        SkinDemoScreen screen(options.screen);
        screen.advance(options.time);
        return draw_screen(screen.root(), options.screen, error);
    }
    // The main skin again, reading the data's resource manifests into resources.
    Tulo::MemoryResourceHost host;
    ResourceManager resources(&host);
    Skin::create_instance(&resources);
    try {
        // The manifest names its pictures and fonts from the data folder's parent, the current one.
        Skin::instance()->load_resources("Controls");
    } catch (const std::exception& e) {
        error = std::string("the controls' resources do not load: ") + e.what();
        Skin::destroy_instance();
        return nullptr;
    }
    const std::string path = options.screen == SkinDemoOptions().screen ? "menu/controls_screen" : options.screen;
    std::unique_ptr<Tulo::MemoryImage> picture;
    {
        ControlsScreen screen(path);
        picture = draw_screen(screen.root(), path, error);
    }
    Skin::destroy_instance();  // before the resources it holds go
    return picture;
}

}  // namespace kovra::corvel
