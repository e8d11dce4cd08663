/*
 * Shows the game's settings as two sliders and three check boxes and applies each change as it is
 * made. A control's callback writes the new value into m_settings, which is built on the target
 * chosen for the application, and calls apply(); the refresh methods carry the values the other
 * way, from m_settings to the controls. The check boxes are set under m_refreshing, so that this
 * second path does not start the first. The answer to the owner carries no settings, only how the
 * box was left.
 */
#include "gui/menus/options_screen.h"

#include "gui/extras/push_screen_effect_factory.h"
#include "gui/menus/credits_screen.h"
#include "gui/session/game_application.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_accessors.h"
#include "gui/session/session_controller.h"

#include "corvel/controls/image_check_button.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/slidebar.h"
#include "corvel/screens/push_screen_effect.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "corvel/utils/app_host.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"

#include <string>

namespace kovra::game::gui {

namespace {

constexpr const char* options_screen_root = "menu/options-screen";

// Settings read and stored with no application to put them in force (a demo drawing the box).
class OptionsWithoutApplication final : public GameOptionsTarget {
public:
    void switch_display_mode(bool, bool) override {}
    void set_custom_cursors(bool) override {}
    void set_sound_volume(double) override {}
    void set_music_volume(double) override {}
};

// Without an application host the box gets the target whose methods do nothing, so the settings
// have a target to work on either way.
std::unique_ptr<GameOptionsTarget> options_target(corvel::AppHost* app)
{
    if (app)
        return std::make_unique<AppGameOptionsTarget>(app->application());
    return std::make_unique<OptionsWithoutApplication>();
}

std::string options_path(const char* key)
{
    return std::string(options_screen_root) + key;
}

}  // namespace

// m_settings is built from *m_target, so the target must be declared before it.
OptionsScreen::OptionsScreen(ScreenSystem* system)
    : BasicModalScreen(system, options_screen_root),
      m_target(options_target(app_host())),
      m_settings(*m_target),
      m_ok(std::make_unique<corvel::ImageTextPushButton>(&control(), options_path("/ok"))),
      m_cancel(std::make_unique<corvel::ImageTextPushButton>(&control(), options_path("/cancel"))),
      m_credits(std::make_unique<corvel::ImageTextPushButton>(&control(), options_path("/credits"))),
      m_music(std::make_unique<corvel::Slidebar>(control().widget(), options_path("/music"))),
      m_sound(std::make_unique<corvel::Slidebar>(control().widget(), options_path("/sound"))),
      m_full_screen(std::make_unique<corvel::ImageCheckButton>(&control(), options_path("/full-screen"))),
      m_acceleration(std::make_unique<corvel::ImageCheckButton>(&control(), options_path("/acceleration"))),
      m_custom_cursors(std::make_unique<corvel::ImageCheckButton>(&control(), options_path("/custom-cursors"))),
      m_effect(create_push_screen_effect(this, options_screen_root))
{
    m_ok->set_on_activate([this] { answer(ok); });
    m_cancel->set_on_activate([this] { answer(cancel); });
    m_credits->set_on_activate([this] { open_credits(); });
    m_music->set_change_callback([this](int percent) { on_music_changed(percent); });
    m_sound->set_change_callback([this](int percent) { on_sound_changed(percent); });
    m_full_screen->set_on_check([this](bool on) { on_check_box(&GameOptions::set_full_screen, on); });
    m_acceleration->set_on_check([this](bool on) { on_check_box(&GameOptions::set_acceleration_3d, on); });
    m_custom_cursors->set_on_check([this](bool on) { on_check_box(&GameOptions::set_custom_cursors, on); });
    // Only the button is hidden: Escape still answers cancel through on_back.
    m_cancel->hide();
    refresh();
}

OptionsScreen::~OptionsScreen() = default;

void OptionsScreen::on_enabled()
{
    BasicModalScreen::on_enabled();
    refresh();
}

void OptionsScreen::on_back() { answer(cancel); }

// Leaves the settings as they are: each change was applied when it was made, so cancel takes
// nothing back.
void OptionsScreen::answer(ButtonId id)
{
    if (m_callback)
        m_callback(id);
}

void OptionsScreen::open_credits()
{
    if (SessionControllerBase* controller = session_controller())
        controller->push_screen(std::make_shared<CreditsScreen>(screen_system()));
}

void OptionsScreen::refresh()
{
    refresh_check_boxes();
    m_music->set_percent(m_settings.music_volume());
    m_sound->set_percent(m_settings.sound_volume());
}

void OptionsScreen::refresh_check_boxes()
{
    // Should set_checked report the change, on_check_box returns at once; without the flag it
    // would store and apply values in the middle of the refresh, then call this method again.
    m_refreshing = true;
    m_full_screen->set_checked(m_settings.full_screen());
    const corvel::ScreenSystem* system = corvel::BasicScreen::screen_system();
    const bool has_3d = system && system->is_3d_available();
    // Without 3D the box is shown off and disabled, but the stored choice stays: a setting of true
    // is displayed as false here and not overwritten.
    m_acceleration->set_checked(has_3d && m_settings.acceleration_3d());
    m_acceleration->set_enabled(has_3d);
    m_custom_cursors->set_checked(m_settings.custom_cursors());
    m_refreshing = false;
}

void OptionsScreen::on_music_changed(int percent)
{
    m_settings.set_music_volume(percent);
    m_settings.apply();
}

void OptionsScreen::on_sound_changed(int percent)
{
    m_settings.set_sound_volume(percent);
    // The sample sounds at the new volume once the thumb is let go, not at every step of a drag.
    std::string sound;
    corvel::Skin* skin = corvel::Skin::instance();
    // With no skin or no "path" entry there is no sample, but the volume is still applied below.
    if (!m_sound->Dragging() && skin && skin->try_string_value(options_path("/measuring-sound"), "path", sound))
        if (GameApplication* app = game_app(screen_system()))
            app->play_sound_variant(sound);
    m_settings.apply();
}

void OptionsScreen::on_check_box(void (GameOptions::*set)(bool), bool checked)
{
    if (m_refreshing)
        return;
    (m_settings.*set)(checked);
    m_settings.apply();
    // A display mode that could not be taken is shown as it is now in force.
    refresh_check_boxes();
}

void OptionsScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    BasicModalScreen::on_screen_control_draw(g);
    corvel::Skin* skin = corvel::Skin::instance();
    if (!skin)
        return;
    // A missing font here leaves out only the slider titles; the check box titles are still tried
    // below.
    if (Tulo::Font* font = skin->font_at(options_path("/volumes_titles/font"))) {
        g->SetFont(font);
        for (const char* key : {"/sound", "/music"}) {
            // Position and colour come from the "/title" entry, the words from the slider's own:
            // "menu/options-screen/sound/title" and "menu/options-screen/sound".
            const std::string title = options_path(key) + "/title";
            const math::Point2i at = skin->position(title);
            g->SetColor(skin->color(title));
            g->DrawString(skin->text(options_path(key)), at.x(), at.y());
        }
    }
    Tulo::Font* font = skin->font_at(options_path("/check_boxes_titles/font"));
    if (!font)
        return;
    g->SetFont(font);
    g->SetColor(skin->color(options_path("/check_boxes_titles")));
    const int x = skin->int_value(options_path("/check_boxes_titles"), "x", 0);
    // These text keys are not all the keys the boxes were built with: "/acceleration_3d" here
    // stands beside "/acceleration" there, so the two spellings cannot be swapped.
    const struct {
        const char* text;
        const corvel::ImageCheckButton* box;
    } titles[] = {{"/full-screen", m_full_screen.get()},
                  {"/acceleration_3d", m_acceleration.get()},
                  {"/custom_cursors", m_custom_cursors.get()}};
    // The height follows the box, one font height below its position: a box at y = 200 and a font
    // 18 high give 218.
    for (const auto& title : titles)
        g->DrawString(skin->text(options_path(title.text)), x, title.box->position().y() + font->GetHeight());
}

}  // namespace kovra::game::gui
