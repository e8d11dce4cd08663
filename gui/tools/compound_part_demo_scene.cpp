/*
 * Composes one picture from two small generated ones. They are written as PNG files, the setting
 * for the objects' picture folder is pointed at them, and object renderers for the clock and its
 * hand are prepared against a scratch image. The clock and then the flight are drawn over a plain
 * background. The setting is shared by the whole process, so its earlier value is put back before
 * the function returns. The desktop class ties the steps together by mapping each object to its
 * renderer.
 */
#include "gui/tools/compound_part_demo_scene.h"

#include "base/config/config_store.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/raster/rasterizer_table.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/set_compound_part_renderer.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/objects/compound_obj.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/presentation_data.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace kovra::game::gui::demo {

namespace {

// The least a renderer needs from a desktop: a lookup by object and a visuals cache. There is no
// game behind it, and add_renderer drops what it is given, so the map is filled by hand.
class CompoundDemoDesktop final : public DesktopContext {
public:
    logic::Game* game() const override { return nullptr; }
    void add_renderer(const std::shared_ptr<BasicGameRenderer>&) override {}
    std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj& obj) const override
    {
        const auto found = renderers.find(&obj);
        return found != renderers.end() ? found->second.lock() : nullptr;
    }
    ObjVisualsCache& obj_visuals_cache() override { return m_cache; }
    math::Point2<int> mouse_position() const override { return {}; }

    // Keyed by object address and holding weak pointers, so the map keeps no renderer alive.
    // Whoever makes a renderer must hold it, or the lookup gives null.
    std::map<const logic::MaterialObj*, std::weak_ptr<BasicGameRenderer>> renderers;

private:
    ObjVisualsCache m_cache;
};

// A 48 x 48 clock face: a cream disc with a dark rim and twelve marks.
std::vector<std::uint32_t> clock_face()
{
    // Pixels beyond radius 23 stay zero, which leaves the corners transparent.
    std::vector<std::uint32_t> pixels(48 * 48, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // 23.5 is the middle of the pixel range 0 to 47, so the disc comes out symmetric.
            const float dx = static_cast<float>(x) - 23.5f, dy = static_cast<float>(y) - 23.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            std::uint32_t& p = pixels[static_cast<std::size_t>(y * 48 + x)];
            if (r <= 20.0f)
                p = 0xFFF0E6C8u;
            else if (r <= 23.0f)
                p = 0xFF503020u;
            // Scales the angle so that a full turn is 12 units and each whole number is an hour
            // mark. At x = 41, y = 23 the offsets are 17.5 and -0.5, a is about -0.05, within 0.08
            // of 0, and the pixel is dark.
            const float a = std::atan2(dy, dx) * 6.0f / 3.14159265f;
            if (r > 15.0f && r <= 19.0f && std::fabs(a - std::round(a)) < 0.08f)
                p = 0xFF202020u;
        }
    return pixels;
}

// A 6 x 20 clock hand with a round end.
std::vector<std::uint32_t> clock_hand()
{
    std::vector<std::uint32_t> pixels(6 * 20, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 1; x < 5; ++x)
            pixels[static_cast<std::size_t>(y * 6 + x)] = y < 4 ? 0xFFC03030u : 0xFF303060u;
    return pixels;
}

std::shared_ptr<logic::PresentationData> compound_demo_data(const std::string& id, const std::string& file)
{
    auto d = std::make_shared<logic::PresentationData>();
    d->id = BasicStrDup<char>(id);
    d->file_name = file;
    d->num_rows = 1;
    d->junction_point = {0, 0};
    return d;
}

// The object is drawn once into g under the presentation's id, then its renderer is entered in the
// desktop's map. The caller must keep the result, since the map holds it only weakly.
std::shared_ptr<ObjRenderer> compound_demo_renderer(CompoundDemoDesktop& desktop, const std::shared_ptr<logic::MaterialObj>& obj,
                                           const std::shared_ptr<logic::PresentationData>& data,
                                           math::Point2<float> size, math::Point2<float> position,
                                           const obj_drawer::ObjDrawer::CompoundStats& stats, Tulo::Graphics& g)
{
    auto renderer = std::make_shared<ObjRenderer>(&desktop, obj);
    logic::PositionDrawingParams params;
    params.set_size(size, {0, 0});
    renderer->drawer().add_presentation(obj_drawer::ObjDrawer::create_presentation_cache(data, params, stats));
    renderer->drawer().draw(g, data->id, position, params, stats, false);
    desktop.renderers[obj.get()] = renderer;
    return renderer;
}

}  // namespace

