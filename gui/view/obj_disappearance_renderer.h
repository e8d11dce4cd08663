#pragma once
// What a taken object leaves behind while it vanishes: ObjDisappearanceBasicRenderer takes over the
// object's shadow and fades it out; TakeObjEffectContourAndAlpha fades a black silhouette of the
// object while stars run along its contour, both following the object's plane.

#include "gui/view/basic_renderer.h"
#include "gui/view/effect_renderer.h"

#include "corvel/controls/animation_spot.h"
#include "logic/actions/game_packet_client.h"
#include "logic/geometry/position.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::game::gui {

namespace obj_drawer {
class ObjDrawer;
}

class ObjDisappearanceBasicRenderer : public BasicGameRenderer {
public:
    ObjDisappearanceBasicRenderer(DesktopContext* desktop, std::int32_t plane_index, std::int32_t level,
                                  const obj_drawer::ObjDrawer& drawer);

    [[nodiscard]] bool is_finished() const override { return m_shadow_alpha <= 0; }
    void draw(Tulo::Graphics*) override {}
    void draw_under(Tulo::Graphics* g) override { m_shadow_spot.draw_if_visible(g); }
    // Fades the shadow over "shadow_disappearance_time" seconds.
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    [[nodiscard]] int shadow_alpha() const { return m_shadow_alpha; }
    [[nodiscard]] const corvel::AnimationSpot& shadow_spot() const { return m_shadow_spot; }

private:
    std::shared_ptr<Tulo::MemoryImage> m_shadow_image;
    corvel::AnimationSpot m_shadow_spot;
    int m_shadow_alpha = 255;
};

// One shadow fade step on the spot's alpha 0..255: the fraction a - dt / t stored back as
// trunc(a x 255 + 0.5); a step of dt > 0 always lowers it by at least 1, so a slow fade never stalls.
[[nodiscard]] int fade_shadow_alpha(int alpha, float dt, float fade_time);

class TakeObjEffectContourAndAlpha : public ObjDisappearanceBasicRenderer {
public:
    TakeObjEffectContourAndAlpha(DesktopContext* desktop, obj_drawer::ObjDrawer& drawer, const EffectRenderer& stars,
                                 const logic::Position& position, std::int32_t level);

    [[nodiscard]] bool is_finished() const override
    {
        return m_alpha <= 0.0f && ObjDisappearanceBasicRenderer::is_finished();
    }
    void draw(Tulo::Graphics* g) override;
    void update(float dt) override;

    [[nodiscard]] float alpha() const { return m_alpha; }
    [[nodiscard]] const EffectRenderer& stars() const { return m_stars; }

private:
    [[nodiscard]] math::Point2<float> level_position() const;

    std::shared_ptr<Tulo::MemoryImage> m_image;
    EffectRenderer m_stars;
    math::Point2<int> m_region_origin;
    math::Rect2<int> m_region;
    logic::Position m_position;
    float m_alpha = 255.0f;
    math::Point2<float> m_offset;
    math::Point2<float> m_screen_position;
    logic::GamePacketClient m_client;
};

}  // namespace kovra::game::gui
