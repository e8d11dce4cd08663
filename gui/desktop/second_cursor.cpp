/*
 * Carries the mouse's point from one level window into its partner by way of window-local
 * coordinates, and paints the custom cursor's picture there. The host is asked afresh on each
 * call, so no position is kept between frames.
 */
#include "gui/desktop/second_cursor.h"

#include "base/debug/profiler.h"
#include "framework/image/graphics.h"
#include "gui/app/cursor_manager.h"
#include "logic/game/game.h"
#include "logic/geometry/level_windows.h"

#include <cmath>

namespace kovra::game::gui {

std::optional<math::Point2f> mirror_point(const logic::Game& game, math::Point2f p)
{
    const logic::LevelWindows& windows = game.windows();
    const std::int32_t index = logic::window_index_at(windows, p);
    // Only windows 0 and 1 form a pair; the size test keeps the partner's index in range when
    // there is a single window.
    if (index < 0 || index > 1 || windows.size() < 2)
        return std::nullopt;
    const math::Point2f local = windows[static_cast<std::size_t>(index)].to_local(p);
    // 1 - index swaps the pair: 0 gives 1, and 1 gives 0.
    return windows[static_cast<std::size_t>(1 - index)].to_global(local);
}

bool SecondCursor::in_difference_window() const
{
    const logic::Game* game = m_host.game();
    return game && game->play_mode() == logic::PlayMode::search_differences &&
           logic::window_index_at(game->windows(), m_host.mouse_position_f()) >= 0;
}

math::Point2f SecondCursor::mirrored_mouse_point() const
{
    const logic::Game* game = m_host.game();
    if (!game)
        return {};
    return mirror_point(*game, m_host.mouse_position_f()).value_or(math::Point2f{});
}

void SecondCursor::on_draw(Tulo::Graphics& g) const
{
    ProfileScope scope("SecondCursor::on_draw");
    const logic::Game* game = m_host.game();
    // mirror_point does not look at the play mode, so it is tested here.
    if (!game || game->play_mode() != logic::PlayMode::search_differences || game->editor_mode() != 0 ||
        !m_host.play_input_enabled() || !m_host.desktop_on_top_screen())
        return;
    const std::optional<math::Point2f> mirrored = mirror_point(*game, m_host.mouse_position_f());
    const CursorManager* cursors = m_host.cursor_manager();
    if (!mirrored || !cursors || !cursors->is_custom())
        return;
    const std::shared_ptr<Tulo::Image> image = cursors->current_image();
    if (!image)
        return;
    const math::Point2i offset = cursors->current_offset();
    // Rounds before taking off the whole-pixel offset: 10.6 with offset 3 gives 11 - 3 = 8.
    const int x = static_cast<int>(std::lround(mirrored->x())) - offset.x();
    const int y = static_cast<int>(std::lround(mirrored->y())) - offset.y();
    g.DrawImage(image.get(), x, y);
}

}  // namespace kovra::game::gui
