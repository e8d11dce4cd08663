/*
 * Runs the main menu: it makes sure a player is logged in, opens the other screens and leads the
 * player into the campaign. Button handlers and key presses end in a screen being pushed, mostly
 * through open(), which looks up a maker by name. The way into the game goes from on_play()
 * through the mode question, the question about the saved game and the opening comic to
 * open_campaign_hub(). Questions answer through callbacks into this object, and those handlers
 * request the question's pop first. Player, campaign and progress are fetched from the session
 * each time, not stored here.
 */
#include "gui/menus/main_menu_screen.h"

#include "gui/lib/input_control.h"
#include "gui/extras/objs_localize_report.h"
#include "gui/menus/brush_effect_editor.h"
#include "gui/menus/choice_screens.h"
#include "gui/menus/confirm_close_game_screen.h"
#include "gui/menus/main_menu_keys.h"
#include "gui/menus/painter.h"
#include "gui/screens/skin_font.h"
#include "gui/session/game_application.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_accessors.h"
#include "gui/session/session_controller.h"
#include "gui/story/comics_screen.h"

#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "logic/objects_data/objs_data_reader.h"

#include "base/config/config_value.h"
#include "base/properties/property_manager_registry.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/text/code_page.h"
#include "corvel/a3d/animation_render.h"
#include "corvel/a3d/load_animation.h"
#include "corvel/controls/image_spot.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/text_spot_prop.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "framework/app/tulo_app_base.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include <map>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<bool> cheating("debug/@cheating", false);
const corvel::ConfigValueReadOnly<std::string> start_level_id("debug/@start_level_id", "");
const corvel::ConfigValueReadOnly<bool> play_all_game_actions("debug/@play_all_game_actions", false);
const corvel::ConfigValueReadOnly<bool> brush_effect_editing("debug/@brush_effect_editing", false);
const corvel::ConfigValueReadOnly<bool> draw_control_rect("debug/@draw_control_rect", false);
// Used by draw_version() as the right edge against which the version text is aligned.
const corvel::ConfigValueReadOnly<int> screen_lx("screen/@lx", 1024);

// The developer quick start happens once per run, however often the menu is made.
bool g_quick_start_done = false;


// The order must match the Button values: the constructor makes m_buttons[i] from entry i and then
// attaches the handlers by Button name. An entry out of place would give a button another one's
// skin and text.
constexpr const char* kButtonKeys[MainMenuScreen::button_count] = {"/play",   "/options", "/results",    "/exit",
                                                                   "/logoff", "/trophy_room", "/gallery"};

std::string main_path(const char* key) { return std::string(MainMenuScreen::kSkinPath) + key; }

// Null unless a player with a profile is logged in. Callers take null as nothing to do, so a click
// on Play without a player has no effect.
std::shared_ptr<core::CampaignPlayer> campaign_player_of(core::Session* session)
{
    if (!session || !session->logged_in() || !session->profile())
        return nullptr;
    return session->profile()->property<core::CampaignPlayer>();
}

// Goes through the multibyte conversion, not a char by char copy, because player names may hold
// characters outside ASCII.
std::u16string widened(const std::string& text)
{
    std::u16string wide;
    multibyte_to_wide(text.data(), text.size(), wide);
    return wide;
}

}  // namespace

// Decides in open_campaign_hub() between the campaign map and the trophy room; without the second
// skin the answer is false.
bool is_campaign_enabled()
{
    corvel::Skin* common = corvel::Skin::second_instance();
    return common && common->bool_value("menu/campaign", "enable");
}

