#pragma once
// The main menu: the hub of the game outside a level, pushed once after the loading screen and
// kept at the bottom of the stack. Its buttons start or continue the campaign, open the options,
// the best results, the trophy room and the galleries, change the player or quit. Each time it
// becomes the top screen it makes sure a player is logged in (a name on the first start, the
// last player again, or the player selection) and greets him. It draws a background, decoration
// texts, the optional paint board, the title, the greeting, two logos, the program's version and
// brackets beside the button under the mouse. The screens that other parts of the game make
// come from a table of makers (main_menu_makers.h).

#include "gui/lib/image_cache.h"
#include "gui/menus/main_menu_makers.h"
#include "gui/screens/main_menu_strings.h"
#include "gui/session/game_basic_screen.h"
#include "core/core_fwd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kovra::corvel {
class ImageSpot;
class ImageTextPushButton;
class TextSpotProp;
namespace a3d {
class AnimationRender;
}
}  // namespace kovra::corvel

namespace kovra::game::gui {

class InputControl;
class Painter;

class MainMenuScreen : public BasicScreen {
public:
    static constexpr const char* kSkinPath = "menu/main";
    static constexpr const char* kAnimationPath = "data/Gui/Screens/MainMenu/animation.a3d";
    static constexpr const char* kTitlePath = "data\\Gui\\Backgrounds\\menu-title";
    static constexpr const char* kBracketLeftPath = "data\\Gui\\Buttons\\main-menu-bracket-left";
    static constexpr const char* kBracketRightPath = "data\\Gui\\Buttons\\main-menu-bracket-right";
    static constexpr const char* kStartComicFolder = "data/Gui/Comics/start";
    static constexpr const char* kStartComicSkin = "menu/comics/start";

    enum Button : std::size_t { play, options, results, exit, logoff, trophy_room, gallery, button_count };

    MainMenuScreen(ScreenSystem* system, MainMenuScreens screens);
    ~MainMenuScreen() override;

    void on_enabled() override;
    // Checks the player, then refreshes the greeting and the gallery button.
    void on_activated() override;
    void on_deactivated() override;
    void on_calculate() override;
    void on_screen_control_draw(Tulo::Graphics* g) override;
    // The main menu never leaves with Escape.
    void on_back() override {}

    void on_play();
    void on_game_mode_selected(bool from_question, ButtonId id);
    void on_continue_saved_game(ButtonId id);
    void on_start_comics_finished();
    void on_new_player(const std::string& name);
    void on_options();
    void on_options_closed(ButtonId id);
    void on_results();
    void on_exit();
    void on_logoff();
    void on_trophy_room();
    void on_gallery();
    // A key press, with Shift, Ctrl and Alt as held (key-table bits): main_menu_keys.h.
    void on_key_press(std::uint32_t code, unsigned held);
    // Makes sure a player is logged in, asking for one when needed.
    void check_player();

    [[nodiscard]] corvel::ImageTextPushButton& button(Button which) const { return *m_buttons[which]; }
    [[nodiscard]] const corvel::TextSpotProp& welcome() const { return *m_welcome; }
    [[nodiscard]] Painter* painter() const { return m_painter.get(); }
    [[nodiscard]] const MainMenuStrings& strings() const { return m_strings; }
    [[nodiscard]] const MainMenuScreens& screens() const { return m_screens; }
    [[nodiscard]] MainMenuScreens& screens() { return m_screens; }

private:
    // Pushes the named maker's screen (full or modal); without a maker, logs and does nothing.
    void open(const char* name, const MainMenuScreenRequest& request, bool modal);
    // The campaign map when the campaign is enabled, else the trophy room in campaign mode.
    void open_campaign_hub(bool start_current_level, bool continue_saved_game);
    void push_start_comic();
    // A fresh campaign for the player, the autosave deleted.
    void restart_campaign();
    void refresh_greeting();
    void draw_brackets(Tulo::Graphics& g);
    void draw_version(Tulo::Graphics& g);
    [[nodiscard]] core::Session* session() const;
    [[nodiscard]] float tick_seconds() const;

    MainMenuScreens m_screens;
    std::unique_ptr<corvel::a3d::AnimationRender> m_background;
    std::array<std::unique_ptr<corvel::ImageTextPushButton>, button_count> m_buttons;
    std::unique_ptr<corvel::TextSpotProp> m_welcome;
    std::unique_ptr<corvel::ImageSpot> m_publisher;
    std::unique_ptr<corvel::ImageSpot> m_developer;
    std::unique_ptr<InputControl> m_input;
    lib::ImageCache m_cache;
    std::shared_ptr<Painter> m_painter;
    MainMenuStrings m_strings;
};

// Whether the common skin's "menu/campaign" says "enable": the campaign map is shown, else the
// trophy room stands in for it.
[[nodiscard]] bool is_campaign_enabled();

}  // namespace kovra::game::gui
