/*
 * Draws two pictures from the demo data by setting up the process-wide skins, image loader and 3D
 * setting, running a figure through a fixed number of time steps, and painting it over a generated
 * background. Both drawing functions hold a FieldSceneSetup as their first local, so the shared
 * state is in place before any figure is built and is undone after the figures are gone. A fixed
 * random seed and fixed steps take the place of real time. Null is returned when the figure or the
 * font did not load.
 */
#include "gui/tools/field_demo_scene.h"

#include "base/config/config_store.h"
#include "base/properties/corvel_property_manager.h"
#include "base/properties/property_manager_registry.h"
#include "corvel/controls/static_controls.h"
#include "corvel/controls/tooltip.h"
#include "corvel/skins/skin.h"
#include "framework/fonts/image_font.h"
#include "framework/fonts/memory_font_host.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/fouls/ghost.h"
#include "gui/fouls/ghost_renderer.h"
#include "gui/lib/image_cache.h"
#include "gui/lib/place_tooltip.h"
#include "gui/view/desktop_context.h"
#include "gui/view/fairy_renderer.h"
#include "gui/view/obj_visuals_cache.h"
#include "platform/random.h"

#include <algorithm>

namespace kovra::game::gui::demo {

namespace {

// The skins of the demo data and the image loader over the built pictures, for one drawing.
class FieldSceneSetup {
public:
    // Order matters: the property managers are registered first, then the language and paths are
    // set, and only then are the two skin instances created from them.
    explicit FieldSceneSetup(const FieldSceneData& data)
    {
        corvel::set_property_managers(&m_registry);
        m_registry.add(corvel::common_property_manager_id, "");
        m_registry.add(corvel::lang_property_manager_id, "");
        corvel::Skin::set_language("en");
        corvel::Skin::set_data_folder(data.built_data.string());
        corvel::Skin::set_skin_path((data.source_data / "skin_en.xml").string());
        corvel::Skin::set_texts_path((data.source_data / "en.xml").string());
        corvel::Skin::set_resources_path(std::string());
        corvel::Skin::set_common_skin_path((data.source_data / "common_skin.xml").string());
        corvel::Skin::create_instance(nullptr);
        corvel::Skin::create_second_instance(nullptr);
        // "data/gui/images/x" is "<built data>/gui/images/x" whatever the letter case.
        lib::set_image_loader([built = data.built_data](std::string path) {
            // Backslashes are turned first so that the prefix test below sees one form:
            // "data\gui\images\a" becomes "data/gui/images/a", then "gui/images/a" under the built
            // folder. A path without the prefix is joined to that folder as it is.
            std::replace(path.begin(), path.end(), '\\', '/');
            const std::string relative = path.rfind("data/", 0) == 0 ? path.substr(5) : path;
            return lib::load_image_file((built / relative).string());
        });
        // The wave and the fades are drawn where the display draws in 3D.
        m_acceleration_3d = corvel::user_config().get(acceleration_3d_key, false);
        // The old value was read just above, with false standing for an unset one, so that the
        // destructor can put it back.
        corvel::user_config().set(acceleration_3d_key, true);
        (void)corvel::user_config().load_values();
    }
    // Undoes the constructor's global changes. The body runs before m_registry is destroyed, so
    // the global pointer to the registry is cleared while the registry still exists.
    ~FieldSceneSetup()
    {
        corvel::user_config().set(acceleration_3d_key, m_acceleration_3d);
        (void)corvel::user_config().load_values();
        lib::set_image_loader({});
        corvel::Skin::destroy_instance();
        corvel::Skin::destroy_second_instance();
        corvel::set_property_managers(nullptr);
    }
    // A copy would run the destructor's teardown a second time on the same global state, so
    // copying is ruled out.
    FieldSceneSetup(const FieldSceneSetup&) = delete;
    FieldSceneSetup& operator=(const FieldSceneSetup&) = delete;

private:
    static constexpr const char* acceleration_3d_key = "screen/@acceleration_3d";
    corvel::PropertyManagerRegistry m_registry;
    bool m_acceleration_3d = false;
};

// A desktop of the scene's size without a game: the figures keep their own clock.
class SceneDesktop final : public DesktopContext {
public:
    // Callers get null here, so figures shown on this desktop must cope without a game.
    logic::Game* game() const override { return nullptr; }
    void add_renderer(const std::shared_ptr<BasicGameRenderer>&) override {}
    std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj&) const override { return nullptr; }
    ObjVisualsCache& obj_visuals_cache() override { return m_cache; }
    math::Point2<int> mouse_position() const override { return {}; }
    math::Rect2<int> field_rect() const override { return {0, 0, field_scene_width, field_scene_height}; }

private:
    ObjVisualsCache m_cache;
};

// Builds the background afresh on each call, so the scratch picture and the returned one never
// share pixels.
std::shared_ptr<Tulo::MemoryImage> night_field()
{
    auto scene = std::make_shared<Tulo::MemoryImage>(nullptr);
    scene->SetSize(field_scene_width, field_scene_height);
    std::uint32_t* bits = scene->GetBits();
    for (int y = 0; y < field_scene_height; ++y)
        for (int x = 0; x < field_scene_width; ++x) {
            // A 40-pixel checkerboard that gets lighter downwards. At (40, 0) the shade is 24 + 0
            // + 10 = 34, giving red 17, green 34, blue 54. The largest shade is 24 + 29 + 10 = 63,
            // so no channel spills into its neighbour.
            const auto shade = static_cast<std::uint32_t>(24 + y / 12 + ((x / 40 + y / 40) % 2) * 10);
            bits[y * field_scene_width + x] = 0xFF000000u | (shade / 2) << 16 | shade << 8 | (shade + 20);
        }
    scene->MarkBitsChanged();
    return scene;
}

}  // namespace