MainMenuScreen::MainMenuScreen(ScreenSystem* system, MainMenuScreens screens)
    : BasicScreen(system, kSkinPath), m_screens(std::move(screens)),
      m_background(std::make_unique<corvel::a3d::AnimationRender>())
{
    for (std::size_t i = 0; i < button_count; ++i)
        m_buttons[i] = std::make_unique<corvel::ImageTextPushButton>(&control(), main_path(kButtonKeys[i]));
    // Bound to its skin text so that the layout editor edits the greeting's text; what it shows
    // is that text with the player's name, set at activation (nothing before a player is in).
    m_welcome = std::make_unique<corvel::TextSpotProp>(&control(), main_path("/welcome"), main_path("/welcome"),
                                                       corvel::lang_property_manager_id);
    m_welcome->text_spot()->set_text(std::u16string());
    m_publisher = std::make_unique<corvel::ImageSpot>();
    m_developer = std::make_unique<corvel::ImageSpot>();
    m_input = std::make_unique<InputControl>();
    m_strings.load(main_path("/strings"));

    // The handlers capture this without owning it, which works because the menu owns the buttons
    // and the handlers go with them.
    m_buttons[play]->set_on_activate([this] { on_play(); });
    m_buttons[options]->set_on_activate([this] { on_options(); });
    m_buttons[results]->set_on_activate([this] { on_results(); });
    m_buttons[exit]->set_on_activate([this] { on_exit(); });
    m_buttons[logoff]->set_on_activate([this] { on_logoff(); });
    m_buttons[trophy_room]->set_on_activate([this] { on_trophy_room(); });
    m_buttons[gallery]->set_on_activate([this] { on_gallery(); });

    if (corvel::Skin* skin = corvel::Skin::instance()) {
        for (const auto& [logo, key] : {std::pair{m_publisher.get(), "/publisher"}, std::pair{m_developer.get(), "/developer"}}) {
            const std::string path = main_path(key);
            Tulo::Image* image = skin->try_image(path);
            // The picture is set first because image_size() below is read from it for the
            // dimensions.
            logo->set_image(image);
            logo->set_position(skin->position(path));
            logo->set_dimensions(logo->image_size());
            // A skin without a scale leaves the logo at its natural size, 1.0.
            logo->set_scale(skin->float_value(path, "scale", 1.0f));
        }
    }
    m_input->add_to_parent(&control());
    m_input->set_on_key_press([this](std::uint32_t code, unsigned held) { on_key_press(code, held); });

    corvel::Skin* common = corvel::Skin::second_instance();
    // The painter is optional: unless the skin gives it a position m_painter stays null, so each
    // use elsewhere tests it.
    if (common && common->attribute_exist(main_path("/Painter"), "position")) {
        m_painter = std::make_shared<Painter>(&control(), main_path("/Painter"));
        // Receives the whole menu, so it is called after the buttons, logos and input control have
        // been made.
        m_painter->build(*this);
    }
    // The background is optional too. A file that is absent is passed over silently, and one that
    // fails to load is logged, and the menu opens in both cases.
    if (lib::p_FileExists(kAnimationPath)) {
        try {
            m_background->set_animation(corvel::a3d::load_animation(kAnimationPath));
        } catch (const std::exception& e) {
            error_log << "main menu background \"" << kAnimationPath << "\": " << e.what() << std::endl;
        }
    }
}

MainMenuScreen::~MainMenuScreen() = default;

// Null without a controller or without its session; callers have to test it.
core::Session* MainMenuScreen::session() const
{
    SessionControllerBase* controller = session_controller();
    return controller ? controller->session() : nullptr;
}

// Converts the tick from milliseconds to seconds: a tick of 20 gives 0.02. Without a screen system
// the step is 0 and the strings and the background stand still.
float MainMenuScreen::tick_seconds() const
{
    const ScreenSystem* system = screen_system();
    return system ? static_cast<float>(system->tick_time()) / 1000.0f : 0.0f;
}

void MainMenuScreen::on_enabled()
{
    const ProfileScope scope("MainMenuScreen::on_enabled()");
    BasicScreen::on_enabled();
}

void MainMenuScreen::on_activated()
{
    const ProfileScope scope("MainMenuScreen::on_activated()");
    BasicScreen::on_activated();
    // Comes before the greeting, because it may log in the last player, whose name is then shown
    // in this same activation.
    check_player();
    refresh_greeting();
}

