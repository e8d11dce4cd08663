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

    void PresentFrame(const Tulo::Rect*) override
    {
        ++presents;
        clock.advance_us(present_us);
    }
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
