#pragma once
// What the renderers of the game view ask of the play screen's desktop that holds them: the
// level's game, adding renderers, the renderer of an object, the shared visuals cache, the mouse,
// the level lighting, the rain of rain presentations, the free field and the ghost flags. The desktop implements it; renderers
// hold this face, never the desktop itself.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <string>

#include <memory>

namespace kovra::game::logic {
class CampaignProgressData;
class Game;
class MaterialObj;
class PresentationData;
struct PositionDrawingParams;
}  // namespace kovra::game::logic

namespace kovra::game::gui {

class BasicGameRenderer;
class Lighting;
class ObjVisualsCache;

// The rain a rain presentation draws over its landing mask; the desktop makes it.
class PresentationRain {
public:
    virtual ~PresentationRain() = default;
    virtual void draw(Tulo::Graphics& g) = 0;
    virtual void update(float dt) = 0;
    // The darkening that the rain lays on the level lighting while its presentation is shown.
    virtual void create_darkening() = 0;
    virtual void remove_darkening() = 0;
    [[nodiscard]] virtual bool has_darkening() const = 0;
};

class DesktopContext {
public:
    virtual ~DesktopContext() = default;

    // The level's game; null before a level is set up.
    [[nodiscard]] virtual logic::Game* game() const = 0;
    // Appends the renderer to the desktop's list; one added during the frame walk is updated and
    // drawn in the same frame.
    virtual void add_renderer(const std::shared_ptr<BasicGameRenderer>& renderer) = 0;
    // The first renderer of the list whose rendered object is obj; empty when none.
    [[nodiscard]] virtual std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj& obj) const = 0;
    // The pictures, a3d animations and shadows shared by the renderers of the desktop.
    [[nodiscard]] virtual ObjVisualsCache& obj_visuals_cache() = 0;
    [[nodiscard]] virtual math::Point2<int> mouse_position() const = 0;
    // The level lighting; null where the desktop draws none.
    [[nodiscard]] virtual Lighting* lighting() { return nullptr; }

    // The rain of a rain presentation drawn at position over the landing mask; empty where the
    // desktop makes none.
    [[nodiscard]] virtual std::shared_ptr<PresentationRain> make_rain(const std::shared_ptr<Tulo::Image>& /*mask*/,
                                                                      math::Point2<float> /*position*/,
                                                                      const logic::PresentationData& /*data*/)
    {
        return nullptr;
    }
    // Hands a rain's darkening to the level lighting (once, when the rain is made).
    virtual void add_darkening(const std::weak_ptr<PresentationRain>& /*rain*/) {}
    // Starts one tips light (the hint's sparkles) over the picture of an object drawn with the
    // parameters by the renderer: stars along its outline that follow it, added to the desktop.
    virtual void add_tip_stars(const std::shared_ptr<Tulo::Image>& picture, const logic::PositionDrawingParams& params,
                               BasicGameRenderer& renderer);
    // The mouse with its fraction, for what flies from the cursor.
    [[nodiscard]] virtual math::Point2<float> mouse_position_f() const
    {
        const math::Point2<int> p = mouse_position();
        return {static_cast<float>(p.x()), static_cast<float>(p.y())};
    }
    // The logged-in player's campaign progress, which takes score prizes; null without one.
    [[nodiscard]] virtual logic::CampaignProgressData* campaign_progress() { return nullptr; }
    // The interface's coins area on the screen, where flying coins land; empty without one.
    [[nodiscard]] virtual math::Rect2<float> coins_area() const { return {}; }
    // Plays a sound of the game by its data path; nothing where the desktop has no sound.
    virtual void play_sound(const std::string& /*path*/) {}
    // The application the desktop runs in; null without one.
    [[nodiscard]] virtual corvel::AppHost* app_host() const { return nullptr; }

    // The free playing field: the desktop's rectangle without the interface band.
    [[nodiscard]] virtual math::Rect2<int> field_rect() const { return {}; }
    // The in-game interface's tip button on the screen; empty without one.
    [[nodiscard]] virtual math::Rect2<int> tip_button_rect() const { return {}; }
    // Seconds of one application clock step.
    [[nodiscard]] virtual float tick_seconds() const { return 0.01f; }
    // Seconds added to the logged-in player's campaign and level time (the level clock).
    virtual void add_level_time(float /*seconds*/) {}
    // The desktop as a control: the parent of the tooltips shown over the field; null without one.
    [[nodiscard]] virtual corvel::Control* control() { return nullptr; }
    // While false the desktop passes no press on to the game and runs no level-complete check.
    virtual void set_no_ghost_on_field(bool /*no_ghost*/) {}
    // True while a ghost renderer of the desktop lives.
    [[nodiscard]] virtual bool has_ghost_renderer() const { return false; }
    // The moment of a hit on a ghost: the desktop shows its ghost-kick cursor for a while.
    virtual void mark_ghost_kick() {}

protected:
    DesktopContext() = default;
    DesktopContext(const DesktopContext&) = default;
    DesktopContext& operator=(const DesktopContext&) = default;
};

}  // namespace kovra::game::gui
