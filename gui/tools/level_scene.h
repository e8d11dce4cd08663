#pragma once
// A demo level on screen without the play screen: the level's game with an object renderer per
// level object, the images cache worker run and joined before play, the level lighting with the
// rain's darkenings, and the desktop's frame drawn through the renderer list. It is the desktop face the renderers see; scene_demo, the
// reference-image test and the frame benchmark draw through it.

#include "gui/view/desktop_context.h"
#include "gui/view/lighting.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/renderer_list.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kovra::game::gui::demo {

struct LevelSceneOptions {
    std::string level = "forest";                 // data/logic/levels/<level>
    std::filesystem::path source_data;            // the repository's data folder (level and object texts)
    std::filesystem::path built_data;             // the build's data folder (pictures, a3d animations)
    bool acceleration_3d = true;                  // the lighting's light map; false: its software veil
    bool lighting = true;                         // draw the level lighting
    std::uint32_t seed = 7;                       // the random generator's seed at the level's start
    std::string play_mode;                        // the play mode to prefer ("by_title", ...); empty: the level's
};

// The repository's and the build's data folders as this build knows them.
[[nodiscard]] LevelSceneOptions default_level_scene_options();

class LevelScene final : public DesktopContext, public LightingHost {
public:
    // Lays out a working folder (the level texts, its marking written from its text, the built
    // pictures), starts the level's game and makes its renderers; the lighting's images are drawn
    // on the display (null: memory images). Throws kovra::Exception naming what is missing when
    // the level cannot start.
    LevelScene(const LevelSceneOptions& options, Tulo::DDInterface* display);
    ~LevelScene() override;
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    // Builds every object renderer's caches on the worker thread and waits for it.
    void build_caches();
    // Advances the game by dt seconds of play time.
    void update(float dt);
    // The desktop's frame: the renderers (updated by the play time passed since the last frame),
    // the lighting hook between the two stages.
    void draw(Tulo::Graphics& g);

    [[nodiscard]] RendererList& renderers() { return m_renderers; }
    [[nodiscard]] const std::filesystem::path& folder() const;

    logic::Game* game() const override;
    void add_renderer(const std::shared_ptr<BasicGameRenderer>& renderer) override;
    std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj& obj) const override;
    ObjVisualsCache& obj_visuals_cache() override { return m_visuals; }
    math::Point2<int> mouse_position() const override { return {}; }
    Lighting* lighting() override;
    std::shared_ptr<PresentationRain> make_rain(const std::shared_ptr<Tulo::Image>& mask, math::Point2<float> position,
                                                const logic::PresentationData& data) override;
    void add_darkening(const std::weak_ptr<PresentationRain>& rain) override;

    math::Dimensions2i dimensions() const override { return {1024, 768}; }
    bool is_acceleration_3d() const override { return m_options.acceleration_3d; }
    Tulo::DDInterface* display() const override { return m_display; }
    lib::ImageCache& visuals_images() override { return m_visuals.images(); }
    corvel::Control* control() override { return nullptr; }
    std::optional<LightFrame> light_frame(const logic::MaterialObj& obj) const override;

private:
    struct Impl;
    LevelSceneOptions m_options;
    Tulo::DDInterface* m_display;
    ObjVisualsCache m_visuals;
    std::unique_ptr<Impl> m_impl;
    RendererList m_renderers;
    float m_drawn_play_time = 0.0f;
};

// Clears the graphics' destination to black and draws the scene's frame into it.
void draw_level_frame(LevelScene& scene, Tulo::Graphics& g);

}  // namespace kovra::game::gui::demo
