/*
 * Compares the widget picked at the point with the focused one and clears the focus when they
 * differ.
 */
#include "corvel/controls/keyboard_focus.h"

#include "framework/widgets/widget_manager.h"

namespace kovra::corvel {

void release_keyboard_unless_at(Tulo::WidgetManager* widgets, math::Point2i at)
{
    if (!widgets || !widgets->Focus())
        return;
    int x = 0, y = 0;
    if (widgets->PickWidget(at.x(), at.y(), &x, &y) != widgets->Focus())
        widgets->SetFocusTo(nullptr);
}

}  // namespace kovra::corvel
