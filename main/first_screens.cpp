/*
 * Supplies the factories from which the start-up and the main menu make their screens; no screen
 * exists until its factory is called. first_screens gives the makers of the logos and the menu,
 * the menu's maker fills it with main_menu_screens, and the campaign and trophy room entries there
 * pass on a further table from map_screen_makers. Makers of screens are handed the screen system
 * at the call, whereas objs_left_in_save and gallery_has_pictures capture a reference to it, so
 * that system must outlive their tables.
 */
#include "main/first_screens.h"

#include "gui/campaign_map/campaign_screen.h"
#include "gui/campaign_map/gallery_pictures.h"
#include "gui/campaign_map/gallery_screen.h"
#include "gui/campaign_map/map_campaign_manager.h"
#include "gui/campaign_map/map_screen_makers.h"
#include "gui/campaign_map/trophy_screen.h"
#include "gui/play/game_screen.h"
#include "gui/menus/logo_screen.h"
#include "gui/menus/main_menu_screen.h"
#include "gui/menus/menu_screen_makers.h"
#include "gui/menus/new_player_screen.h"
#include "gui/menus/options_screen.h"
#include "gui/menus/purchase_screens.h"
#include "gui/menus/results_screens.h"
#include "gui/menus/select_player_screen.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/campaign/campaign_manager.h"
#include "gui/level/level_save_peek.h"
#include "gui/play/play_screen_wiring.h"
#include "gui/session/session_accessors.h"
#include "gui/session/game_screen_system.h"
#include "gui/tutor/tutor.h"

#include "corvel/shell/app.h"