FieldSceneData default_field_scene_data()
{
    return {KOVRA_SOURCE_DATA_DIR, KOVRA_BUILT_DATA_DIR};
}

// The seed is set before the ghost is built, so random values drawn from the platform generator
// repeat from run to run. The desktop is declared before the ghost and the renderer, which hold
// its address, and so outlives them.
std::shared_ptr<Tulo::MemoryImage> draw_ghost_wave_demo(const FieldSceneData& data)
{
    const FieldSceneSetup setup(data);
    SceneDesktop desktop;
    platform::srand(35);
    auto ghost = std::make_shared<Ghost>(&desktop, 1.0f);
    GhostRenderer renderer(&desktop, ghost);
    if (!ghost->image())
        return nullptr;
    auto scene = night_field();
    Tulo::Graphics g(scene.get());
    // The wave's phase and the life bar's slide after a second and a half; one hit taken.
    ghost->set_position({field_scene_width / 2.0f, field_scene_height / 2.0f - 20.0f});
    // Drawing moves the life bar on, so the intermediate draws go to a throwaway picture and leave
    // no trace in the result.
    auto scratch_image = night_field();
    Tulo::Graphics scratch(scratch_image.get());
    // 150 steps of 0.01 make 1.5 seconds. The click comes after 101 ghost updates, at (240, 160),
    // the very point where the ghost is held. The scratch is drawn at steps 0, 10 and so on to
    // 140, fifteen times, before the final draw.
    for (int i = 0; i < 150; ++i) {
        renderer.update(0.0f);  // the ghost holds still: only the wave and the bar move
        ghost->update(0.01f);
        // Put back after every update, since the update may have moved the ghost away from the
        // point that is clicked and drawn.
        ghost->set_position({field_scene_width / 2.0f, field_scene_height / 2.0f - 20.0f});
        if (i == 100)
            renderer.on_click({field_scene_width / 2, field_scene_height / 2 - 20});
        if (i % 10 == 0)
            renderer.draw(&scratch);  // each draw slides the bar a step
    }
    renderer.draw(&g);
    return scene;
}

std::shared_ptr<Tulo::MemoryImage> draw_fairy_tooltip_demo(const FieldSceneData& data)
{
    const FieldSceneSetup setup(data);
    Tulo::MemoryFontHost host;
    Tulo::ImageFont font(&host, (data.built_data / "fonts" / "small.txt").string());
    if (!font.fontData->loaded)
        return nullptr;
    SceneDesktop desktop;
    platform::srand(35);
    // The fairy comes in at the border of the configured screen: the demo's field is that screen.
    corvel::ConfigStore& store = corvel::application_config();
    // The configured size is replaced just while the fairy is constructed and restored straight
    // after, before the early return below, so no path leaves the demo's size in the store.
    const int screen_lx = store.get("screen/@lx", 1024), screen_ly = store.get("screen/@ly", 768);
    store.set("screen/@lx", field_scene_width);
    store.set("screen/@ly", field_scene_height);
    FairyRenderer fairy(&desktop);
    store.set("screen/@lx", screen_lx);
    store.set("screen/@ly", screen_ly);
    if (fairy.is_finished())
        return nullptr;
    // In from the edge and a little way over the field.
    for (int i = 0; i < 400; ++i)
        fairy.update(0.01f);
    auto scene = night_field();
    Tulo::Graphics g(scene.get());
    fairy.draw(&g);

    // The position is read after the 400 steps, four seconds in all, so the tooltip is placed
    // beside the fairy as drawn.
    const math::Vector2<float> at = *fairy.position();
    auto tooltip = corvel::make_text_tooltip("menu/screens_demo/tooltip", u"Catch the fairy: a quarter of a hint!");
    // Font and wrap width are set before placement, and the position and size are read after it,
    // so that the box fits the wrapped text. The tooltip is declared after the font and is
    // therefore destroyed before it.
    tooltip->text().set_font(&font);
    tooltip->text().set_color(Tulo::Color(250, 240, 210));
    tooltip->set_wrap_width(160);
    lib::place_tooltip(*tooltip, static_cast<int>(at.x()), static_cast<int>(at.y()) - 24, 20,
                       {0, 0, field_scene_width, field_scene_height});
    const math::Point2i p = tooltip->position();
    const math::Dimensions2i size = tooltip->dimensions();
    // Painted from back to front: a translucent fill, its border, then the text on top.
    g.SetColor(Tulo::Color(16, 20, 36, 200));
    g.FillRect(p.x(), p.y(), size.width(), size.height());
    g.SetColor(Tulo::Color(200, 180, 120));
    g.DrawRect(p.x(), p.y(), size.width(), size.height());
    tooltip->draw_at(&g, p.x(), p.y());
    return scene;
}

}  // namespace kovra::game::gui::demo
