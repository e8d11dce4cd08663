#pragma once
// The rectangle holders tied to real items: ControlPropertyHolder, which every control with a
// skin path (not "multi_instances") keeps on the language manager; PropertyControlHolder, a
// rectangle holder bound to a control through updaters; PropertySpotHolder, bound to a spot
// and to the control in whose coordinates the spot lies. Stored rectangles move and size the
// items at once; an item moved by its own code leaves its texts as they were.

#include "corvel/layout_editor/rectangle_property_holder.h"

namespace kovra::corvel {

class BasicSpot;
class Control;

class ControlPropertyHolder final : public RectanglePropertyHolderBase {
public:
    // Declares nothing itself: the control declares "position" and "dimensions" right after.
    ControlPropertyHolder(Control* control, const std::string& id);

    // The stored position, but the control's real size.
    [[nodiscard]] math::Point2i position() override;
    [[nodiscard]] math::Dimensions2i dimensions() override;
    void set_position(math::Point2i position) override;
    void set_dimensions(math::Dimensions2i size) override;
    [[nodiscard]] math::Point2i global_position() override;
    // The control says it may be edited, is visible and stands on the top screen.
    [[nodiscard]] bool is_selectable() override;
    // What the control tells after a move or resize of its own: nothing is written back.
    void on_position_changed() {}
    void on_dimensions_changed() {}

private:
    Control* m_control;
};

class PropertyControlHolder final : public RectanglePropertyHolder {
public:
    // Declares the control's rectangle (sizes of 0 or less as 50) and binds the control to it.
    PropertyControlHolder(Control* control, const std::string& id, bool common);

    [[nodiscard]] math::Point2i global_position() override;
    [[nodiscard]] bool is_selectable() override;

private:
    Control* m_control;
};

class PropertySpotHolder final : public RectanglePropertyHolder {
public:
    // A fresh set puts the spot at (0, 0) and, unless position_only, sizes it 50 x 50.
    PropertySpotHolder(BasicSpot* spot, Control* owner, const std::string& id, bool position_only,
                       std::string manager_id);

    // The owner's screen position plus the spot's position.
    [[nodiscard]] math::Point2i global_position() override;
    [[nodiscard]] bool is_selectable() override;

private:
    BasicSpot* m_spot;
    Control* m_owner;
};

}  // namespace kovra::corvel
