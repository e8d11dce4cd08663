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
enum DeveloperKey : std::uintptr_t { kReloadLetter = 0x52, kF2 = 0x71, kF3 = 0x72, kF8 = 0x77, kF10 = 0x79, kF11 = 0x7A };
constexpr double kSlowMotion = 0.25;
}  // namespace

bool TuloAppBase::HandleDebugKey(std::uintptr_t key)
{
    const bool shift = IsKeyHeld(platform::vk_shift);
    const bool ctrl = IsKeyHeld(platform::vk_control);
    switch (key) {
    case kReloadLetter:
        // Alt+R: the marked constants take the values now written in their sources. A box that
        // reported a failure swallowed the key releases, so the held keys are forgotten.
        if (IsKeyHeld(platform::vk_menu) && !ReloadTunableValues())
            mWidgetManager->mKeysDown.fill(false);
        return false;
    case kF3:
        if (!shift)
            mShowPerfOverlay = !mShowPerfOverlay;
        else {
            mShowPerfOverlay = true;
            mPerfOverlayKind = mPerfOverlayKind == 0 ? 1 : 0;
        }
        WidgetMarkAllDirty();
        if (mShowPerfOverlay)
            mDebugOverlay.Restart(Now());
        return false;
    case kF8:
        if (!shift) {
            ShowVideoStats();
        } else {
            SetDisplay3D(!IsDisplay3D(), true);
            (void)platform::message_box(FormatText("3D-Mode: %s", IsDisplay3D() ? "ON" : "OFF").c_str(), "Mode Switch", 0);
        }
        return true;
    case kF10:
        if (ctrl)
            mTiming.mUpdateMultiplier = mTiming.mUpdateMultiplier == kSlowMotion ? 1.0 : kSlowMotion;
        else if (shift) {
            mTiming.mSingleStepState = 0;
            ResetUpdateTimer(false);
        } else {
            mTiming.mSingleStepState = 1;
        }
        return true;
    case kF11:
        if (shift)
            DumpImages();
        else
            TakeScreenshot();
        return true;
    case kF2:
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
