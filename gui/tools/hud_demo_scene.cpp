#include "gui/tools/hud_demo_scene.h"

#include "gui/tools/headless_screen.h"
#include "gui/tools/level_scene.h"

#include "base/config/config_store.h"
#include "base/exception.h"
#include "core/campaign/campaign_progress_data.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/resources/memory_resource_host.h"
#include "framework/surface/dd_image.h"
#include "gui/interface/bonus_task_interface.h"
#include "gui/interface/interface.h"
#include "gui/interface/interface_desktop.h"
#include "gui/interface/task_list_interface.h"
#include "logic/game/game.h"

#include <system_error>
#include <vector>

namespace kovra::game::gui::demo {

namespace {

// One line of text in a font, as the bonus panel's items need it.
class HudLineText final : public lib::LaidOutText {
public:
    HudLineText(std::u16string text, const lib::TextLook& look) : m_text(std::move(text)), m_look(look) {}
    math::Dimensions2<int> extent() const override
    {
        return m_look.font ? math::Dimensions2<int>{m_look.font->TextWidth(m_text), m_look.font->GetHeight()}
                           : math::Dimensions2<int>{};
    }
    int lines_count() const override { return 1; }
    std::u16string line_text(int i) const override { return i == 0 ? m_text : std::u16string(); }
    math::Point2<int> line_offset(int) const override { return {}; }
    void draw(Tulo::Graphics& g) const override
    {
        if (!m_look.font)
            return;
        g.SetFont(m_look.font);
        g.SetColor(m_look.color);
        g.DrawString(m_text, 0, m_look.font->GetAscent());
    }

private:
    std::u16string m_text;
    lib::TextLook m_look;
};

// The player's score for the band.
class HudScore final : public logic::CampaignProgressData {
public:
    const std::vector<logic::ProgressItem>& items(std::uint32_t) const override { return m_items; }
    void add_item(std::uint32_t, logic::PooledName) override {}
    bool remove_item(std::uint32_t, logic::PooledName) override { return false; }
    std::uint32_t counter(std::uint32_t) const override { return 0; }
    std::uint32_t add_counter(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t reduce_counter(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t fouls_left(std::uint32_t) const override { return 3; }
    std::uint32_t add_fouls_left(std::uint32_t, std::uint32_t) override { return 3; }
    std::uint32_t reduce_fouls_left(std::uint32_t, std::uint32_t) override { return 3; }
    std::int32_t score(std::uint32_t) const override { return 1250; }
    void inc_score(std::int32_t, std::uint32_t) override {}
    void dec_score(std::int32_t, std::uint32_t) override {}

private:
    std::vector<logic::ProgressItem> m_items;
};

// The level scene as the interface's desktop.
class HudDesktop final : public InterfaceDesktop {
public:
    explicit HudDesktop(LevelScene& scene) : m_scene(scene) {}
    logic::Game* game() const override { return m_scene.game(); }
    void add_renderer(const std::shared_ptr<BasicGameRenderer>& r) override { m_scene.add_renderer(r); }
    std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj& o) const override
    {
        return m_scene.renderer_obj(o);
    }
    ObjVisualsCache& obj_visuals_cache() override { return m_scene.obj_visuals_cache(); }
    math::Point2<int> mouse_position() const override { return {}; }
    logic::CampaignProgressData* campaign_progress() override { return &m_score; }
    float total_play_time() const override { return 4325.0f; }  // 1:12:05
    lib::TextLayouter text_layouter() const override
    {
        return [](const std::u16string& text, const lib::TextLook& look) {
            return std::make_shared<HudLineText>(text, look);
        };
    }

private:
    LevelScene& m_scene;
    HudScore m_score;
};

// The interface and its bonus panel over the picture of the scene's level.
void draw_hud(LevelScene& scene, Tulo::MemoryImage& picture)
{
    HudDesktop desktop(scene);
    Interface hud(&desktop);
    // The panels as the desktop would run them for a second: the task list has filled its grid.
    for (int frame = 0; frame < 20; ++frame) {
        hud.task_list_interface()->update(0.05f);
        hud.bonus_task()->update(0.05f);
    }
    Tulo::Graphics g(&picture);
    hud.draw(g, 0.1f);
    hud.bonus_task()->draw(&g);
    hud.task_list_interface()->draw(&g);
    // The buttons stand relative to the band, as the interface's capture draws them.
    const math::Rect2<int> band = hud.background_rect();
    for (const int i : {Interface::menu_button, Interface::campaign_button, Interface::restart_button,
                        Interface::tip_button_index}) {
        corvel::ImageTextPushButton* button = hud.button(i);
        button->draw_at(&g, band.left() + button->position().x(), band.top() + button->position().y());
    }
}

}  // namespace

std::shared_ptr<Tulo::MemoryImage> draw_hud_demo(const std::string& play_mode)
{
    auto picture = std::make_shared<Tulo::MemoryImage>(nullptr);
    picture->SetSize(HeadlessScreen::width, HeadlessScreen::height);
    {
        HeadlessScreen screen(true);
        LevelSceneOptions options = default_level_scene_options();
        options.acceleration_3d = false;
        options.play_mode = play_mode;
        // The hut's differences are played on its own level: the scene at half size, twice.
        if (play_mode == "search_differences")
            options.level = "forest_differences";
        LevelScene scene(options, screen.display());
        scene.build_caches();
        Tulo::Graphics level(&screen.frame());
        for (int frame = 0; frame < 30; ++frame) {
            scene.update(1.0f / 60.0f);
            draw_level_frame(scene, level);
        }
        const std::vector<std::uint32_t> pixels = screen.pixels();
        std::copy(pixels.begin(), pixels.end(), picture->GetBits());
        for (int i = 0; i < picture->GetWidth() * picture->GetHeight(); ++i)
            picture->GetBits()[i] |= 0xFF000000u;  // the frame's alpha is the display's business
        picture->MarkBitsChanged();

        std::string error;
        const auto skins = corvel::SkinStartup::open(options.built_data.string(), "", error);
        if (!skins)
            throw Exception(("the skins do not start: " + error).c_str());
        // Both skins again, over the data's resource manifests: the fonts and the buttons' pictures.
        Tulo::MemoryResourceHost host;
        corvel::ResourceManager resources(&host);
        corvel::Skin::create_instance(&resources);
        corvel::Skin::create_second_instance(&resources);
        // The manifest names them from the data folder's parent, where the start-up went.
        for (const char* group : {"Controls", "GameInterface", "TaskList"})
            corvel::Skin::instance()->load_resources(group);
        draw_hud(scene, *picture);
        corvel::Skin::destroy_second_instance();  // before the resources they hold go
        corvel::Skin::destroy_instance();
    }
    return picture;
}

}  // namespace kovra::game::gui::demo