std::shared_ptr<Tulo::MemoryImage> draw_compound_part_demo()
{
    Tulo::InitRasterizerTable();
    std::error_code ignored;
    // A folder of this drawing's own: two programs drawing it at once must not share one.
    std::string name = (std::filesystem::temp_directory_path(ignored) / "kovra_compound_part_demo-XXXXXX").string();
    // mkdtemp replaces the X's inside name itself, so the path is taken from name after the call.
    // On failure the folder stays empty, which the removal at the end checks.
    const std::filesystem::path folder = ::mkdtemp(name.data()) ? std::filesystem::path(name) : std::filesystem::path();
    const std::vector<std::uint32_t> face = clock_face(), hand = clock_hand();
    (void)Tulo::SavePng((folder / "clock.png").string(), face.data(), 48, 48);
    (void)Tulo::SavePng((folder / "hand.png").string(), hand.data(), 6, 20);
    corvel::ConfigStore& config = corvel::application_config();
    const std::string key = "data/@objects_images_folder";
    // Read before the key is overwritten, so that the setting can be restored.
    const std::string previous = config.get(key, std::string());
    config.set(key, folder.string());
    (void)config.load_values();

    auto scene = std::make_shared<Tulo::MemoryImage>(nullptr);
    scene->SetSize(compound_scene_width, compound_scene_height);
    std::uint32_t* bits = scene->GetBits();
    // Adds a faint diagonal gradient to the lowest colour byte. The largest step is (255 + 127) /
    // 16 = 23, and 0x20 + 23 = 0x37, so nothing carries into the next byte.
    for (int y = 0; y < compound_scene_height; ++y)
        for (int x = 0; x < compound_scene_width; ++x)
            bits[y * compound_scene_width + x] = 0xFF183020u + static_cast<std::uint32_t>((x + y) / 16);
    scene->MarkBitsChanged();

    {
        // Declared first in the block so that it is destroyed last, after the renderers and the
        // flight that were given its address. The block ends before the setting is restored and
        // the pictures are deleted.
        CompoundDemoDesktop desktop;
        Tulo::MemoryImage scratch(nullptr);
        scratch.SetSize(compound_scene_width, compound_scene_height);
        // The preparing draws go to a scratch image, so they leave no trace in the scene.
        Tulo::Graphics prepare(&scratch);
        auto compound = std::make_shared<logic::CompoundObj>();
        auto part = std::make_shared<logic::StaticObj>();
        auto clock = compound_demo_data("p_clock", "clock.png");
        clock->out_type = logic::out_compound;
        // The x offset is (48 - 6) / 2 = 21, which centres the hand across the face.
        clock->compound_out_data.parts = {{"hand.png", {21, 4}}};
        auto compound_renderer = compound_demo_renderer(desktop, compound, clock, {48, 48}, {176, 40}, {true}, prepare);
        // Held in a variable although nothing reads it: without this owner the desktop would find
        // no renderer for the part.
        const auto part_renderer = compound_demo_renderer(desktop, part, compound_demo_data("p_hand", "hand.png"), {6, 20}, {24, 90}, {}, prepare);

        (void)part_renderer;
        // Built only after both renderers are in the desktop's map.
        SetCompoundPartRenderer flight(&desktop, logic::GameActionData_SetCompoundPart(compound, part, 0, false));
        // A single fixed step instead of a clock, so the time reached does not depend on the
        // machine's speed.
        flight.update(1.0f);
        Tulo::Graphics g(scene.get());
        // Drawn before the flight so that the moving hand lies on top. Size and position repeat
        // those used in preparing.
        compound_renderer->drawer().draw(g, clock->id, {176, 40}, [] {
            logic::PositionDrawingParams params;
            params.set_size({48, 48}, {0, 0});
            return params;
        }(), {true}, false);
        flight.draw(&g);
    }
    config.set(key, previous);
    (void)config.load_values();
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
    return scene;
}

}  // namespace kovra::game::gui::demo
