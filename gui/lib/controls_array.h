#pragma once
// A control that holds a list of controls, each centred in a cell of its own; the array grows to
// cover every cell. The campaign screen lays out its level buttons with it.

#include "corvel/controls/control.h"

#include "base/math/rect2.h"

#include <memory>
#include <vector>

namespace kovra::game::lib {

class ControlsArray : public corvel::Control {
public:
    // The control becomes a child, centred in the cell (rounded toward the top-left); the array
    // grows to cover the cell. An empty control is reported and nothing is added.
    void add_control(const std::shared_ptr<corvel::Control>& control, math::Rect2<int> cell);
    [[nodiscard]] const std::vector<std::shared_ptr<corvel::Control>>& controls() const { return m_controls; }

private:
    std::vector<std::shared_ptr<corvel::Control>> m_controls;
};

}  // namespace kovra::game::lib
