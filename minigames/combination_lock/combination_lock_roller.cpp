/*
 * Animates one drum and paints its symbols. The constructor renders the characters into pictures,
 * prepares three layers (roller, shadow, reflex) and works out the angle of one step. turn starts
 * the layers together, update moves the angle in time with them, and draw places the symbols by
 * that angle. The roller layer is the clock: when it stops, the index moves on and the angle snaps
 * to rest. Settings are read through the owner, which must have them when a drum is built, or when
 * one with symbols is clicked or drawn.
 */
#include "minigames/combination_lock/combination_lock_roller.h"

#include "minigames/combination_lock/combination_lock.h"
#include "minigames/combination_lock/combination_lock_settings.h"
#include "minigames/combination_lock/drum_drawing.h"
#include "minigames/common/minigame_config.h"

#include "corvel/controls/string_spot.h"
#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/log/log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kovra::combination_lock {

namespace {

constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;

void expect(bool condition, const char* text)
{
    // Reports and carries on, so callers still have to handle the failed case themselves.
    if (!condition)
        error_log << "EXPECT: " << text << std::endl;
}

// The spot shows the picture's first frame until turn() starts it.
void set_up_spot(corvel::AnimationSpot& spot, Tulo::Image* image, float play_time, math::Point2i position)
{
    expect(image != nullptr, "image");
    if (!image)
        return;
    spot.set_animation(image);
    spot.set_play_time(play_time);
    spot.set_loop(false);
    spot.set_position(position);
    spot.set_suppressed(false);
    // Playing and pausing at once leaves the spot started but not running; turn relies on
    // is_playing() being false in this state.
    spot.play();
    spot.pause();
}

}  // namespace

std::shared_ptr<Tulo::MemoryImage> make_symbol_image(Tulo::Font* font, char16_t symbol)
{
    corvel::StringSpot spot;
    // Font and text are set before text_size() is asked, as the size follows from both.
    spot.set_font(font);
    spot.set_text(std::u16string(1, symbol));
    spot.set_color(Tulo::Color(255, 255, 255, 255));
    spot.set_position({0, 0});
    spot.set_dimensions(spot.text_size());
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->SetSize(spot.text_size().width(), spot.text_size().height());
    image->ClearToTransparent();
    Tulo::Graphics g(image.get());
    spot.draw(&g);
    return image;
}

CombinationLockRoller::CombinationLockRoller(CombinationLock& owner, int n, std::u16string text)
    : m_owner(owner), m_text(std::move(text))
{
    const CombinationLockSettings& s = settings();
    const math::Point2i position = s.roller_positions[static_cast<std::size_t>(n)];
    const std::shared_ptr<Tulo::Image> roller = owner.image(s.roller_image);
    // The rows are set before the spot is, so rect() has the size of one frame: a picture of 40 x
    // 240 with 4 rows gives a click area of 40 x 60.
    if (roller)
        roller->SetCelRows(s.roller_image_rows);
    m_pictures = {roller, owner.image(s.graphics_dir + "/roller_shadow"), owner.image(s.graphics_dir + "/roller_reflex")};
    set_up_spot(m_roller_spot, m_pictures[0].get(), s.rotation_time, position);
    set_up_spot(m_shadow_spot, m_pictures[1].get(), s.rotation_time, position);
    set_up_spot(m_reflex_spot, m_pictures[2].get(), s.rotation_time, position);
    m_reflex_spot.enable_additive();

    corvel::Skin* skin = corvel::Skin::instance();
    Tulo::Font* font = skin ? skin->try_font(s.font_id) : nullptr;
    expect(font != nullptr, "font");
    expect(!m_text.empty(), "!str.empty()");
    for (const char16_t symbol : m_text)
        m_symbols.push_back(make_symbol_image(font, symbol));

    m_radius = s.radius;
    const float ly = s.symbol_ly_for_init_pos;
    expect(ly <= 2.0f * m_radius, "ly <= 2*m_roller_radius");
    // asin is only defined up to 1: a symbol taller than the drum turns it by half a turn.
    m_step = 2.0f * std::asin(std::clamp(ly / 2.0f / m_radius, -1.0f, 1.0f));
    // Index -1 marks a drum without symbols; draw tests for it before indexing m_symbols.
    m_symbol_index = m_symbols.empty() ? -1 : 0;
    if (m_symbol_index >= 0)
        m_angle = rest_angle(m_symbol_index);
    m_state = idle;
}