void MainMenuScreen::on_deactivated()
{
    BasicScreen::on_deactivated();
    if (m_painter)
        m_painter->on_screen_deactivated();
}

// Does nothing once a player is logged in. Otherwise an empty profile list leads to the name
// screen, a last used name that is still in the list is selected silently, and in the remaining
// case the player has to choose. Since it runs at each activation, a name screen left without a
// result is offered again.
void MainMenuScreen::check_player()
{
    core::Session* s = session();
    if (!s || s->logged_in())
        return;
    core::Profiles& profiles = s->profiles();
    if (profiles.count() == 0) {
        MainMenuScreenRequest request;
        request.may_cancel = true;
        request.on_name = [this](const std::string& name) { on_new_player(name); };
        open(main_menu_screen::new_player, request, true);
        return;
    }
    if (const auto last = profiles.find(s->last_logged_profile_name())) {
        s->select_profile(last);
        return;
    }
    // The player screen logs the chosen player in itself.
    open(main_menu_screen::select_player, {}, true);
}

// Also brings the gallery button up to date, so that is put off as well while nobody is logged in.
void MainMenuScreen::refresh_greeting()
{
    core::Session* s = session();
    if (!s || !s->logged_in() || !s->profile())
        return;  // a name screen is on its way: the greeting waits for the next activation
    if (corvel::Skin* skin = corvel::Skin::instance()) {
        // The placeholder %name% in the skin's text is replaced: for a player Ann, "Hello, %name%"
        // would show as "Hello, Ann".
        const std::map<std::u16string, std::u16string> params{{u"%name%", widened(s->profile()->name())}};
        m_welcome->text_spot()->set_text(skin->text_with_params(main_path("/welcome"), params));
        m_welcome->text_spot()->set_alignment(1);
    }
    // The function is tested first because calling an empty std::function throws.
    m_buttons[gallery]->set_enabled(m_screens.gallery_has_pictures && m_screens.gallery_has_pictures());
}

void MainMenuScreen::open(const char* name, const MainMenuScreenRequest& request, bool modal)
{
    const auto maker = m_screens.makers.find(name);
    SessionControllerBase* controller = session_controller();
    ScreenSystem* system = screen_system();
    // An entry that exists but holds an empty function counts as no maker. The same warning is
    // written when the controller or the screen system is missing.
    if (maker == m_screens.makers.end() || !maker->second || !controller || !system) {
        warning_log << "main menu: no maker of the screen \"" << name << "\": nothing opened" << std::endl;
        return;
    }
    const std::shared_ptr<screens::Screen> screen = maker->second(*system, request);
    if (!screen)
        return;  // the maker pushed it itself
    if (modal)
        controller->push_modal_screen(screen);
    else
        controller->push_screen(screen);
}

void MainMenuScreen::on_play()
{
    const std::shared_ptr<core::CampaignPlayer> campaign_player = campaign_player_of(session());
    if (!campaign_player)
        return;
    // Without a choice of modes the campaign is taken as the answer. The false says that no
    // question was shown, so no screen is popped for it.
    if (!campaign_player->mode_choice()) {
        on_game_mode_selected(false, SelectGameModeScreen::campaign);
        return;
    }
    SessionControllerBase* controller = session_controller();
    if (!controller)
        return;
    auto question = std::make_shared<SelectGameModeScreen>(screen_system());
    question->set_callback([this](ButtonId id) { on_game_mode_selected(true, id); });
    controller->push_modal_screen(question);
}

// Removes the autosave along with the progress, since a save of the old run would not fit the
// campaign that begins anew. Without a session or a campaign player neither step is done.
void MainMenuScreen::restart_campaign()
{
    core::Session* s = session();
    const std::shared_ptr<core::CampaignPlayer> campaign_player = campaign_player_of(session());
    if (!s || !campaign_player)
        return;
    s->remove_player_autosave();
    campaign_player->init_campaign(s->campaign());
}

