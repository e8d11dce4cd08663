#pragma once
// The play desktop as the blot foul sees it: the desktop less the band of the interface panel
// (when the panel spans a whole side) as the play area, the desktop's mouse, visuals cache and play-input flag,
// and the host's cursors.

#include "gui/fouls/foul_blot.h"

namespace kovra::game::gui {

class DesktopHost;
class GameDesktop;

class DesktopBlotHost final : public FoulBlotHost {
public:
    // Neither is owned; both outlive this.
    DesktopBlotHost(GameDesktop& desktop, DesktopHost& host) : m_desktop(desktop), m_host(host) {}

    [[nodiscard]] math::Rect2<int> play_area() const override;
    [[nodiscard]] math::Point2<int> mouse_position() const override;
    [[nodiscard]] ObjVisualsCache& obj_visuals_cache() override;
    [[nodiscard]] CursorManager* cursor_manager() override;
    [[nodiscard]] bool play_input_enabled() const override;
    void set_play_input_enabled(bool enabled) override;

private:
    GameDesktop& m_desktop;
    DesktopHost& m_host;
};

}  // namespace kovra::game::gui
