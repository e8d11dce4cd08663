#include "main/first_screens.h"

#include "gui/desktop/game_screen.h"
#include "gui/menus/logo_screen.h"
#include "gui/menus/main_menu_screen.h"
#include "gui/session/screen_system.h"

#include "corvel/shell/app.h"

namespace kovra::game {

namespace {

constexpr float kLogoFadeSeconds = 0.5f;
constexpr float kLogoShowSeconds = 1.0f;
// The level "campaign" opens until the campaign map is wired.
constexpr const char* kDemoLevel = "forest";

}  // namespace

gui::MainMenuScreens main_menu_screens()
{
    gui::MainMenuScreens screens;
    screens.makers[gui::main_menu_screen::campaign] = [](gui::ScreenSystem& system, const gui::MainMenuScreenRequest&) {
        (void)gui::start_level(system, kDemoLevel);  // pushes the play screen itself
        return std::shared_ptr<screens::Screen>();
    };
    return screens;
}

gui::FirstScreens first_screens(corvel::App& app, std::function<void(const std::string&)> noted)
{
    gui::FirstScreens screens;
    screens.logos = [noted](gui::ScreenSystem& system, std::function<void()> done) {
        auto logos = gui::create_logo_screen(system, std::move(done));
        logos->set_fade_time(kLogoFadeSeconds);
        logos->set_show_time(kLogoShowSeconds);
        noted("logos");
        return std::shared_ptr<screens::Screen>(logos);
    };
    screens.main_menu = [noted](gui::ScreenSystem& system) -> std::shared_ptr<screens::Screen> {
        auto menu = std::make_shared<gui::MainMenuScreen>(&system, main_menu_screens());
        noted("main menu");
        return menu;
    };
    return screens;
}

}  // namespace kovra::game
