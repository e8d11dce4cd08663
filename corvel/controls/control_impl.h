#pragma once
// The widget of a control: it stands in the widget tree in the control's place and forwards the
// framework's ticks and paints to the control. A control hears the pointer and the keys only as
// the screen system's events (accepts, handle), never through the widget's own pointer hooks.

#include "framework/widgets/widget.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::corvel {

class Control;
class ControlPropertyHolder;
class Tooltip;

class Control_Impl_ final : public Tulo::Widget {
public:
    Control_Impl_(Control* control, std::string skin_path, Control* parent);
    ~Control_Impl_() override;

    void Tick() override;
    void Paint(Tulo::Graphics* g) override;
    [[nodiscard]] bool PaintsOpaquely() override;
    [[nodiscard]] bool KeepsPicture() const override;

    Control* control;
    std::string skin_path;
    Control* parent;
    std::shared_ptr<Tooltip> tooltip;
    std::unique_ptr<Tulo::MemoryImage> mask;
    std::unique_ptr<ControlPropertyHolder> property_holder;
    bool multi_instance = false;
};

}  // namespace kovra::corvel
