#pragma once
// The two walks of the screen system over the controls in the widget tree, both from the
// top-most widget down: which controls accept an event (children before their parents), and
// which tooltip belongs under the cursor (only from the top-most screen and what lies above it).

#include "corvel/controls/vitality_informer.h"

#include "base/math/point2.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <list>
#include <memory>

namespace kovra::corvel {

class Control;
class Tooltip;

// A control that accepted the event, with a hold that tells whether it still lives.
struct AcceptedControl {
    explicit AcceptedControl(Control* c);
    VitalityObserver vitality;
    Control* control;
};

// Appends the enabled, visible controls below node that accept the event: the last child
// widget first, each control's children before the control itself. A disabled or hidden
// control is skipped with its subtree.
void gather_accepting(const Tulo::WidgetContainer& node, const events::Event& event, std::list<AcceptedControl>& out);

// The first tooltip of an enabled, visible control that contains the point, a control's
// children before the control; the walk stops after the first screen root.
[[nodiscard]] std::shared_ptr<Tooltip> find_tooltip(const Tulo::WidgetContainer& root, math::Point2i point);

}  // namespace kovra::corvel
