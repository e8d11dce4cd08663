/*
 * Runs two fades side by side: a shadow with an integer alpha, started from the drawer's shadow
 * spot, and a silhouette with a float alpha lowered at a configured speed. The derived update
 * steps the shadow through the base class, then the stars and the silhouette. The place is held as
 * an offset from the level position, which is asked for again at each update and draw, so the
 * effect follows when that moves. It is finished only when both alphas are used up.
 */
#include "gui/view/obj_disappearance_renderer.h"

#include "base/config/config_value.h"
#include "base/log/report.h"
#include "corvel/skins/skin.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/view/desktop_context.h"
#include "gui/view/level_positions.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/presentation.h"
#include "gui/view/presentation_images.h"
#include "logic/game/game.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {
// In alpha units per second: at 255 the silhouette, which starts at 255, is gone after one second.
const corvel::ConfigValueReadOnly<float> take_obj_alpha_speed("effect_take_obj/@alpha_speed", 255.0f);
}  // namespace

// Alpha 128 with dt 0.25 and a fade time of 1 gives 0.502 - 0.25 = 0.252, stored as 64.
int fade_shadow_alpha(int alpha, float dt, float fade_time)
{
    float a = alpha >= 255 ? 1.0f : static_cast<float>(alpha) / 255.0f;
    a -= dt / fade_time;
    // Written as a negation so that NaN, from 0 / 0 when both dt and the fade time are 0, also
    // ends at 0.
    if (!(a > 0.0f))
        a = 0.0f;
    int next = std::clamp(static_cast<int>(a * 255.0f + 0.5f), 0, 255);
    // Alpha 200 with dt 0.001 and a fade time of 1 rounds back to 200 and is forced to 199. The
    // test for alpha above 0 keeps it from reaching -1.
    if (dt > 0.0f && alpha > 0 && next >= alpha)
        next = alpha - 1;
    return next;
}

ObjDisappearanceBasicRenderer::ObjDisappearanceBasicRenderer(DesktopContext* desktop, std::int32_t plane_index,
                                                             std::int32_t level, const obj_drawer::ObjDrawer& drawer)
    : BasicGameRenderer(desktop, level), m_shadow_image(drawer.shadow_image())
{
    m_plane_index = plane_index;
    m_shadow_spot.copy_from(drawer.shadow_spot());
    m_shadow_spot.play();
    // Read from the copied spot, so a shadow at 0.5 starts at 128 and is gone in about half the
    // fade time.
    m_shadow_alpha = std::clamp(static_cast<int>(m_shadow_spot.alpha() * 255.0f + 0.5f), 0, 255);
}

void ObjDisappearanceBasicRenderer::update(float dt)
{
    corvel::Skin* skin = corvel::Skin::second_instance();
    const float t = skin ? skin->float_value("menu/game/ObjDisappearanceBasicRenderer", "shadow_disappearance_time", 1.0f)
                         : 1.0f;
    m_shadow_alpha = fade_shadow_alpha(m_shadow_alpha, dt, t);
    m_shadow_spot.set_alpha(static_cast<float>(m_shadow_alpha) / 255.0f);
}

TakeObjEffectContourAndAlpha::TakeObjEffectContourAndAlpha(DesktopContext* desktop, obj_drawer::ObjDrawer& drawer,
                                                           const EffectRenderer& stars, const logic::Position& position,
                                                           std::int32_t level)
    : ObjDisappearanceBasicRenderer(desktop, 0, level, drawer),
      m_image(obj_drawer::obj_presentation(drawer)),
      m_stars(stars),
      m_position(position)
{
    hold_level_completion(desktop, m_client, [] { return true; });
    m_screen_position = drawer.drawn_position();
    if (obj_drawer::Presentation* presentation = drawer.presentation_last()) {
        const obj_drawer::FrameRecord frame = presentation->current_frame_record();
        m_region_origin = frame.offset;
        m_region = frame.rect;
    } else {
        report_expectation("obj_drawer.presentation_curr_data()");
    }
    const math::Point2<float> l = level_position();
    // Drawn at 300 with the level position at 280, the offset is 20; once the level position is
    // 250, the effect is at 270.
    m_offset = {m_screen_position.x() - l.x(), m_screen_position.y() - l.y()};
}

// Without a game this is zero both at construction and later, so the effect stays where the object
// was drawn.
math::Point2<float> TakeObjEffectContourAndAlpha::level_position() const
{
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    return game ? absolute_position(*game, m_position) : math::Point2<float>{};
}

void TakeObjEffectContourAndAlpha::update(float dt)
{
    ObjDisappearanceBasicRenderer::update(dt);
    m_stars.update(dt);
    // Not clamped: it runs on below 0 while the shadow is still fading.
    m_alpha -= take_obj_alpha_speed.value() * dt;
    const math::Point2<float> l = level_position();
    const math::Point2<float> now{m_offset.x() + l.x(), m_offset.y() + l.y()};
    // The stars are shifted by the change since the last update, so the new position must be
    // stored afterwards or the same shift would be added again.
    m_stars.move_by({now.x() - m_screen_position.x(), now.y() - m_screen_position.y()});
    m_screen_position = now;
}

void TakeObjEffectContourAndAlpha::draw(Tulo::Graphics* g)
{
    if (!g)
        return;
    // Drawn before the alpha test, so the stars go on after the silhouette has gone.
    m_stars.draw(g);
    // Below 0 the picture waits for the shadow and must not show.
    const int alpha = static_cast<int>(m_alpha);
    Tulo::Image* dest = g->GetDestination();
    if (!m_image || alpha <= 0 || !dest)
        return;
    const math::Point2<float> l = level_position();
    const float x = m_offset.x() + l.x() + static_cast<float>(m_region_origin.x());
    const float y = m_offset.y() + l.y() + static_cast<float>(m_region_origin.y());
    const Tulo::Rect source{m_region.left(), m_region.top(), m_region.right() - m_region.left(),
                            m_region.bottom() - m_region.top()};
    dest->BlitFloat(m_image.get(), x, y, source, Tulo::Rect{0, 0, dest->GetWidth(), dest->GetHeight()},
                    Tulo::Color(0, 0, 0, alpha), Tulo::DrawMode::normal);
}

}  // namespace kovra::game::gui