const CombinationLockSettings& CombinationLockRoller::settings() const { return m_owner.settings(); }

math::Rect2i CombinationLockRoller::rect() const
{
    expect(m_roller_spot.animation_data() != nullptr, "m_roller_drawer.animation_data()");
    return m_roller_spot.rect();
}

float CombinationLockRoller::rest_angle(int k) const
{
    // The symbol covers height / R radians of the rim and its top edge stands half of that before
    // the middle. Height 30 on radius 40 covers 0.75, so the angle is 1.571 - 0.375 = 1.196. k
    // must be a valid index.
    const float height = static_cast<float>(m_symbols[static_cast<std::size_t>(k)]->GetCelHeight());
    return std::numbers::pi_v<float> / 2.0f - (height / m_radius) / 2.0f;
}

void CombinationLockRoller::turn()
{
    // Leaving here also skips the notification, so a click on an empty drum goes unnoticed by the
    // host.
    if (m_symbols.empty())
        return;
    if (!m_roller_spot.is_playing()) {
        m_roller_spot.play();
        m_shadow_spot.play();
        m_reflex_spot.play();
        m_state = turning;
    }
    settings().post_action_23();
}

void CombinationLockRoller::update(float dt)
{
    if (m_state != turning)
        return;
    m_roller_spot.update(dt);
    m_shadow_spot.update(dt);
    m_reflex_spot.update(dt);
    const float play_time = m_roller_spot.play_time();
    if (play_time > 0.0f) {
        // The shares of a turn add up to one step over the play time: with 0.2 seconds and dt
        // 0.01, a frame adds a twentieth of a step. A play time of zero would divide by zero, so
        // the angle then waits for the snap below.
        m_angle += step() * dt / play_time;
        while (m_angle >= two_pi)
            m_angle -= two_pi;
        while (m_angle < 0.0f)
            m_angle += two_pi;
    }
    if (!m_roller_spot.is_playing()) {
        m_state = idle;
        m_symbol_index = (m_symbol_index + 1) % static_cast<int>(m_symbols.size());
        // Snapping removes the overshoot of the last frame and allows for a new symbol of another
        // height.
        m_angle = rest_angle(m_symbol_index);
    }
}

void CombinationLockRoller::draw(Tulo::Graphics* g)
{
    m_roller_spot.draw(g);
    if (m_symbol_index >= 0) {
        const CombinationLockSettings& s = settings();
        const math::Rect2i drum = rect();
        const bool outline = minigames::debug_out.value();
        draw_on_drum(g, m_symbols[static_cast<std::size_t>(m_symbol_index)].get(), m_angle, m_radius,
                     s.symbol_drawing_num_rows, drum, outline);
        if (m_state == turning) {
            // The next symbol trails by one step, and a smaller angle lies higher on the drum. It
            // therefore reaches the resting place as the turn ends, when m_angle has grown by that
            // same step.
            const int next = (m_symbol_index + 1) % static_cast<int>(m_symbols.size());
            draw_on_drum(g, m_symbols[static_cast<std::size_t>(next)].get(), m_angle - step(), m_radius,
                         s.symbol_drawing_num_rows, drum, outline);
        }
    }
    // Shadow and reflex are drawn after the symbols so that they fall on them as well as on the
    // drum.
    m_shadow_spot.draw(g);
    m_reflex_spot.draw(g);
}

}  // namespace kovra::combination_lock
