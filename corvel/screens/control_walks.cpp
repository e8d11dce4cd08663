/*
 * Walks the widget tree recursively from the last child to the first, once for events and once for
 * tooltips. Each level turns widgets into controls with Control::control_of, and a widget that is
 * no control is passed over with everything beneath it. The event walk collects every taker in a
 * list, while the tooltip walk returns at its first find.
 */
#include "corvel/screens/control_walks.h"

#include "corvel/controls/control.h"
#include "corvel/screens/screen_control.h"

#include "framework/widgets/widget.h"

namespace kovra::corvel {

namespace {

void gather_control(Control& control, const events::Event& event, std::list<AcceptedControl>& out)
{
    if (!control.is_enabled() || !control.is_visible())
        return;
    gather_accepting(*control.widget(), event, out);
    if (control.accepts(event))
        out.emplace_back(&control);
}

std::shared_ptr<Tooltip> tooltip_in_children(const Tulo::WidgetContainer& node, math::Point2i point, bool stop_at_screen);

std::shared_ptr<Tooltip> tooltip_of(const Control& control, math::Point2i point)
{
    // Children are asked only when their parent contains the point, so a part of a child sticking
    // out of its parent shows no tooltip.
    if (!control.is_enabled() || !control.is_visible() || !control.contains(point))
        return nullptr;
    if (auto found = tooltip_in_children(*control.widget(), point, false))
        return found;
    return control.tooltip();
}

std::shared_ptr<Tooltip> tooltip_in_children(const Tulo::WidgetContainer& node, math::Point2i point, bool stop_at_screen)
{
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // The break below ends the walk at a screen even when the point lies outside it or it has
        // no tooltip.
        const Control* control = Control::control_of(*it);
        if (!control)
            continue;
        if (auto found = tooltip_of(*control, point))
            return found;
        // Screens under the top one show no tooltips.
        if (stop_at_screen && dynamic_cast<const ScreenControl*>(control))
            break;
    }
    return nullptr;
}

}  // namespace

// Test vitality before using control: the pointer is plain and dangles once the control is
// destroyed.
AcceptedControl::AcceptedControl(Control* c) : vitality(c), control(c) {}

void gather_accepting(const Tulo::WidgetContainer& node, const events::Event& event, std::list<AcceptedControl>& out)
{
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Control* control = Control::control_of(*it))
            gather_control(*control, event, out);
}

std::shared_ptr<Tooltip> find_tooltip(const Tulo::WidgetContainer& root, math::Point2i point)
{
    return tooltip_in_children(root, point, true);
}

}  // namespace kovra::corvel
