/*
 * Clicks, drags and keys are fed to the options box, and each result is looked for where it has to
 * land: in the application's window, display and mixer, in the stored user configuration, and on
 * the box's own controls. Each test builds its own OptionsFixture, which reloads the process-wide
 * configuration so that keys stored by one test don't reach the next. Tests that need a main
 * window call open_window() before push_options(); the others run the box without a display. The
 * box's answers are collected in a list, so an empty list means it has not been answered.
 */
#include "gui/menus/options_screen.h"

#include "gui/menus/credits_screen.h"
#include "gui/menus/menu_screen_makers.h"
#include "gui/menus/tests/menus_fixture.h"
#include "gui/play/game_screen.h"

#include "base/config/config_store.h"
#include "corvel/controls/image_check_button.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/slidebar.h"
#include "framework/display/display_interface.h"
#include "framework/sound/bass_music_interface.h"
#include "framework/sound/dsound_manager.h"
#include "framework/testing/app_parts_access.h"
#include "platform/display_device.h"
#include "platform/headless/headless_display_services.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::MenusFixture;

// The options box over the fake application, which gets a headless display (a 160 x 120
// window), a sound manager and a music engine, and a user configuration without any key.
struct OptionsFixture : MenusFixture {
    // The base and the members exist before this body runs, so the temporary folder is already
    // there. The file named in it was never written, hence the discarded result of load().
    OptionsFixture()
    {
        (void)corvel::user_config().load((empty_folder.path() / "config_user.cfg.xml").string());
        platform::Services& services = f.app.Services();
        display = platform::make_headless_display_services(*services.windows, *services.clock);
        // The sound engines get a window of their own, so the volume tests work without
        // open_window().
        sound_window = services.windows->create_window(platform::WindowOptions{});
        // The application takes ownership of both engines. Their concrete types matter:
        // effects_volume() and music_volume() cast back to them unchecked.
        Tulo::testing::AppPartsAccess::SetSoundManager(f.app.SoundLevels(), std::make_unique<Tulo::DSoundManager>(services.audio.get(), services.windows.get(),
                                                                    *services.clock, sound_window, false));
        Tulo::testing::AppPartsAccess::SetMusicInterface(f.app.SoundLevels(), std::make_unique<Tulo::BassMusicInterface>(services.audio.get(), sound_window));
    }
    // Members are destroyed before the base, so the display services go while the application
    // still lives. It must let go of its display first, and then of the devices behind it.
    ~OptionsFixture()
    {
        Tulo::testing::AppPartsAccess::SetDisplay(f.app.DisplayModes(), nullptr);
        f.app.DisplayModes().UseDisplayDevices(nullptr);
    }
    // The size and the display devices are set before the main window is made. Only tests that
    // call this have a display to ask about.
    void open_window()
    {
        f.app.Window().SizeDrawingArea(160, 120);
        f.app.DisplayModes().UseDisplayDevices(display.get());
        f.app.MakeMainWindow();
    }
    // The callback holds a plain pointer to the fixture, so the box must not answer after the
    // fixture is gone. It only records the answer and leaves the box on the screen stack.
    std::shared_ptr<OptionsScreen> push_options()
    {
        auto box = std::make_shared<OptionsScreen>(&f.system);
        box->set_callback([this](ButtonId id) { answers.push_back(id); });
        push(box);
        return box;
    }
    [[nodiscard]] double effects_volume() const
    {
        return static_cast<Tulo::DSoundManager&>(*f.app.SoundLevels().GetSoundManager()).GetEffectsVolume();
    }
    // Asks the engine beneath the interface, so a volume that never got that far fails the test.
    [[nodiscard]] double music_volume() const
    {
        return static_cast<Tulo::BassMusicInterface&>(*f.app.SoundLevels().GetMusicInterface()).Engine().GetGlobalVolume();
    }
    // Read from the headless device itself rather than from the application's own flags.
    [[nodiscard]] platform::CooperativeLevel display_level() const
    {
        return display->display->cooperative_level();
    }

    platform::testing::TempDir empty_folder;
    std::unique_ptr<platform::DisplayServices> display;
    platform::WindowHandle sound_window = platform::no_window;
    std::vector<ButtonId> answers;
};

