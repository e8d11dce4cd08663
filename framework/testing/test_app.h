#pragma once
// An application object on the headless services for the framework's tests: every frame has
// something to draw, and presenting a frame takes present_us of the virtual clock.

#include "framework/app/tulo_app_base.h"
#include "platform/headless/headless_window_system.h"

#include <cstdint>

namespace Tulo::testing {

class TestApp : public TuloAppBase {
public:
    explicit TestApp(platform::HeadlessServices& headless) : TuloAppBase(headless.services), clock(headless.clock) {}

    // The tests drive the loop's steps, the window and the hooks one by one.
    using TuloAppBase::ApplyCommandLineParam;
    using TuloAppBase::DeleteWidgetLater;
    using TuloAppBase::DescribeRun;
    using TuloAppBase::DrawFrame;
    using TuloAppBase::ExitIfRunningTwice;
    using TuloAppBase::HandleDebugKey;
    using TuloAppBase::LoadSettings;
    using TuloAppBase::MakeMainWindow;
    using TuloAppBase::ProcessDeferredDeletes;
    using TuloAppBase::ProcessDeferredInput;
    using TuloAppBase::ProcessStep;
    using TuloAppBase::PumpStep;
    using TuloAppBase::ResetUpdateTimer;
    using TuloAppBase::StepFrame;
    using TuloAppBase::StepOnce;
    using TuloAppBase::StepTimed;

    void PresentFrame(const Tulo::Rect*) override
    {
        ++presents;
        clock.advance_us(present_us);
    }
    // The base's own present, on the display, past the counting override above.
    void PresentFrameOnDisplay(const Tulo::Rect* area) { TuloAppBase::PresentFrame(area); }
    void SaveSettings() override
    {
        ++saves;
        TuloAppBase::SaveSettings();
    }

    platform::HeadlessClock& clock;
    std::uint64_t present_us = 0;
    int presents = 0;
    int saves = 0;
    bool widgetsDirty = true;

protected:
    bool DrawDirtyWidgets() override { return widgetsDirty; }
};

}  // namespace Tulo::testing
