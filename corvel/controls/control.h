#pragma once
// The base of every control of the GUI layer. A control owns one widget (Control_Impl_) that
// stands in its place in the framework's widget tree: position, size, visibility and the
// enabled state are the widget's, and the widget forwards ticks, paints and pointer input to
// the control's hooks. The screen system's events reach accepts and handle directly. A control
// made from a skin path takes its position and size from the skin and, unless the skin marks
// it "multi_instances", offers them to the layout editor as editable properties.
// Derive and override the hooks you need; on_set_... may change a value before it is applied.

#include "corvel/events/events.h"
#include "corvel/controls/vitality_informer.h"

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::corvel {

class Control_Impl_;
class Tooltip;

class Control : public VitalityInformer {
public:
    Control();
    explicit Control(const std::string& skin_path);
    // Reads the skin, then attaches itself to the parent (on top of its siblings).
    Control(Control* parent, const std::string& skin_path);
    // Detaches; children are not destroyed (their owners do that).
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Hit test of a point in screen coordinates: the rectangle, refined by the mask.
    [[nodiscard]] virtual bool contains(const math::Point2i& point) const;
    [[nodiscard]] virtual std::shared_ptr<Tooltip> tooltip() const;
    [[nodiscard]] virtual bool is_editable() const { return false; }
    [[nodiscard]] virtual EventAccepted accepts(const events::Event& event) { return {}; }
    [[nodiscard]] virtual EventHandled handle(const events::Event& event) { return {}; }
    // Once per update step while enabled (hidden or not), with the step in seconds.
    virtual void update(float seconds) {}
    // g is translated to the control's origin.
    virtual void draw(Tulo::Graphics* g) {}
    // True when the next draw puts an opaque pixel on every pixel of the control's bounds.
    [[nodiscard]] virtual bool draws_opaquely() { return false; }
    // True while draw only draws, and draws the same until mark_dirty is called (or the control
    // is resized, moved, enabled or disabled): its last picture is then laid again instead.
    [[nodiscard]] virtual bool keeps_picture() const { return false; }
    virtual void on_child_attached() {}
    virtual void on_set_position(math::Point2i& position) {}
    virtual void on_position_changed();
    virtual void on_set_dimensions(math::Dimensions2i& size) {}
    virtual void on_dimensions_changed();
    virtual void on_visibility_changed() {}

    // Takes the child from its former parent and puts it on top of this control's children.
    void attach_to(Control* child);
    void detach();
    [[nodiscard]] Control* parent() const;
    [[nodiscard]] Tulo::Widget* widget() const;
    // The control that owns the widget, or null for any other widget.
    [[nodiscard]] static Control* control_of(const Tulo::Widget* widget);

    void set_visible(bool visible);
    void hide() { set_visible(false); }
    [[nodiscard]] bool is_visible() const;
    void set_enabled(bool enabled);
    void disable() { set_enabled(false); }
    [[nodiscard]] bool is_enabled() const;
    void set_hand_cursor(bool on);
    void clear_hand_cursor() { set_hand_cursor(false); }
    // Marks the control for repainting; what it draws changed.
    void mark_dirty();
    [[nodiscard]] bool is_multi_instance() const;
    [[nodiscard]] const std::string& skin_path() const;
    void set_tooltip(std::shared_ptr<Tooltip> tooltip);
    // A copy of the image's pixels becomes the hit mask (null: no mask). Points outside the
    // mask, or on a pixel of alpha 0, are outside the control.
    void set_mask(Tulo::Image* image);

    // Relative to the parent, and in screen coordinates.
    [[nodiscard]] math::Point2i position() const;
    [[nodiscard]] math::Point2i global_position() const;
    [[nodiscard]] math::Dimensions2i dimensions() const;
    void set_position(const math::Point2i& position);
    // Negative sizes become 0 before anything else.
    void set_dimensions(const math::Dimensions2i& size);
    // With "align" ("center", "right") and "position" at the path: places the control there.
    void align(const std::string& path);
    void align() { align(skin_path()); }
    // Whether the screen whose root holds this control is the top screen.
    [[nodiscard]] bool is_on_top_screen() const;
    // Draws the control and its children with their origin at (x, y) of g, whatever the
    // widget manager's modal state says (screen captures).
    void draw_at(Tulo::Graphics* g, int x, int y);

private:
    void read_skin();

    std::unique_ptr<Control_Impl_> m_impl;
};

}  // namespace kovra::corvel
