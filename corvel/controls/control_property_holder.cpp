/*
 * Ties editable rectangles to live controls and spots. The first holder works through stored
 * texts: its setters write property text and don't touch the control directly, while its size is
 * read from the control. The other two declare their properties in the constructor, with updaters
 * that pass new values to the item. All three hold bare pointers, so the control, spot and owner
 * must be alive whenever a holder uses them.
 */
#include "corvel/controls/control_property_holder.h"

#include "corvel/controls/basic_spot.h"
#include "corvel/controls/control.h"
#include "corvel/look/property_text.h"

namespace kovra::corvel {

ControlPropertyHolder::ControlPropertyHolder(Control* control, const std::string& id)
    : RectanglePropertyHolderBase(id, false), m_control(control)
{
    register_with_editor();
}

math::Point2i ControlPropertyHolder::position() { return stored_point("position", m_control->position()); }
math::Dimensions2i ControlPropertyHolder::dimensions() { return m_control->dimensions(); }
void ControlPropertyHolder::set_position(math::Point2i position) { set_text("position", to_property_text(position)); }
void ControlPropertyHolder::set_dimensions(math::Dimensions2i size) { set_text("dimensions", to_property_text(size)); }
math::Point2i ControlPropertyHolder::global_position() { return m_control->global_position(); }

bool ControlPropertyHolder::is_selectable()
{
    return m_control->is_editable() && m_control->is_visible() && m_control->is_on_top_screen();
}

// The results are dropped because the calls are made to declare the properties and attach the
// updaters. The lambdas capture the control pointer itself, so no updater may run after the
// control is gone.
PropertyControlHolder::PropertyControlHolder(Control* control, const std::string& id, bool common)
    : RectanglePropertyHolder(id, control->position(), control->dimensions(), common), m_control(control)
{
    (void)get_point("position", control->position(),
                    make_updater<math::Point2i>([control](const math::Point2i& p) { control->set_position(p); }));
    (void)get_dimensions(
        "dimensions", control->dimensions(),
        make_updater<math::Dimensions2i>([control](const math::Dimensions2i& d) { control->set_dimensions(d); }));
}

math::Point2i PropertyControlHolder::global_position() { return m_control->global_position(); }
bool PropertyControlHolder::is_selectable() { return m_control->is_visible() && m_control->is_on_top_screen(); }

PropertySpotHolder::PropertySpotHolder(BasicSpot* spot, Control* owner, const std::string& id, bool position_only,
                                       std::string manager_id)
    : RectanglePropertyHolder(id, std::move(manager_id)), m_spot(spot), m_owner(owner)
{
    (void)get_point("position", spot->position(),
                    make_updater<math::Point2i>([spot](const math::Point2i& p) { spot->set_position(p); }));
    // With position_only no size property is bound here, so stored texts can move the spot but not
    // resize it.
    if (!position_only)
        (void)get_dimensions(
            "dimensions", spot->dimensions(),
            make_updater<math::Dimensions2i>([spot](const math::Dimensions2i& d) { spot->set_dimensions(d); }));
}

math::Point2i PropertySpotHolder::global_position()
{
    // An owner at (100, 50) and a spot at (10, 5) give (110, 55).
    const math::Point2i origin = m_owner ? m_owner->global_position() : math::Point2i();
    const math::Point2i at = m_spot->position();
    return {origin.x() + at.x(), origin.y() + at.y()};
}

// The spot's visibility is not asked for, and a spot without an owner can't be selected.
bool PropertySpotHolder::is_selectable() { return m_owner && m_owner->is_on_top_screen(); }

}  // namespace kovra::corvel
