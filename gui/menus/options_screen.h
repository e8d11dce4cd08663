#pragma once
// The options box: music and sound volume sliders, check boxes for full screen, 3-D acceleration
// and the game's own cursors, a button to the credits. Every change is put in force and stored
// at once; "/ok" (answer 0) and Escape (answer 1) only tell the owner the box is done, and the
// owner pops it.

#include "gui/app/game_options.h"
#include "gui/menus/modal_box.h"
#include "gui/session/game_basic_screen.h"

#include <functional>
#include <memory>

namespace kovra::corvel {
class ImageCheckButton;
class ImageTextPushButton;
class PushScreenEffect;
class Slidebar;
}  // namespace kovra::corvel

namespace kovra::game::gui {

class OptionsScreen : public BasicModalScreen {
public:
    enum : ButtonId { ok = 0, cancel = 1 };

    // The settings act on the application the screen system runs in; without one they are only
    // read and stored.
    explicit OptionsScreen(ScreenSystem* system);
    ~OptionsScreen() override;

    void set_callback(std::function<void(ButtonId)> callback) { m_callback = std::move(callback); }

    // The base step, then the controls show the stored values again.
    void on_enabled() override;
    // Escape answers 1, as "/cancel" would.
    void on_back() override;
    // The titles of the sliders and of the check boxes.
    void on_screen_control_draw(Tulo::Graphics* g) override;
    [[nodiscard]] corvel::PushScreenEffect* push_screen_effect() override { return m_effect.get(); }

    [[nodiscard]] const GameOptions& settings() const { return m_settings; }
    [[nodiscard]] corvel::ImageTextPushButton& ok_button() const { return *m_ok; }
    [[nodiscard]] corvel::ImageTextPushButton& cancel_button() const { return *m_cancel; }
    [[nodiscard]] corvel::ImageTextPushButton& credits_button() const { return *m_credits; }
    [[nodiscard]] corvel::Slidebar& music_slider() const { return *m_music; }
    [[nodiscard]] corvel::Slidebar& sound_slider() const { return *m_sound; }
    [[nodiscard]] corvel::ImageCheckButton& full_screen_box() const { return *m_full_screen; }
    [[nodiscard]] corvel::ImageCheckButton& acceleration_box() const { return *m_acceleration; }
    [[nodiscard]] corvel::ImageCheckButton& custom_cursors_box() const { return *m_custom_cursors; }

private:
    void refresh();
    void refresh_check_boxes();
    void answer(ButtonId id);
    void open_credits();
    void on_music_changed(int percent);
    void on_sound_changed(int percent);
    // Sets one setting from its box, puts it in force and shows what is in force.
    void on_check_box(void (GameOptions::*set)(bool), bool checked);

    std::unique_ptr<GameOptionsTarget> m_target;
    GameOptions m_settings;
    std::function<void(ButtonId)> m_callback;
    std::unique_ptr<corvel::ImageTextPushButton> m_ok;
    std::unique_ptr<corvel::ImageTextPushButton> m_cancel;
    std::unique_ptr<corvel::ImageTextPushButton> m_credits;
    std::unique_ptr<corvel::Slidebar> m_music;
    std::unique_ptr<corvel::Slidebar> m_sound;
    std::unique_ptr<corvel::ImageCheckButton> m_full_screen;
    std::unique_ptr<corvel::ImageCheckButton> m_acceleration;
    std::unique_ptr<corvel::ImageCheckButton> m_custom_cursors;
    std::unique_ptr<corvel::PushScreenEffect> m_effect;
    bool m_refreshing = false;  // the boxes are being set from the settings: no handler runs
};

}  // namespace kovra::game::gui