void MainMenuScreen::on_game_mode_selected(bool from_question, ButtonId id)
{
    // The question is asked to leave before the answer is looked at, so answering back closes it
    // too, and the next screen is pushed after this request.
    if (from_question && screen_system())
        screen_system()->request_pop_screen();
    const std::shared_ptr<core::CampaignPlayer> campaign_player = campaign_player_of(session());
    if (!campaign_player)
        return;
    // Mode 0 is the campaign and 1 the single mode; another answer ends here with the mode
    // unchanged.
    switch (id) {
    case SelectGameModeScreen::campaign:
        campaign_player->set_mode(0);
        break;
    case SelectGameModeScreen::single:
        campaign_player->set_mode(1);
        break;
    default:
        return;  // back
    }
    core::Session* s = session();
    const core::CampaignBase* campaign = s ? s->campaign() : nullptr;
    // The campaign must have levels of its own for an empty list to mean played through. With 30
    // levels and none available it restarts; a campaign with 0 levels would otherwise be restarted
    // at each click.
    const auto& progress = campaign_player->progress();
    // Played through: the campaign starts again.
    if (progress && campaign && progress->available_levels().empty() && !campaign->levels_ids().empty())
        restart_campaign();
    // Fetched again, because restart_campaign() may have changed the progress looked at above.
    const auto& now = campaign_player->progress();
    // No time played means a new or just restarted campaign: there is nothing to continue, so the
    // comic is shown and the question left out.
    if (!now || now->total_time() == 0.0f) {
        push_start_comic();
        return;
    }
    if (SessionControllerBase* controller = session_controller()) {
        auto question = std::make_shared<ContinueSavedGameScreen>(screen_system());
        question->set_callback([this](ButtonId answer) { on_continue_saved_game(answer); });
        controller->push_modal_screen(question);
    }
}

// Loading keeps the progress and goes to the hub, while a new game resets it and shows the comic
// first. Any other answer just closes the question.
void MainMenuScreen::on_continue_saved_game(ButtonId id)
{
    if (screen_system())
        screen_system()->request_pop_screen();
    if (id == ContinueSavedGameScreen::load_saved_game) {
        core::Session* s = session();
        const std::shared_ptr<core::CampaignPlayer> campaign_player = campaign_player_of(session());
        bool has_save = false;
        if (s && campaign_player && campaign_player->progress()) {
            const std::string level = campaign_player->progress()->level_id_curr().str();
            // An empty id means there is no current level, and the session is then not asked for a
            // save of it.
            has_save = !level.empty() && s->has_level_save(level);
        }
        // has_save matters to the campaign map, which starts the current level only when a save of
        // it exists; the true is meant for the trophy room.
        open_campaign_hub(has_save, true);
    } else if (id == ContinueSavedGameScreen::start_new_game) {
        restart_campaign();
        push_start_comic();
    }
}

void MainMenuScreen::push_start_comic()
{
    SessionControllerBase* controller = session_controller();
    if (!controller)
        return;
    // The callback holds a bare this, so the menu has to stay alive until the comic is over.
    controller->push_screen(
        make_comics_screen(screen_system(), kStartComicFolder, kStartComicSkin, [this] { on_start_comics_finished(); }));
}

// A campaign that has just begun has nothing to resume, hence both flags are false.
void MainMenuScreen::on_start_comics_finished() { open_campaign_hub(false, false); }

// Each argument serves one of the two hubs: the campaign map gets start_current_level, the trophy
// room gets continue_saved_game. The field for the other one keeps its default.
void MainMenuScreen::open_campaign_hub(bool start_current_level, bool continue_saved_game)
{
    MainMenuScreenRequest request;
    if (is_campaign_enabled()) {
        request.start_current_level = start_current_level;
        open(main_menu_screen::campaign, request, false);
        return;
    }
    // Mode 1 opens the trophy room as part of the campaign; the menu's own button uses 0, for
    // viewing.
    request.trophy_mode = 1;
    request.continue_saved_game = continue_saved_game;
    open(main_menu_screen::trophy_room, request, false);
}

