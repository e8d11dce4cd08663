/*
 * Turns a widget tick into a control update measured in seconds and hands paint calls on through a
 * plain pointer, so the control must be alive whenever its widget is ticked or painted.
 */
#include "corvel/controls/control_impl.h"

#include "corvel/controls/control.h"
#include "corvel/controls/control_property_holder.h"

#include "framework/image/memory_image.h"
#include "framework/widgets/widget_host.h"
#include "framework/widgets/widget_manager.h"

namespace kovra::corvel {

namespace {

// The update step in seconds of the application whose widget tree ticks the control (10 ms
// without one).
float update_step_seconds(const Tulo::WidgetManager* manager)
{
    // A frame time of 16 ms gives 0.016; a missing manager or host gives 0.01.
    const int ms = manager && manager->Host() ? manager->Host()->FrameTimeMs() : 10;
    return static_cast<float>(ms) / 1000.0f;
}

}  // namespace

Control_Impl_::Control_Impl_(Control* owner, std::string path, Control* parent_control)
    : control(owner), skin_path(std::move(path)), parent(parent_control)
{
}

// Defined here, where the types held by the unique_ptr members are complete.
Control_Impl_::~Control_Impl_() = default;

void Control_Impl_::Tick()
{
    // The widget's own tick runs even while inactive; only the control's update is skipped then.
    Tulo::Widget::Tick();
    if (!IsInactive())
        control->update(update_step_seconds(Manager()));
}

void Control_Impl_::Paint(Tulo::Graphics* g) { control->draw(g); }
bool Control_Impl_::PaintsOpaquely() { return control->draws_opaquely(); }
bool Control_Impl_::KeepsPicture() const { return control->keeps_picture(); }

}  // namespace kovra::corvel
