/*
 * Works out where the blot foul may play on the desktop and passes its other requests straight on
 * to the desktop or its host. The area is computed anew on each call, so it follows the interface
 * panel as that moves or changes size.
 */
#include "gui/desktop/desktop_blot_host.h"

#include "gui/desktop/desktop_host.h"
#include "gui/desktop/game_desktop.h"

#include <algorithm>

namespace kovra::game::gui {

math::Rect2<int> DesktopBlotHost::play_area() const
{
    const math::Dimensions2i size = m_desktop.corvel::Control::dimensions();
    math::Rect2<int> area(0, 0, size.width(), size.height());
    const DesktopHooks& hooks = m_desktop.hooks();
    if (!hooks.interface_panel)
        return area;
    // A panel across the whole width or height takes its band off the area, on its own side.
    const math::Rect2<int> panel = hooks.interface_panel();
    // On a 1024 by 768 desktop a panel at (0, 668, 1024, 768) leaves (0, 0, 1024, 668). An empty
    // panel at the origin meets neither test and leaves the area whole, and so does a panel that
    // stops short of both spans.
    if (panel.left() <= 0 && panel.right() >= area.right()) {
        if (panel.top() <= 0)
            area = math::Rect2<int>(0, std::max(panel.bottom(), 0), area.right(), area.bottom());
        else
            area = math::Rect2<int>(0, 0, area.right(), std::min(panel.top(), area.bottom()));
    } else if (panel.top() <= 0 && panel.bottom() >= area.bottom()) {
        if (panel.left() <= 0)
            area = math::Rect2<int>(std::max(panel.right(), 0), 0, area.right(), area.bottom());
        else
            area = math::Rect2<int>(0, 0, std::min(panel.left(), area.right()), area.bottom());
    }
    return area;
}

math::Point2<int> DesktopBlotHost::mouse_position() const { return m_desktop.mouse_position(); }

ObjVisualsCache& DesktopBlotHost::obj_visuals_cache() { return m_desktop.obj_visuals_cache(); }

CursorManager* DesktopBlotHost::cursor_manager() { return m_host.cursor_manager(); }

bool DesktopBlotHost::play_input_enabled() const { return m_desktop.play_input_enabled(); }

void DesktopBlotHost::set_play_input_enabled(bool enabled) { m_desktop.set_play_input_enabled(enabled); }

}  // namespace kovra::game::gui