// Called back by the name screen, which check_player() opens when the profile list is empty, so
// the new name meets no existing one.
void MainMenuScreen::on_new_player(const std::string& name)
{
    if (screen_system())
        screen_system()->request_pop_screen();
    // No nameless player: the menu asks again when it is the top screen once more.
    if (name.empty()) {
        warning_log << "main menu: no player made for an empty name" << std::endl;
        return;
    }
    core::Session* s = session();
    if (!s)
        return;
    s->profiles().add(std::make_shared<core::Profile>(name));
    // Selects the entry the list holds under that name, so the profile has to be added first.
    s->select_profile(s->profiles().find(name));
}

void MainMenuScreen::on_options()
{
    MainMenuScreenRequest request;
    request.on_answer = [this](ButtonId id) { on_options_closed(id); };
    open(main_menu_screen::options, request, true);
}

void MainMenuScreen::on_options_closed(ButtonId)
{
    // The answer makes no difference: the options screen leaves its own closing to the menu.
    if (screen_system())
        screen_system()->request_pop_screen();
}

void MainMenuScreen::on_results() { open(main_menu_screen::best_results, {}, true); }

void MainMenuScreen::on_exit()
{
    SessionControllerBase* controller = session_controller();
    if (!controller)
        return;
    auto question = std::make_shared<ConfirmCloseGameScreen>(screen_system());
    // Captures the screen system and not this, so the callback does not depend on the menu. It
    // receives no answer and exits whenever it is called.
    question->set_callback([system = screen_system()] {
        if (GameApplication* app = game_app(system))
            app->do_exit();
    });
    controller->push_modal_screen(question);
}

// Nothing is logged out here; changing the player is left to the player screen.
void MainMenuScreen::on_logoff() { open(main_menu_screen::select_player, {}, true); }

void MainMenuScreen::on_trophy_room()
{
    MainMenuScreenRequest request;
    request.trophy_mode = 0;
    open(main_menu_screen::trophy_room, request, false);
}

// The skin decides between the screen of all galleries and a single gallery, which is opened with
// every chapter (-1).
void MainMenuScreen::on_gallery()
{
    corvel::Skin* common = corvel::Skin::second_instance();
    if (common && common->bool_value("menu/GalleriesManagerScreen", "enable")) {
        open(main_menu_screen::galleries_manager, {}, false);
        return;
    }
    MainMenuScreenRequest request;
    request.chapter = -1;
    open(main_menu_screen::gallery, request, false);
}

void MainMenuScreen::on_key_press(std::uint32_t code, unsigned held)
{
    // A switch that is off adds 0 to the mask. With only cheating on, the mask holds kCheating
    // alone, so D is available and B is not.
    const unsigned switches = (brush_effect_editing.value() ? Tulo::kBrushEffectEditing : 0) |
                              (cheating.value() ? Tulo::kCheating : 0);
    const Tulo::KeyBinding<MainMenuKeyAction>* bound = Tulo::FindKeyBinding(main_menu_keys(), code, held, switches);
    if (!bound)
        return;
    switch (bound->action) {
    case MainMenuKeyAction::brush_effect_editor:
        if (SessionControllerBase* controller = session_controller())
            controller->push_modal_screen(std::make_shared<BrushEffectEditor>(screen_system()));
        break;
    case MainMenuKeyAction::localize_report:
        // Written once per press (holding the key does not write it again every frame).
        if (is_top()) {
            // The report needs both the objects' data and the campaign; if one is missing the key
            // does nothing.
            core::Session* s = session();
            if (s && s->objs_data_reader() && s->campaign())
                (void)objs_localize_report(*s->objs_data_reader(), *s->campaign());
        }
        break;
    }
}

