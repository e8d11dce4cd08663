/*
 * Runs one big ghost from its release to its fade-out. A click passes the activity check and the
 * pixel test before it takes life; that life then decides in update() whether level time is added
 * and in draw() how much of the bar is filled. Hits also bank boost time, which update() turns
 * into a speed factor and hands to the Ghost before advancing it. The bar's slide offset lives
 * outside the object, so a new ghost picks the bar up where it was left.
 */
#include "gui/fouls/ghost_renderer.h"

#include "base/config/config_value.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/field/skin_numbers.h"
#include "gui/fouls/ghost.h"
#include "gui/view/desktop_context.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

// Ten hits at 0.1001 add up to 1.001, just over the full life of 1.0, so the tenth is sure to
// kill; with an even 0.1, float rounding could leave a sliver of life.
const corvel::ConfigValueReadOnly<float> ghost_click_damage("game/@ghost_click_damage", 0.1001f);
const corvel::ConfigValueReadOnly<unsigned> ghost_alpha_threshold("game/@ghost_alpha_threshold", 100u);
const corvel::ConfigValueReadOnly<float> ghost_time_k("game/@ghost_time_k", 3.0f);
const corvel::ConfigValueReadOnly<float> ghost_speed_k_max("game/@ghost_damage__speed_k_max", 2.0f);
const corvel::ConfigValueReadOnly<float> ghost_boost_per_hit("game/@ghost_damage__time_speed_k_max", 1.0f);
const corvel::ConfigValueReadOnly<float> ghost_time_accel("game/@ghost_damage__time_accel", 0.5f);

constexpr const char* ghost_big_path = "data/gui/images/ghost_big";
constexpr const char* life_bar_path = "data\\Gui\\Images\\ghost_life";
constexpr const char* life_bar_background_path = "data\\Gui\\Images\\ghost_life_background";
constexpr int life_bar_rest_offset = 150;

int g_life_bar_offset = life_bar_rest_offset;

float ghost_average_speed()
{
    return required_skin_float(corvel::Skin::instance(), GhostRenderer::skin_path, "speed_average");
}

math::Rect2<float> to_float(math::Rect2<int> r)
{
    return {static_cast<float>(r.left()), static_cast<float>(r.top()), static_cast<float>(r.right()),
            static_cast<float>(r.bottom())};
}

}  // namespace

int GhostRenderer::life_bar_offset() { return g_life_bar_offset; }
void GhostRenderer::set_life_bar_offset(int offset) { g_life_bar_offset = offset; }

GhostRenderer::GhostRenderer(DesktopContext* desktop, std::shared_ptr<Ghost> ghost)
    : BasicGameRenderer(desktop, 0), m_ghost(std::move(ghost))
{
    m_plane_index = -20000;
    const auto picture = lib::get_image(m_images, ghost_big_path);
    if (m_ghost) {
        const math::Rect2<int> field = desktop ? desktop->field_rect() : math::Rect2<int>{};
        m_ghost->set_image_in_rect(picture, 0.0f, to_float(field));
        m_ghost->set_wave(true);
        const int points = required_skin_int(corvel::Skin::instance(), skin_path, "num_points");
        m_average_speed = ghost_average_speed();
        // Clamped before the cast, because a count of -1 would turn into 4294967295 points.
        m_ghost->set_movement(m_average_speed, 0.0f, 0.0f, static_cast<unsigned>(std::max(points, 0)));
    }
    if (desktop)
        desktop->set_no_ghost_on_field(false);
}

GhostRenderer::~GhostRenderer()
{
    // Another ghost may still be on the field: presses stay with it until the last one goes.
    if (m_desktop)
        m_desktop->set_no_ghost_on_field(!m_desktop->has_ghost_renderer());
}

bool GhostRenderer::is_finished() const
{
    return !m_ghost || m_ghost->is_gone();
}

bool GhostRenderer::is_active() const
{
    // Relies on the growth ending on 1.0f itself: a scale stopping just short would leave the
    // ghost immune to clicks. The life check makes presses during the fade do nothing.
    return m_ghost && m_ghost->scale() == 1.0f && m_life > 0.0f;
}

