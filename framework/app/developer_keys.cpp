// The developer keys of the application base, on while switched on with Ctrl+Alt+K.
#include "framework/app/performance_timing.h"
#include "framework/app/tulo_app_base.h"
#include "framework/app/tunable_values.h"

#include "framework/util/format_text.h"
#include "framework/widgets/widget_manager.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"

namespace Tulo {

namespace {
constexpr double kSlowMotion = 0.25;
}  // namespace

bool TuloAppBase::HandleDebugKey(std::uintptr_t key)
{
    const bool shift = IsKeyHeld(platform::vk_shift);
    const bool ctrl = IsKeyHeld(platform::vk_control);
    switch (key) {
    case platform::letter_key('R'):
        // Alt+R: the marked constants take the values now written in their sources. A box that
        // reported a failure swallowed the key releases, so the held keys are forgotten.
        if (IsKeyHeld(platform::vk_menu) && !ReloadTunableValues())
            mWidgetManager->mKeysDown.fill(false);
        return false;
    case platform::vk_f3:
        if (!shift)
            mTiming.mShowPerfOverlay = !mTiming.mShowPerfOverlay;
        else {
            mTiming.mShowPerfOverlay = true;
            mTiming.mPerfOverlayKind = mTiming.mPerfOverlayKind == 0 ? 1 : 0;
        }
        WidgetMarkAllDirty();
        if (mTiming.mShowPerfOverlay)
            mDebugOverlay.Restart(Now());
        return false;
    case platform::vk_f8:
        if (!shift) {
            ShowVideoStats();
        } else {
            mDisplayModes.SetDisplay3D(!IsDisplay3D(), true);
            (void)platform::message_box(FormatText("3D-Mode: %s", IsDisplay3D() ? "ON" : "OFF").c_str(), "Mode Switch", 0);
        }
        return true;
    case platform::vk_f10:
        if (ctrl)
            mTiming.mUpdateMultiplier = mTiming.mUpdateMultiplier == kSlowMotion ? 1.0 : kSlowMotion;
        else if (shift) {
            mTiming.mSingleStepState = 0;
            ResetUpdateTimer(false);
        } else {
            mTiming.mSingleStepState = 1;
        }
        return true;
    case platform::vk_f11:
        if (shift)
            DumpImages();
        else
            TakeScreenshot();
        return true;
    case platform::vk_f2:
        if (IsTimingRunning()) {
            StopTiming();
            (void)platform::message_box(TimingReport().c_str(), "Perf Results", 0);
            ResetUpdateTimer(false);
        } else {
            ResetUpdateTimer(false);
            StartTiming(false);
        }
        return false;
    default:
        return false;
    }
}

}  // namespace Tulo