void MainMenuScreen::on_calculate()
{
    const ProfileScope scope("MainMenuScreen::on_calculate()");
    BasicScreen::on_calculate();
    const float dt = tick_seconds();
    core::Session* s = session();
    // Tested at each calculation, so the quick start waits until a player is logged in. Besides
    // cheating it needs a start level or the switch that plays all game actions.
    if (cheating.value() && (!start_level_id.value().empty() || play_all_game_actions.value()) && s &&
        s->logged_in() && !g_quick_start_done) {
        // The restart comes before the hub opens, so the level starts in a fresh campaign. It also
        // discards the progress and autosave of the player logged in.
        restart_campaign();
        open_campaign_hub(true, false);
        g_quick_start_done = true;
    }
    if (m_painter)
        m_painter->update();
    m_strings.update(dt);
    m_background->advance(dt);
}

// Draws from back to front, so the order of the calls decides what covers what: the background
// lies under the strings and the title, and the brackets come last, over everything else drawn
// here.
void MainMenuScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    const ProfileScope scope("MainMenuScreen::on_screen_control_draw");
    BasicScreen::on_screen_control_draw(g);
    if (m_background->has_animation())
        m_background->render(g, 0.0f, 0.0f);
    m_strings.draw(*g);
    if (m_painter)
        m_painter->draw(*g);
    // Has to be asked before get_image(), since that call is what brings the path into the cache.
    const bool first_look = !lib::has_image(m_cache, kTitlePath);  // a missing title is reported once
    if (const auto title = lib::get_image(m_cache, kTitlePath))
        g->DrawImage(title.get(), 0, 0);
    else if (first_look)
        error_log << "EXPECT: title" << std::endl;
    if (corvel::TextSpot* welcome = m_welcome->text_spot())
        welcome->draw_if_visible(g);
    m_publisher->draw_if_visible(g);
    m_developer->draw_if_visible(g);
    draw_version(*g);
    draw_brackets(*g);
}

// The version is an extra: without the skin, the application or the font it is left out without a
// message.
void MainMenuScreen::draw_version(Tulo::Graphics& g)
{
    corvel::Skin* common = corvel::Skin::second_instance();
    auto* app = dynamic_cast<Tulo::TuloAppBase*>(game_app(screen_system()));
    if (!common || !app)
        return;
    Tulo::Font* font = common->font_at(main_path("/version/font"));
    if (!font)
        return;
    const std::u16string version = widened(app->Product().mProductVersion);
    g.SetFont(font);
    g.SetColor(common->color(main_path("/version")));
    // Aligned to the right edge: on a screen 1024 wide a text of 100 starts at x = 924. Only y is
    // taken from the skin's position.
    g.DrawString(version, screen_lx.value() - font->TextWidth(version), common->position(main_path("/version")).y());
}

// Both brackets are needed, as one alone is not drawn. The logoff button is not in the list and
// gets neither brackets nor a debug frame.
void MainMenuScreen::draw_brackets(Tulo::Graphics& g)
{
    const auto left = lib::get_image(m_cache, kBracketLeftPath);
    const auto right = lib::get_image(m_cache, kBracketRightPath);
    if (!left || !right)
        return;
    for (const Button which : {play, options, results, exit, trophy_room, gallery}) {
        const corvel::ImageTextPushButton& button = *m_buttons[which];
        const math::Point2i at = button.global_position();
        const math::Dimensions2i size = button.dimensions();
        if (button.is_hovered()) {
            // Centres the bracket on the button's height: for a button at y = 100 that is 30 high,
            // a bracket of 40 starts at 95 and one of 20 at 105. The left picture's height is used
            // for both sides.
            const int y = at.y() - (left->GetHeight() - size.height()) / 2;
            // The left bracket ends where the button begins, and the right one starts where it
            // ends.
            g.DrawImage(left.get(), at.x() - left->GetWidth(), y);
            g.DrawImage(right.get(), at.x() + size.width(), y);
        }
        // Independent of hovering, so with the switch on the frames of all the listed buttons show
        // at once.
        if (draw_control_rect.value()) {
            g.SetColor(Tulo::Color(255, 255, 255));
            g.DrawRect(at.x(), at.y(), size.width(), size.height());
        }
    }
}

}  // namespace kovra::game::gui
