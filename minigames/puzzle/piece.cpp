/*
 * Moves one piece from loose to held, attaching and settled. Catching stores the offset to the
 * mouse, update makes the piece follow it, and a release near home starts a glide that update
 * advances from 0 to 1. m_position keeps the point where the piece was dropped; draw blends from
 * there to home by m_progress, so position() does not show the glide. Settings, mouse, cursor and
 * sound are reached through the owning Puzzle.
 */
#include "minigames/puzzle/piece.h"

#include "minigames/common/minigame_config.h"
#include "minigames/puzzle/puzzle.h"
#include "minigames/puzzle/puzzle_settings.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <cstdint>

namespace kovra::puzzle {

namespace {

math::Point2<int> plus(math::Point2<int> a, math::Point2<int> b) { return {a.x() + b.x(), a.y() + b.y()}; }
math::Point2<int> minus(math::Point2<int> a, math::Point2<int> b) { return {a.x() - b.x(), a.y() - b.y()}; }

}  // namespace

Piece::Piece(Puzzle& owner, math::Point2<int> home_offset, std::shared_ptr<Tulo::MemoryImage> image,
             std::shared_ptr<Tulo::MemoryImage> shadow)
    : m_owner(owner), m_home_offset(home_offset), m_image(std::move(image)), m_shadow(std::move(shadow))
{
}

math::Point2<int> Piece::home() const { return plus(m_owner.image_pos(), m_home_offset); }

void Piece::catch_piece()
{
    if (m_attached)
        return;
    m_caught = true;
    // With the piece at (100, 80) and the mouse at (110, 95) this is (-10, -15). The mouse at
    // (200, 100) then puts the piece at (190, 85).
    m_grab_offset = minus(m_position, m_owner.mouse_position());
    m_owner.play_sound("data//sound//game//puzzle//element_catch");
}

void Piece::release_piece()
{
    // Puzzle calls this for all its pieces when the button goes up, so one that is not held must
    // leave without a sound.
    if (m_attached || !m_caught)
        return;
    m_caught = false;
    if (is_near_home()) {
        m_attached = true;
        m_progress = 0.0f;
        m_speed = m_owner.settings().attach_initial_speed;
        m_owner.settings().post_attach();
    }
    m_owner.play_sound(m_attached ? "data//sound//game//puzzle//element_release_correct"
                                  : "data//sound//game//puzzle//element_release_wrong");
}

void Piece::update(float dt)
{
    if (m_caught)
        m_position = plus(m_owner.mouse_position(), m_grab_offset);
    if (m_attached && !m_settled) {
        const PuzzleSettings& s = m_owner.settings();
        // Speed before progress: from speed 1, with acceleration 2 and dt 0.1, the progress goes
        // to 0.12, then 0.26.
        m_speed += s.attach_acceleration * dt;
        m_progress += m_speed * dt;
        if (m_progress >= 1.0f)
            settle();
    }
    // piece_under_mouse names one piece, so among overlapping ones a single piece asks for the
    // hand.
    if (m_caught)
        m_owner.set_cursor(is_near_home() ? corvel::mini_game_cursor_attach : corvel::mini_game_cursor_dragging);
    else if (!m_attached && m_owner.piece_under_mouse().get() == this)
        m_owner.set_cursor(corvel::mini_game_cursor_hand);
}

void Piece::draw(Tulo::Graphics* g) const
{
    const PuzzleSettings& s = m_owner.settings();
    if (m_attached) {
        // The piece glides home and its shadow slides in beneath it.
        const float t = m_progress;
        const math::Point2<int> h = home();
        const float px = static_cast<float>(m_position.x()) + static_cast<float>(h.x() - m_position.x()) * t;
        const float py = static_cast<float>(m_position.y()) + static_cast<float>(h.y() - m_position.y()) * t;
        g->DrawImageFloat(m_shadow.get(), px + static_cast<float>(s.shadow_shift.x()) * (1.0f - t),
                          py + static_cast<float>(s.shadow_shift.y()) * (1.0f - t));
        g->DrawImageFloat(m_image.get(), px, py);
    } else {
        g->DrawImage(m_shadow.get(), m_position.x() + s.shadow_shift.x(), m_position.y() + s.shadow_shift.y());
        g->DrawImage(m_image.get(), m_position.x(), m_position.y());
    }
    if (minigames::puzzle_show_small_pieces.value() && m_image->GetWidth() * m_image->GetHeight() < 50) {
        g->SetColor(Tulo::Color(255, 0, 0, 255));
        g->DrawRect(m_position.x(), m_position.y(), m_image->GetWidth(), m_image->GetHeight());
    }
}

bool Piece::hit_test(math::Point2<int> point) const
{
    const math::Point2<int> local = minus(point, m_position);
    // Must come before the pixel lookup, whose index is valid only inside the image.
    if (local.x() < 0 || local.y() < 0 || local.x() >= m_image->GetWidth() || local.y() >= m_image->GetHeight())
        return false;
    return (m_image->GetBits()[local.y() * m_image->GetWidth() + local.x()] >> 24) >= 10;
}

bool Piece::is_near_home() const
{
    const math::Point2<int> h = home();
    // 64 bits hold the squares of large offsets. With distance 20, (12, 16) gives 400 and is near;
    // (12, 17) gives 433 and is not.
    const auto dx = static_cast<std::int64_t>(h.x()) - m_position.x();
    const auto dy = static_cast<std::int64_t>(h.y()) - m_position.y();
    const auto distance = static_cast<std::int64_t>(m_owner.settings().attach_distance);
    return dx * dx + dy * dy <= distance * distance;
}

// Progress 1 makes draw use home whatever m_position holds, so the cutter can settle a piece
// before it has a position. It also cuts off the glide's overshoot.
void Piece::settle()
{
    m_attached = true;
    m_settled = true;
    m_progress = 1.0f;
}

}  // namespace kovra::puzzle
