/*
 * Runs the options against a fresh config store and a target that records what it is told. The
 * tests follow the values from loading through the setters to apply, and check the options, the
 * store and the target against each other. The display's answer after a switch is set by the test,
 * which lets a row play a display that obeys, refuses or cannot tell.
 */
#include "gui/app/game_options.h"

#include "base/config/config_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kovra::game {
namespace {

// The starting values mark calls that have not happened: -1 is no valid volume, and an empty
// optional means the cursor mode was not set.
struct RecordingTarget final : GameOptionsTarget {
    void switch_display_mode(bool windowed, bool acceleration_3d) override
    {
        switches.emplace_back(windowed, acceleration_3d);
    }
    std::optional<DisplayMode> display_mode() const override { return in_force; }
    void set_custom_cursors(bool on) override { custom_cursors = on; }
    void set_sound_volume(double volume) override { sound = volume; }
    void set_music_volume(double volume) override { music = volume; }

    // A switch does not move this value. Left empty, it makes apply keep the chosen mode.
    std::optional<DisplayMode> in_force;  // what the display runs in after a switch
    std::vector<std::pair<bool, bool>> switches;  // (windowed, 3d)
    std::optional<bool> custom_cursors;
    double sound = -1;
    double music = -1;
};

TEST(GameOptions, FirstOpeningWritesTheDefaultsAndAppliesTheVolumes)
{
    corvel::ConfigStore store(true);
    RecordingTarget target;
    const GameOptions options(target, store);
    EXPECT_FALSE(options.full_screen());
    EXPECT_TRUE(options.acceleration_3d());
    EXPECT_TRUE(options.custom_cursors());
    EXPECT_EQ(options.sound_volume(), 50);
    EXPECT_EQ(options.music_volume(), 50);
    EXPECT_EQ(store.get("sound/@volume", std::string()), "50");
    EXPECT_EQ(store.get("music/@volume", std::string()), "50");
    EXPECT_TRUE(store.get("screen/@acceleration_3d", false));
    EXPECT_DOUBLE_EQ(target.sound, 0.5);
    EXPECT_DOUBLE_EQ(target.music, 0.5);
    // Opening the options must not touch the display, even though defaults were just written.
    EXPECT_TRUE(target.switches.empty());
}

TEST(GameOptions, StoredValuesAreKept)
{
    corvel::ConfigStore store(true);
    // Each value differs from its default (off, on, on, 50, 50), so a load that ignored the store
    // would be noticed.
    store.set("screen/@full_screen", true);
    store.set("screen/@acceleration_3d", false);
    store.set("screen/@custom_cursors", false);
    store.set("sound/@volume", 20);
    store.set("music/@volume", 75);
    RecordingTarget target;
    const GameOptions options(target, store);
    EXPECT_TRUE(options.full_screen());
    EXPECT_FALSE(options.acceleration_3d());
    EXPECT_FALSE(options.custom_cursors());
    EXPECT_DOUBLE_EQ(target.sound, 0.2);
    EXPECT_DOUBLE_EQ(target.music, 0.75);
}

TEST(GameOptions, ApplySwitchesTheDisplayOnlyWhenTheModeChanged)
{
    using Change = std::function<void(GameOptions&)>;
    // With the defaults, full screen is off and 3-D is on. Turning full screen on therefore
    // expects (false, true), and turning 3-D off expects (true, false). Setting full screen to the
    // value already stored is no change, because apply compares with the store and does not track
    // setter calls.
    const struct {
        const char* name;
        Change change;
        std::vector<std::pair<bool, bool>> switches;
    } cases[] = {
        {"volumes only", [](GameOptions& o) { o.set_sound_volume(10); o.set_music_volume(90); }, {}},
        {"full screen to its stored value", [](GameOptions& o) { o.set_full_screen(false); }, {}},
        {"full screen on", [](GameOptions& o) { o.set_full_screen(true); }, {{false, true}}},
        {"3d off", [](GameOptions& o) { o.set_acceleration_3d(false); }, {{true, false}}},
        {"cursors off", [](GameOptions& o) { o.set_custom_cursors(false); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own store, since apply writes to it and would change the starting
        // point of the next row.
        corvel::ConfigStore store(true);
        RecordingTarget target;
        GameOptions options(target, store);
        c.change(options);
        options.apply();
        EXPECT_EQ(target.switches, c.switches);
        // The cursor mode is handed over on every apply, also in the rows that change something
        // else.
        EXPECT_EQ(target.custom_cursors, options.custom_cursors());
        EXPECT_EQ(store.get("screen/@full_screen", true), options.full_screen());
        EXPECT_EQ(store.get("screen/@acceleration_3d", false), options.acceleration_3d());
        EXPECT_EQ(store.get("screen/@custom_cursors", true), options.custom_cursors());
        // The fallback of -1 cannot be mistaken for a volume, so a missing key would fail here.
        EXPECT_EQ(store.get("sound/@volume", -1), options.sound_volume());
        EXPECT_EQ(store.get("music/@volume", -1), options.music_volume());
    }
}

TEST(GameOptions, ASwitchThatFailedTakesTheChangedValueBackToTheModeInForce)
{
    using Change = std::function<void(GameOptions&)>;
    // In the row with 3-D refused, the option goes from on to off while the display still reports
    // 3-D, so the value returns to on. In the row without 3-D, only full screen differs from the
    // store, so only full screen is taken from the display and the 3-D value stays on.
    const struct {
        const char* name;
        Change change;
        std::optional<DisplayMode> in_force;
        bool full_screen;  // shown and stored afterwards
        bool acceleration_3d;
    } cases[] = {
        {"full screen refused", [](GameOptions& o) { o.set_full_screen(true); }, DisplayMode{true, true}, false, true},
        {"full screen taken", [](GameOptions& o) { o.set_full_screen(true); }, DisplayMode{false, true}, true, true},
        {"3d refused", [](GameOptions& o) { o.set_acceleration_3d(false); }, DisplayMode{true, true}, false, true},
        // The display never ran in 3-D: the wish for it is kept while full screen changes.
        {"full screen without 3d", [](GameOptions& o) { o.set_full_screen(true); }, DisplayMode{false, false}, true, true},
        {"target cannot tell", [](GameOptions& o) { o.set_full_screen(true); }, std::nullopt, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        corvel::ConfigStore store(true);
        RecordingTarget target;
        // Set before apply, which asks for the mode right after the switch.
        target.in_force = c.in_force;
        GameOptions options(target, store);
        c.change(options);
        options.apply();
        // One switch is expected even when it was refused: apply corrects the value and does not
        // try again.
        EXPECT_EQ(target.switches.size(), 1u);
        EXPECT_EQ(options.full_screen(), c.full_screen);
        EXPECT_EQ(options.acceleration_3d(), c.acceleration_3d);
        // The fallback is the opposite of the expected value, so a key that is missing fails the
        // check instead of passing by chance.
        EXPECT_EQ(store.get("screen/@full_screen", !c.full_screen), c.full_screen);
        EXPECT_EQ(store.get("screen/@acceleration_3d", !c.acceleration_3d), c.acceleration_3d);
    }
}

TEST(GameOptions, VolumeSettersReachTheTargetAtOnce)
{
    corvel::ConfigStore store(true);
    RecordingTarget target;
    GameOptions options(target, store);
    options.set_sound_volume(30);
    EXPECT_DOUBLE_EQ(target.sound, 0.3);
    // Zero has to replace the 0.5 handed over at construction, so silence is passed on like any
    // other volume.
    options.set_music_volume(0);
    EXPECT_DOUBLE_EQ(target.music, 0.0);
    EXPECT_EQ(store.get("sound/@volume", -1), 50);  // stored only by apply
}

}  // namespace
}  // namespace kovra::game