// Each get() is given a default that differs from the expected value, such as -1 for a volume of
// 50, so a key that was not written fails instead of passing by accident.
TEST(OptionsScreen, AFreshUserConfigurationGetsTheFiveKeysWithTheirDefaults)
{
    OptionsFixture o;
    corvel::ConfigStore& user = corvel::user_config();
    for (const char* key :
         {"screen/@full_screen", "screen/@acceleration_3d", "screen/@custom_cursors", "sound/@volume", "music/@volume"})
        ASSERT_FALSE(user.exists(key)) << key;
    const auto box = o.push_options();
    EXPECT_FALSE(user.get("screen/@full_screen", true));
    EXPECT_TRUE(user.get("screen/@acceleration_3d", false));
    EXPECT_TRUE(user.get("screen/@custom_cursors", false));
    EXPECT_EQ(user.get("sound/@volume", -1), 50);
    EXPECT_EQ(user.get("music/@volume", -1), 50);
    // The stored volumes reach the mixer at once.
    EXPECT_DOUBLE_EQ(o.effects_volume(), 0.5);
    EXPECT_DOUBLE_EQ(o.music_volume(), 0.5);
    // The box shows them; "/cancel" is never shown; without a 3-D display the 3-D box is off.
    EXPECT_EQ(box->sound_slider().percent(), 50);
    EXPECT_EQ(box->music_slider().percent(), 50);
    EXPECT_FALSE(box->full_screen_box().is_checked());
    EXPECT_TRUE(box->custom_cursors_box().is_checked());
    EXPECT_FALSE(box->cancel_button().is_visible());
    EXPECT_FALSE(box->acceleration_box().is_checked());
    EXPECT_FALSE(box->acceleration_box().is_enabled());
    EXPECT_TRUE(box->settings().acceleration_3d());  // the wish is kept for a display that has 3-D
}

TEST(OptionsScreen, VolumesReachTheMixerAndAreStoredAtOnce)
{
    OptionsFixture o;
    const auto box = o.push_options();
    // Drops what pushing the box may have recorded, so that the list compared below covers the
    // slider moves alone.
    o.f.app.calls.clear();
    box->music_slider().report(0.25);
    EXPECT_DOUBLE_EQ(o.music_volume(), 0.25);
    EXPECT_EQ(corvel::user_config().get("music/@volume", -1), 25);

    // The sample plays only once the thumb is let go: the pointer takes the thumb, drags it to
    // 30 % and on to 80 %, and lets go there.
    corvel::Slidebar& sound = box->sound_slider();
    const Tulo::Point origin = sound.GetScreenPosition();
    // The distance the thumb's left edge can travel: the slider's width less the thumb's own.
    const int free = sound.GetWidth() - sound.ThumbImage()->GetWidth();
    const int grab_x = origin.x + sound.ThumbPlace().x + 5, y = origin.y + sound.GetHeight() / 2;
    // Gives the pointer position that puts the thumb at a fraction of its travel. The 5 repeats
    // the grab offset of grab_x. With a travel of 100, 0.3 gives 30 for the thumb's edge and 35
    // for the pointer, both counted from the slider's left.
    const auto at = [&](double fraction) { return origin.x + static_cast<int>(fraction * free + 0.5) + 5; };
    Tulo::WidgetManager& pointer = o.f.root;
    pointer.PointerMoved(grab_x, y);
    pointer.PointerPressed(grab_x, y, Tulo::kClickLeft);
    ASSERT_TRUE(sound.Dragging());
    pointer.PointerMoved(at(0.3), y);
    EXPECT_DOUBLE_EQ(o.effects_volume(), 0.3);
    EXPECT_EQ(corvel::user_config().get("sound/@volume", -1), 30);
    EXPECT_TRUE(o.f.app.calls.empty());
    pointer.PointerMoved(at(0.8), y);
    EXPECT_TRUE(o.f.app.calls.empty());
    pointer.PointerReleased(at(0.8), y, Tulo::kClickLeft);
    EXPECT_FALSE(sound.Dragging());
    EXPECT_DOUBLE_EQ(o.effects_volume(), 0.8);
    // Comparing the whole list proves one chime for the entire drag, and no other recorded call.
    EXPECT_EQ(o.f.app.calls, std::vector<std::string>{"sound data/sounds/chime"});
    EXPECT_TRUE(o.answers.empty());  // the box stays until it is answered
}

