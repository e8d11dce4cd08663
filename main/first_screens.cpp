#include "main/first_screens.h"

#include "main/shell_demo_menu.h"

#include "gui/session/data_path.h"
#include "gui/session/screen_system.h"

#include "corvel/shell/app.h"
#include "corvel/shell/logo_fader_screen.h"
#include "corvel/skins/skin.h"

#include "base/log.h"

namespace kovra::game {

namespace {

constexpr const char* kLogos[] = {"Logos/kovra_logo.png", "Logos/corvel_logo.png"};
constexpr float kLogoFadeSeconds = 0.5f;
constexpr float kLogoShowSeconds = 1.0f;

}  // namespace

gui::FirstScreens first_screens(corvel::App& app, FirstScreenHooks hooks)
{
    const auto noted = hooks.noted;
    gui::FirstScreens screens;
    screens.logos = [&app, noted](gui::ScreenSystem& system, std::function<void()> done) {
        auto logos = std::make_shared<corvel::LogoFaderScreen>(&system);
        logos->set_fade_time(kLogoFadeSeconds);
        logos->set_show_time(kLogoShowSeconds);
        logos->set_time_step(static_cast<float>(app.time()) / 1000.0f);
        for (const char* logo : kLogos) {
            if (auto image = corvel::Skin::instance() ? corvel::Skin::instance()->get_image(data_file_path(logo)) : nullptr)
                logos->add_image_logo(std::move(image));
            else
                warning_log << "logo \"" << data_file_path(logo) << "\" is missing: not shown" << std::endl;
        }
        logos->set_on_finished(std::move(done));
        system.request_push_screen(logos.get());
        noted("logos");
        return logos;
    };
    screens.main_menu = [&app, hooks](gui::ScreenSystem& system) -> std::shared_ptr<screens::Screen> {
        auto menu = std::make_shared<ShellDemoMenu>(&system, app.mWidth, app.mHeight,
                                                    static_cast<float>(app.time()) / 1000.0f,
                                                    data_file_path("Particles/sparks.psi"),
                                                    data_file_path("Particles/spark.png"));
        if (hooks.play_level)
            menu->set_on_play_level(hooks.play_level);
        hooks.noted(menu->sparks() ? "main menu with sparks" : "main menu");
        if (hooks.menu_made)
            hooks.menu_made(*menu);
        return menu;
    };
    return screens;
}

}  // namespace kovra::game
