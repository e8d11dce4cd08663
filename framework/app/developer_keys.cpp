// The application base's keys: the switches and the developer keys.
#include "framework/app/developer_keys.h"

#include "framework/app/performance_timing.h"
#include "framework/app/tulo_app_base.h"
#include "framework/app/tunable_values.h"

#include "framework/util/format_text.h"
#include "framework/widgets/widget_manager.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"

namespace Tulo {

namespace {

// Exactly representable in binary, so the test for equality that switches slow motion off again
// holds.
constexpr double kSlowMotion = 0.25;

constexpr unsigned kShiftCtrl = kShiftHeld | kCtrlHeld;
constexpr unsigned kCtrlAlt = kCtrlHeld | kAltHeld;
// Each row gives a key, the modifiers that matter, those of them that must be held, and for most
// rows the switch the key depends on. Rows sharing a key must exclude each other: F10 is slow
// motion with Ctrl, ends single steps with Shift but no Ctrl, and steps with neither. The first
// three rows carry no kDeveloperKeys and so do not depend on it.
constexpr KeyBinding<DeveloperKeyAction> kDeveloperKeyTable[] = {
    {{platform::vk_return, kAltHeld, kAltHeld}, DeveloperKeyAction::switch_full_screen, "switch between a window and full screen"},
    {{platform::vk_f4, kAltHeld, kAltHeld}, DeveloperKeyAction::close_window, "close the window"},
    {{platform::letter_key('K'), kCtrlAlt, kCtrlAlt}, DeveloperKeyAction::switch_developer_keys, "switch the developer keys on or off"},
    {{platform::letter_key('R'), kAltHeld, kAltHeld, kDeveloperKeys}, DeveloperKeyAction::reload_tunables, "reload the tunable constants"},
    {{platform::vk_f3, kShiftHeld, kNoModifier, kDeveloperKeys}, DeveloperKeyAction::toggle_overlay, "toggle the frame-rate overlay"},
    {{platform::vk_f3, kShiftHeld, kShiftHeld, kDeveloperKeys}, DeveloperKeyAction::step_overlay, "move the frame-rate overlay"},
    {{platform::vk_f8, kShiftHeld, kNoModifier, kDeveloperKeys}, DeveloperKeyAction::video_stats, "show the display statistics"},
    {{platform::vk_f8, kShiftHeld, kShiftHeld, kDeveloperKeys}, DeveloperKeyAction::switch_3d, "switch 3D mode"},
    {{platform::vk_f10, kCtrlHeld, kCtrlHeld, kDeveloperKeys}, DeveloperKeyAction::slow_motion, "slow motion on or off"},
    {{platform::vk_f10, kShiftCtrl, kShiftHeld, kDeveloperKeys}, DeveloperKeyAction::resume, "end single steps"},
    {{platform::vk_f10, kShiftCtrl, kNoModifier, kDeveloperKeys}, DeveloperKeyAction::single_step, "step once"},
    {{platform::vk_f11, kShiftHeld, kNoModifier, kDeveloperKeys}, DeveloperKeyAction::screenshot, "save a screenshot"},
    {{platform::vk_f11, kShiftHeld, kShiftHeld, kDeveloperKeys}, DeveloperKeyAction::image_dump, "dump every image"},
    {{platform::vk_f2, 0, 0, kDeveloperKeys}, DeveloperKeyAction::perf_timer, "start or stop the performance timer"},
};

}  // namespace

// The span points at the static table, so it stays valid for the whole run and copies nothing.
std::span<const KeyBinding<DeveloperKeyAction>> DeveloperKeys() { return kDeveloperKeyTable; }

// Looks the key up with the modifiers held now and carries out its action. A false result does not
// mean that nothing happened: reloading, the overlay keys and the performance timer return false
// after doing their work.
bool TuloAppBase::HandleDebugKey(std::uintptr_t key)
{
    const KeyBinding<DeveloperKeyAction>* binding =
        FindKeyBinding(DeveloperKeys(), static_cast<std::uint32_t>(key), HeldModifiers(), kDeveloperKeys);
    if (!binding)
        return false;
    using enum DeveloperKeyAction;
    switch (binding->action) {
    case switch_full_screen:
    case close_window:
    case switch_developer_keys:
        return false;  // the key-down handling's, not a developer key
    case reload_tunables:
        // The marked constants take the values now written in their sources. A box that reported
        // a failure swallowed the key releases, so the held keys are forgotten.
        if (!ReloadTunableValues())
            mWidgetManager->mKeysDown.fill(false);
        return false;
    case toggle_overlay:
    case step_overlay:
        if (binding->action == toggle_overlay)
            mTiming.SetShowPerfOverlay(!mTiming.ShowPerfOverlay());
        else {
            mTiming.SetShowPerfOverlay(true);
            // Moving the overlay also turns it on, then alternates between kinds 0 and 1.
            mTiming.SetPerfOverlayKind(mTiming.PerfOverlayKind() == 0 ? 1 : 0);
        }
        // Needed when the overlay goes off as well, so that what it covered is drawn again.
        WidgetMarkAllDirty();
        if (mTiming.ShowPerfOverlay())
            mDebugOverlay.Restart(Now());
        return false;
    case video_stats:
        ShowVideoStats();
        return true;
    case switch_3d:
        // The mode is asked again for the message, which thus reports the mode now in force and
        // not the one requested.
        mDisplayModes.SetDisplay3D(!IsDisplay3D(), true);
        (void)platform::message_box(FormatText("3D-Mode: %s", IsDisplay3D() ? "ON" : "OFF").c_str(), "Mode Switch", 0);
        return true;
    case slow_motion:
        // Switching off returns to 1.0, not to a multiplier set before; any value other than 0.25
        // counts as off.
        mTiming.SetUpdateMultiplier(mTiming.UpdateMultiplier() == kSlowMotion ? 1.0 : kSlowMotion);
        return true;
    case resume:
        mTiming.SetSingleStepState(0);
        // The timer is reset on leaving single steps, not on each step.
        ResetUpdateTimer(false);
        return true;
    case single_step:
        mTiming.SetSingleStepState(1);
        return true;
    case screenshot:
        TakeScreenshot();
        return true;
    case image_dump:
        DumpImages();
        return true;
    case perf_timer:
        if (IsTimingRunning()) {
            StopTiming();
            (void)platform::message_box(TimingReport().c_str(), "Perf Results", 0);
            // Reset after the box has closed, because time passes while it waits for an answer.
            ResetUpdateTimer(false);
        } else {
            // Here the reset comes before the measuring starts, so it is not part of what is
            // measured.
            ResetUpdateTimer(false);
            StartTiming(false);
        }
        return false;
    }
    return false;
}

}  // namespace Tulo
