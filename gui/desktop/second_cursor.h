#pragma once
// The copy of the mouse cursor drawn in the other level window of the differences mode, at the
// point that matches the mouse's point in the window under it, so both pictures can be compared
// at the same spot. The desktop draws it after the game world and asks it for the mirrored point
// when a context press edits objects in both windows.

#include "base/math/point2.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"

#include <optional>

namespace kovra::game::gui {

// The mouse's point carried into the other of the first two level windows; nullopt when the
// point lies in no window (or the window has no partner).
[[nodiscard]] std::optional<math::Point2f> mirror_point(const logic::Game& game, math::Point2f p);

class SecondCursor {
public:
    // What the cursor asks of the desktop that holds it.
    class Host {
    public:
        virtual ~Host() = default;
        [[nodiscard]] virtual logic::Game* game() const = 0;
        [[nodiscard]] virtual math::Point2<float> mouse_position_f() const = 0;
        [[nodiscard]] virtual bool play_input_enabled() const = 0;
        [[nodiscard]] virtual bool desktop_on_top_screen() const = 0;
        // Null where the program shows no custom cursor.
        [[nodiscard]] virtual const CursorManager* cursor_manager() const = 0;
    };

    // The host is not owned and outlives the cursor.
    explicit SecondCursor(const Host& host) : m_host(host) {}

    // The game plays the differences mode and the mouse lies in a level window.
    [[nodiscard]] bool in_difference_window() const;
    // The mirrored mouse point; (0, 0) when the mouse lies in no window.
    [[nodiscard]] math::Point2f mirrored_mouse_point() const;
    // Draws the current cursor's picture, unscaled, at the mirrored point less its hot spot, when
    // the differences mode is played outside the editor, play input is on, the desktop's screen is
    // on top, the mouse lies in a window and the cursor manager has a picture for its cursor.
    void on_draw(Tulo::Graphics& g) const;

private:
    const Host& m_host;
};

}  // namespace kovra::game::gui