namespace kovra::game {

namespace {

constexpr float kLogoFadeSeconds = 0.5f;
constexpr float kLogoShowSeconds = 1.0f;

// What the campaign map and the trophy room open of the menus: options, best results, the
// trophy purchase; the campaign manager plays levels on fully wired play screens.
gui::MapScreenMakers map_screen_makers(gui::ScreenSystem& screens)
{
    gui::MapScreenMakers makers;
    // The callback hands a campaign manager two makers, one for a level's play screen and one for
    // a mini-game. Neither captures anything, as the system to open in arrives with each call.
    makers.campaign_manager = gui::campaign_manager_maker([](CampaignManager& manager) {
        manager.set_game_screen_maker([](gui::ScreenSystem& system, LevelFiles level) {
            auto screen = std::make_shared<gui::GameScreen>(&system, std::move(level));
            gui::wire_play_screen(*screen);
            return screen;
        });
        manager.set_start_mini_game([](gui::ScreenSystem& system, const std::string& type, const std::string& id,
                                       std::function<void()> played,
                                       std::function<void()> to_campaign) -> std::shared_ptr<screens::Screen> {
            return gui::make_campaign_mini_game(system, type, id, std::move(played), std::move(to_campaign));
        });
    });
    makers.options = [](gui::ScreenSystem& system, std::function<void(int)> answer) -> std::shared_ptr<screens::Screen> {
        return gui::make_options_screen(system, std::move(answer));
    };
    makers.best_results = [](gui::ScreenSystem& system) -> std::shared_ptr<screens::Screen> {
        return gui::make_best_results_screen(&system);
    };
    makers.trophy_buy = [](gui::ScreenSystem& system, const core::Trophy& trophy,
                           std::function<void(const core::Trophy&)> bought) -> std::shared_ptr<screens::Screen> {
        return gui::make_trophy_buy_screen(system, trophy, std::move(bought));
    };
    // Called with a level id alone, hence the captured system. The session is looked up at each
    // call rather than kept, and without one the answer is nullopt, which stays distinct from a
    // count of 0.
    makers.objs_left_in_save = [&screens](const std::string& level_id) -> std::optional<int> {
        core::Session* session = gui::session(&screens);
        return session ? gui::objects_left_in_level_save(*session, level_id) : std::nullopt;
    };
    // The trophy room's lesson; the tutor lives as long as the room's update step.
    makers.tutor = [](gui::ScreenSystem& system, screens::Screen& screen) -> std::function<void()> {
        // The tutor needs a BasicScreen. For another kind of screen the result is an empty
        // function, which throws if it is called untested.
        auto* room = dynamic_cast<gui::BasicScreen*>(&screen);
        if (!room)
            return {};
        auto tutor = std::make_shared<Tutor>(system.session_controller().get(), room);
        // A std::function must be copyable, so the tutor is held by shared_ptr: copies of this
        // step share one tutor, and the last copy to go destroys it.
        return [tutor] { tutor->update(); };
    };
    return makers;
}

}  // namespace

gui::MainMenuScreens main_menu_screens(gui::ScreenSystem& menu_system)
{
    namespace names = gui::main_menu_screen;
    using Request = gui::MainMenuScreenRequest;
    using Made = std::shared_ptr<screens::Screen>;
    gui::MainMenuScreens screens;
    screens.makers[names::new_player] = [](gui::ScreenSystem& system, const Request& request) -> Made {
        return gui::make_new_player_screen(system, request.may_cancel, request.on_name);
    };
    screens.makers[names::select_player] = [](gui::ScreenSystem& system, const Request&) -> Made {
        return gui::make_select_player_screen(system);
    };
    screens.makers[names::options] = [](gui::ScreenSystem& system, const Request& request) -> Made {
        // The request is only borrowed for this call, but the options box can answer after it has
        // returned, so the callback is copied out.
        const auto answer = request.on_answer;
        return gui::make_options_screen(system, [answer](int id) {
            if (answer)
                answer(static_cast<gui::ButtonId>(id));
        });
    };
    screens.makers[names::best_results] = [](gui::ScreenSystem& system, const Request&) -> Made {
        return gui::make_best_results_screen(&system);
    };
    screens.makers[names::campaign] = [](gui::ScreenSystem& system, const Request& request) -> Made {
        // The table is built anew each time the campaign is opened, bound to the system that opens
        // it.
        return gui::make_campaign_screen(system, request.start_current_level, map_screen_makers(system));
    };
    screens.makers[names::trophy_room] = [](gui::ScreenSystem& system, const Request& request) -> Made {
        return gui::make_trophy_room_screen(system, request.trophy_mode, request.continue_saved_game,
                                            map_screen_makers(system));
    };
    screens.makers[names::galleries_manager] = [](gui::ScreenSystem& system, const Request&) -> Made {
        return gui::make_galleries_screen(system);
    };
    // The query takes no arguments, so it captures the menu's system. It reads the session afresh
    // on each call instead of fixing the answer when the table is built.
    screens.gallery_has_pictures = [&menu_system] {
        return !gui::GalleryPictures(gui::MapPlayer::of_session(&menu_system)).no_pictures(-1);
    };
    return screens;
}

gui::FirstScreens first_screens(corvel::App& app, FirstScreenHooks hooks)
{
    (void)app;
    gui::FirstScreens screens;
    // Copies just the one hook it needs, while the menu's maker below copies them all; both
    // therefore stay usable after this function has returned.
    screens.logos = [noted = hooks.noted](gui::ScreenSystem& system, std::function<void()> done) {
        auto logos = gui::create_logo_screen(system, std::move(done));
        logos->set_fade_time(kLogoFadeSeconds);
        logos->set_show_time(kLogoShowSeconds);
        if (noted)
            noted("logos");
        return std::shared_ptr<screens::Screen>(logos);
    };
    screens.main_menu = [hooks](gui::ScreenSystem& system) -> std::shared_ptr<screens::Screen> {
        auto menu = std::make_shared<gui::MainMenuScreen>(&system, main_menu_screens(system));
        // The wording matters: GameApp holds back a mini-game asked for on the command line until
        // its list has an entry starting with "main menu".
        if (hooks.noted)
            hooks.noted("main menu");
        // Must run before the menu is returned: GameApp uses this moment to remember the menu and,
        // if a level or mini-game was asked for, to log in a player so that the menu need not ask
        // for one.
        if (hooks.menu_made)
            hooks.menu_made(*menu);
        return menu;
    };
    return screens;
}

}  // namespace kovra::game
