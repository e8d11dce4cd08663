/*
 * Checks the developer keys by calling HandleDebugKey directly on a headless application. KeysApp
 * answers the question of which modifier keys are down from a set the test fills, so no keyboard
 * is needed. The first test looks at the overlay, single-step and speed state after each key, the
 * second at the F2 timer and the message box with its report.
 */
#include "framework/app/performance_timing.h"
#include "framework/testing/test_app.h"

#include "platform/message_box.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class KeysApp : public Tulo::testing::TestApp {
public:
    using TestApp::TestApp;
    std::set<std::uint32_t> held;

protected:
    // Replaces the real key state, so a test changes the modifiers by assigning the set.
    bool IsKeyHeld(std::uint32_t key) const override { return held.count(key) != 0; }
};

TEST(DeveloperKeys, OverlayStepAndSpeedKeys)
{
    platform::HeadlessServices headless;
    KeysApp app(headless);
    // The rows share one application and build on each other, so their order matters: Shift+F10
    // can show a return to 0 just because F10 set the single step to 1 before it. The F10 keys are
    // reported as used up, the F3 keys are not.
    const struct {
        const char* name;
        std::uintptr_t key;
        std::set<std::uint32_t> held;
        bool usedUp;
        bool overlay;
        int kind;
        int singleStep;
        double multiplier;
    } steps[] = {
        {"F3 shows", 0x72, {}, false, true, 0, 0, 1.0},
        {"F3 hides", 0x72, {}, false, false, 0, 0, 1.0},
        {"Shift+F3 shows mouse", 0x72, {platform::vk_shift}, false, true, 1, 0, 1.0},
        {"Shift+F3 back to rate", 0x72, {platform::vk_shift}, false, true, 0, 0, 1.0},
        {"F10 steps", 0x79, {}, true, true, 0, 1, 1.0},
        {"Shift+F10 runs", 0x79, {platform::vk_shift}, true, true, 0, 0, 1.0},
        {"Ctrl+F10 slows", 0x79, {platform::vk_control}, true, true, 0, 0, 0.25},
        {"Ctrl+F10 again", 0x79, {platform::vk_control}, true, true, 0, 0, 1.0},
        {"other key", 'A', {}, false, true, 0, 0, 1.0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        app.held = s.held;
        EXPECT_EQ(app.HandleDebugKey(s.key), s.usedUp);
        EXPECT_EQ(app.Timing().ShowPerfOverlay(), s.overlay);
        EXPECT_EQ(app.Timing().PerfOverlayKind(), s.kind);
        EXPECT_EQ(app.Timing().SingleStepState(), s.singleStep);
        EXPECT_EQ(app.Timing().UpdateMultiplier(), s.multiplier);
    }
}

TEST(DeveloperKeys, F2StartsAndStopsTheTimerWithItsReport)
{
    std::vector<std::string> captions;
    // Answers the box at once, so the test does not wait for a user, and keeps its caption.
    const auto previous = platform::set_message_box_handler([&](const char*, const char* caption, std::uint32_t, void*) {
        captions.push_back(caption);
        return 1;
    });
    platform::HeadlessServices headless;
    KeysApp app(headless);
    EXPECT_FALSE(app.HandleDebugKey(0x71));
    EXPECT_TRUE(Tulo::IsTimingRunning());
    EXPECT_FALSE(app.HandleDebugKey(0x71));
    EXPECT_FALSE(Tulo::IsTimingRunning());
    EXPECT_EQ(captions, std::vector<std::string>{"Perf Results"});
    // The handler refers to a local vector, so it must be gone before the test returns.
    platform::set_message_box_handler(previous);
}

}  // namespace