void GhostRenderer::update(float dt)
{
    const float top = ghost_speed_k_max.value();
    const float ramp = ghost_time_accel.value();
    // Up to the top factor in `ramp` seconds, held while the boost lasts, down again in `ramp`.
    const float change = ramp > 0.0f ? (top - 1.0f) * dt / ramp : top;
    // Boost time is spent only at the top factor, not on the way up. With the defaults one hit
    // gives 0.5 s of climb from 1.0 to 2.0, 1.0 s held there and 0.5 s back down.
    if (m_boost_time <= 0.0f) {
        if (m_speed_factor > 1.0f)
            m_speed_factor = std::max(1.0f, m_speed_factor - change);
    } else if (m_speed_factor >= top) {
        m_boost_time = std::max(0.0f, m_boost_time - dt);
    } else {
        m_speed_factor = std::min(top, m_speed_factor + change);
    }
    if (m_ghost) {
        m_ghost->set_speed(m_average_speed * m_speed_factor);
        m_ghost->update(dt);
    }
    // Time is added from the start, even while the ghost still grows and cannot be hit, and stops
    // once life is zero, before the fade ends. At the default 3.0 a frame of 0.02 s adds 0.04 s.
    if (m_life > 0.0f && m_desktop)
        m_desktop->add_level_time((ghost_time_k.value() - 1.0f) * dt);
}

bool GhostRenderer::hit(math::Point2<int> point) const
{
    if (!m_ghost || !m_ghost->image())
        return false;
    auto* memory = dynamic_cast<Tulo::MemoryImage*>(m_ghost->image().get());
    if (!memory)
        return false;
    const Tulo::Rect frame = m_ghost->frame_rect();
    const int w = frame.width;
    const int h = frame.height;
    const math::Vector2<float> centre = m_ghost->position();
    const int gx = static_cast<int>(centre.x());
    const int gy = static_cast<int>(centre.y());
    // A point left of or above the frame gives a negative difference that wraps to a huge
    // unsigned, so one comparison rejects both sides. With w = 200 and gx = 400 the frame starts
    // at 300, and x = 299 becomes 4294967295.
    const auto lx = static_cast<unsigned>(point.x() - (gx - w / 2));
    const auto ly = static_cast<unsigned>(point.y() - (gy - h / 2));
    if (lx >= static_cast<unsigned>(w) || ly >= static_cast<unsigned>(h))
        return false;
    // The pixel of the frame being drawn, so that an animated ghost is hit where it shows.
    const std::uint32_t* bits = memory->GetBits();
    // Rows are stepped by the whole image's width, as the frame is only a part of it. Without the
    // column check below, a frame reaching past the right edge would read pixels of the next row.
    const std::size_t index = static_cast<std::size_t>(frame.y + static_cast<int>(ly)) *
                                  static_cast<std::size_t>(memory->GetWidth()) +
                              static_cast<std::size_t>(frame.x + static_cast<int>(lx));
    if (!bits || frame.x + static_cast<int>(lx) >= memory->GetWidth() ||
        frame.y + static_cast<int>(ly) >= memory->GetHeight())
        return false;
    return (bits[index] >> 24) >= ghost_alpha_threshold.value();
}

void GhostRenderer::on_click(math::Point2<int> point)
{
    if (!is_active())
        return;
    if (!hit(point)) {
        if (m_desktop)
            m_desktop->play_sound("data//sound//game//ghost_miss");
        return;
    }
    m_life -= ghost_click_damage.value();
    if (m_life <= 0.0f) {
        m_life = 0.0f;
        m_ghost->start_disappearing();
    } else {
        m_boost_time += ghost_boost_per_hit.value();
    }
    if (m_desktop) {
        m_desktop->play_sound(m_life > 0.0f ? "data//sound//game//ghost_damage" : "data//sound//game//ghost_kill");
        m_desktop->mark_ghost_kick();
    }
}

void GhostRenderer::draw(Tulo::Graphics* g)
{
    if (!g)
        return;
    if (m_ghost)
        m_ghost->draw(*g);
    const auto bar = lib::get_image(m_images, life_bar_path);
    const auto background = lib::get_image(m_images, life_bar_background_path);
    // Without the bar there is nothing to measure: the bar is left out.
    if (!bar || !background)
        return;
    const int w = bar->GetCelWidth();
    const int h = bar->GetCelHeight();
    const math::Rect2<int> field = m_desktop ? m_desktop->field_rect() : math::Rect2<int>{};
    const int x = (field.left() + field.right()) / 2 - static_cast<int>(static_cast<unsigned>(w) / 2);
    const int y = field.bottom() - 2 * h;
    int& offset = g_life_bar_offset;
    // Moves by a seventh per drawn frame, not by elapsed time: 150, 129, 111 and so on. Integer
    // division ends the slide at 6, where 6 / 7 is 0; the + 1 on the way back gets it moving
    // again.
    if (m_life > 0.0f && offset > 1)
        offset -= offset / 7;
    else if (offset < life_bar_rest_offset)
        offset += offset / 7 + 1;
    g->DrawImage(background.get(), x, y + offset);
    g->DrawImage(bar.get(), x, y + offset, Tulo::Rect{0, 0, static_cast<int>(static_cast<float>(w) * m_life), h});
}

}  // namespace kovra::game::gui
