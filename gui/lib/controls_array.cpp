/*
 * Takes shared ownership of each control, makes it a child and widens the array where needed;
 * cells are given in the array's own coordinates.
 */
#include "gui/lib/controls_array.h"

#include "base/log/report.h"

#include <algorithm>

namespace kovra::game::lib {

void ControlsArray::add_control(const std::shared_ptr<corvel::Control>& control, math::Rect2<int> cell)
{
    if (!KOVRA_EXPECT(control))
        return;
    attach_to(control.get());
    m_controls.push_back(control);
    const math::Dimensions2i size = dimensions();
    if (cell.right() > size.width() || cell.bottom() > size.height())
        set_dimensions({std::max(cell.right(), size.width()), std::max(cell.bottom(), size.height())});
    const math::Dimensions2i c = control->dimensions();
    // A 30-pixel-wide control in a 40-pixel-wide cell starting at 10 lands at 10 + (40 - 30) / 2 =
    // 15.
    control->set_position({cell.left() + (cell.width() - c.width()) / 2, cell.top() + (cell.height() - c.height()) / 2});
}

}  // namespace kovra::game::lib