TEST(OptionsScreen, FullScreenSwitchesTheWindowAtOnceAndBack)
{
    OptionsFixture o;
    o.open_window();
    ASSERT_TRUE(o.f.app.DisplayModes().Display());
    ASSERT_EQ(o.display_level(), platform::CooperativeLevel::normal);
    const auto box = o.push_options();

    // Kept before the click, because the switch replaces the main window and its handle.
    const platform::WindowHandle windowed = o.f.app.Window().MainWindow();
    o.click(box->full_screen_box());
    EXPECT_FALSE(o.f.app.Window().Windowed());
    EXPECT_FALSE(o.f.app.DisplayModes().Display()->IsWindowed());
    EXPECT_EQ(o.display_level(), platform::CooperativeLevel::full_screen_exclusive);
    EXPECT_NE(o.f.app.Window().MainWindow(), windowed);  // a window of the other kind
    EXPECT_TRUE(corvel::user_config().get("screen/@full_screen", false));
    EXPECT_TRUE(box->full_screen_box().is_checked());

    o.click(box->full_screen_box());
    EXPECT_TRUE(o.f.app.Window().Windowed());
    EXPECT_EQ(o.display_level(), platform::CooperativeLevel::normal);
    EXPECT_FALSE(corvel::user_config().get("screen/@full_screen", true));

    // The cursors leave the display as it is.
    const platform::WindowHandle before = o.f.app.Window().MainWindow();
    // An unchanged handle shows that no new window was made for this option.
    o.click(box->custom_cursors_box());
    EXPECT_EQ(o.f.app.Window().MainWindow(), before);
    EXPECT_FALSE(o.f.app.DisplayModes().CustomCursorsEnabled());
    EXPECT_FALSE(corvel::user_config().get("screen/@custom_cursors", true));
    EXPECT_TRUE(o.answers.empty());
}

TEST(OptionsScreen, AWindowThatCannotBeHadLeavesFullScreenShownAndStored)
{
    OptionsFixture o;
    // The stored key and the window's mode are both set to full screen before the window and the
    // box are made, so they agree at the start. The click then asks for a window, is refused, and
    // must leave the box checked and the key true.
    corvel::user_config().set("screen/@full_screen", true);
    Tulo::testing::AppPartsAccess::SetWindowed(o.f.app.Window(), false);
    o.open_window();
    Tulo::testing::AppPartsAccess::SetWindowedImpossible(o.f.app.Window(), true);  // the desktop is too small for the window
    const auto box = o.push_options();
    ASSERT_TRUE(box->full_screen_box().is_checked());
    o.click(box->full_screen_box());
    EXPECT_FALSE(o.f.app.Window().Windowed());
    EXPECT_TRUE(box->full_screen_box().is_checked());
    EXPECT_TRUE(corvel::user_config().get("screen/@full_screen", false));
}

TEST(OptionsScreen, TheAccelerationBoxFollowsTheDisplaysThreeD)
{
    OptionsFixture o;
    o.open_window();
    // Done before the box is pushed, since a box pushed without a 3-D display has this option
    // disabled.
    o.f.app.SwitchScreen(true, true, false);
    ASSERT_TRUE(o.f.app.IsDisplay3D());
    const auto box = o.push_options();
    EXPECT_TRUE(box->acceleration_box().is_enabled());
    EXPECT_TRUE(box->acceleration_box().is_checked());
    o.click(box->acceleration_box());
    EXPECT_FALSE(o.f.app.IsDisplay3D());
    EXPECT_FALSE(corvel::user_config().get("screen/@acceleration_3d", true));
}

TEST(OptionsScreen, CreditsOpenOverTheBoxAsAFullScreen)
{
    OptionsFixture o;
    const auto box = o.push_options();
    o.click(box->credits_button());
    o.f.tick();
    EXPECT_NE(dynamic_cast<CreditsScreen*>(o.f.system.top_screen()), nullptr);
    // The options box must still be in the system beneath the credits, not replaced by them.
    EXPECT_TRUE(o.f.system.contains(box.get()));
    EXPECT_TRUE(o.answers.empty());
}

TEST(OptionsScreen, ItsMakerServesThePlayScreensBreakMenu)
{
    OptionsFixture o;
    GameScreenModals modals;
    // The assignment also checks, at compile time, that the maker fits the play screen's slot.
    modals.options = make_options_screen;
    const std::shared_ptr<screens::Screen> box = modals.options(o.f.system, [&o](int id) { o.answers.push_back(id); });
    o.push(box);
    o.key(testing::menus_vk_escape);
    // One escape gives exactly one answer, cancel.
    EXPECT_EQ(o.answers, std::vector<ButtonId>{OptionsScreen::cancel});
    EXPECT_EQ(o.f.system.top_screen(), box.get());  // the owner pops it
}

}  // namespace
}  // namespace kovra::game::gui
