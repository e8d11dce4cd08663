/*
 * Connects a play screen to everything shown around its desktop by filling two tables of
 * callbacks: the desktop's hooks and the screen's modal makers. The hooks hold a raw pointer to
 * the implementation object, so the destructor clears them before that object goes, while the
 * makers capture nothing and may outlive it. Requests from the running game arrive through the
 * action hook, which picks a box, a renderer, a mini-game or a dialogue. Mini-games and dialogues
 * pause the level first and share a resume callback that takes effect once. Boxes go through one
 * helper that reports whether there was a session controller to show them.
 */
#include "gui/play/play_screen_wiring.h"

#include "base/log/log.h"
#include "base/log/report.h"
#include "core/campaign/campaign_player.h"
#include "core/player/profile.h"
#include "core/session/session.h"
#include "corvel/skins/skin.h"
#include "gui/desktop/game_desktop.h"
#include "gui/fouls/ghost_renderer.h"
#include "gui/fouls/foul_blot.h"
#include "gui/fouls/ghost.h"
#include "gui/interface/interface.h"
#include "gui/interface/task_list_contours.h"
#include "gui/menus/choice_screens.h"
#include "gui/menus/confirm_screens.h"
#include "gui/menus/game_pause_screen.h"
#include "gui/menus/level_complete_screen.h"
#include "gui/menus/menu_screen_makers.h"
#include "gui/menus/options_screen.h"
#include "gui/menus/purchase_screens.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/play/game_screen.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/story/quest_dialog_screen.h"
#include "gui/story/scaling_game_screen.h"
#include "gui/tutor/tutor.h"
#include "gui/view/set_compound_part_renderer.h"
#include "gui/view/tooltip_renderer.h"
#include "corvel/quests/quests.h"
#include "corvel/quests/quests_init.h"
#include "logic/actions/game_action.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/actions/session_game_actions.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/game/game.h"

#include "framework/image/memory_image.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

// The play desktop as the scaling end screen sees it.
class DesktopScalingSource final : public ScalingGameSource {
public:
    // Holds references only; the one instance is a local of show_scaling_end and lives no longer
    // than that call.
    DesktopScalingSource(GameDesktop& desktop, Interface& hud) : m_desktop(desktop), m_hud(hud) {}
    std::shared_ptr<Tulo::MemoryImage> make_screenshot() override { return m_desktop.make_screenshot(); }
    std::shared_ptr<Tulo::Image> interface_picture() override { return m_hud.capture(); }
    std::string level_id() const override { return m_desktop.level_files().id(); }

private:
    GameDesktop& m_desktop;
    Interface& m_hud;
};

// Gives the smallest upright rectangle around a possibly slanted shape. Corners (10,5), (30,8),
// (28,20) and (8,17) give left 8, top 5, right 30, bottom 20. At least one corner is needed.
math::Rect2<float> bounding_rect(const Interface::Corners& corners)
{
    // Starting from the first corner rather than from zero keeps the origin out of the result when
    // the shape lies away from it.
    float left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const auto& p : corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return {left, top, right, bottom};
}

// The resource groups of the interface's buttons, texts and task list, loaded before it is made
// and kept for the rest of the run.
bool load_interface_resources()
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (!skin)
        return false;
    for (const char* group : {"Controls", "GameInterface", "TaskList"})
        skin->load_resources(group);
    return true;
}

}  // namespace

// Holds the state behind the wiring. It stays at one heap address for its whole life, so the hooks
// and the tutor can keep pointers to it and to its interface.
struct PlayScreenWiring::Impl {
    explicit Impl(GameScreen& screen)
        : screen(screen), desktop(screen.desktop()), resources_loaded(load_interface_resources()), hud(&desktop)
    {
    }

    // The screen must have been made with a screen system, since the pointer is dereferenced
    // unchecked.
    [[nodiscard]] ScreenSystem& system() const { return *screen.screen_system(); }

    // Returns false only when there is no session controller. A caller that has paused the level
    // must then resume it itself, because the box will never be there to do so.
    bool push_modal(const std::shared_ptr<screens::Screen>& box)
    {
        if (SessionControllerBase* controller = screen.session_controller()) {
            controller->push_modal_screen(box);
            return true;
        }
        error_log << "PlayScreenWiring: no session controller to show a box" << std::endl;
        return false;
    }

    void fill_hooks();
    void fill_modals();
    [[nodiscard]] std::shared_ptr<Ghost> take_ghost() { return hud.take_ghost(); }
    void action_effect(logic::GameAction& action);
    void run_mini_game(const logic::GameActionRunMiniGame& request);
    void start_dialog(const logic::GameActionData_StartDialog& request);
    // Pauses the level under a screen it opened; the returned callback resumes it once, and
    // does nothing after the wiring has gone.
    [[nodiscard]] std::function<void()> pause_level();
    bool show_scaling_end();

    GameScreen& screen;
    GameDesktop& desktop;
    // Must stay declared before the interface: members are initialised in declaration order, and
    // this one's initialiser loads the resource groups that the interface is built with.
    bool resources_loaded;
    Interface hud;
    // Goes before the interface its lessons point at.
    std::unique_ptr<Tutor> tutor;
    // Callbacks held by the screens this wiring opens ask it whether it still lives.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The interface already exists when the body starts, as part of the implementation object. The
// body then connects it to the game actions, sizes its band, and fills the hooks and makers before
// the tutor is installed.
PlayScreenWiring::PlayScreenWiring(GameScreen& screen) : m(std::make_unique<Impl>(screen))
{
    // Without a session there are no game actions to connect to, and the interface is left
    // unconnected.
    if (core::Session* session = m->desktop.session())
        (void)m->hud.connect(logic::game_packet_sender(session->game_actions()));
    m->hud.set_on_menu([&screen] { screen.show_break_screen(); });
    // The band's control takes the background's size, so presses reach the buttons on it.
    if (corvel::Control* band = m->desktop.interface_parent(); band && band->dimensions() == math::Dimensions2i{0, 0}) {
        // Only a band still at 0 by 0 is sized; one with a size of its own keeps it. A background
        // from (0,500) to (800,600) gives 800 by 100.
        const math::Rect2<int> rect = m->hud.background_rect();
        band->set_dimensions({rect.right() - rect.left(), rect.bottom() - rect.top()});
    }
    m->fill_hooks();
    m->fill_modals();
    m->tutor = install_desktop_tutor(screen.session_controller(), m->desktop);
    // The tutor keeps the interface's address, which is why it is declared after the interface and
    // so destroyed before it.
    m->tutor->set_interface(&m->hud);
}

// The body runs while the implementation object is still alive, so the hooks that point into it
// are dropped before it is destroyed.
PlayScreenWiring::~PlayScreenWiring()
{
    // The loading and level-complete hooks are kept: they reach only the desktop and the screens.
    DesktopHooks& hooks = m->desktop.hooks();
    // Starting from a fresh set and moving two hooks across clears the rest without naming them,
    // so a hook added later is cleared too unless it is moved here.
    DesktopHooks kept;
    kept.show_loading = std::move(hooks.show_loading);
    kept.show_level_complete = std::move(hooks.show_level_complete);
    hooks = std::move(kept);
}

Interface& PlayScreenWiring::interface() { return m->hud; }
Tutor& PlayScreenWiring::tutor() { return *m->tutor; }

void PlayScreenWiring::set_on_campaign(std::function<void()> callback) { m->hud.set_on_campaign(std::move(callback)); }

std::shared_ptr<Ghost> PlayScreenWiring::take_ghost() { return m->take_ghost(); }

// Each hook that needs the game asks the desktop for it when called instead of capturing it,
// because there may be none at that moment.
void PlayScreenWiring::Impl::fill_hooks()
{
    DesktopHooks& hooks = desktop.hooks();
    // The two time steps change places here: the hook receives the game step first, while the
    // interface's draw takes the tick step first. Both are floats, so a mix-up would still
    // compile.
    hooks.draw_interface = [this](Tulo::Graphics& g, float game_dt, float tick_dt) { hud.draw(g, tick_dt, game_dt); };
    hooks.update_interface = [this](float tick_dt) { hud.update_ghost_meter(tick_dt); };
    hooks.interface_panel = [this] { return hud.background_rect(); };
    hooks.interface_opaque_at = [this](math::Point2<int> point) { return hud.hit_test(point); };
    hooks.reset_interface = [this] { hud.reset_task_panels(); };
    // Only hiding is acted on; a call with true leaves the buttons as they are.
    hooks.show_interface_buttons = [this](bool shown) {
        if (!shown)
            hud.hide_buttons();
    };
    // Needs the game, its object data and the task list together; with one of them absent the
    // contours are skipped.
    hooks.create_task_list_contours = [this] {
        const logic::Game* game = desktop.game();
        if (game && game->objs_data_manager() && hud.task_list_interface())
            create_task_list_contours(game->marking(), *hud.task_list_interface(), *game->objs_data_manager());
    };
    hooks.bonus_task_rect = [this] { return hud.bonus_task_rect(); };
    hooks.tip_button_rect = [this] { return hud.tip_button_rect(); };
    hooks.coins_area = [this] { return bounding_rect(hud.coins_area()); };
    hooks.offer_tip_for_sale = [this] {
        logic::Game* game = desktop.game();
        // A missing profile leaves the player null as well, so the single test below covers both
        // cases.
        const std::shared_ptr<core::Profile> profile = screen.session().profile();
        std::shared_ptr<core::CampaignPlayer> player = profile ? profile->property<core::CampaignPlayer>() : nullptr;
        if (!game || !player) {
            warning_log << "a tip cannot be sold without a game and a player" << std::endl;
            return;
        }
        push_modal(make_tip_buy_screen(system(), *game, std::move(player)));
    };
    // Opening the box changes nothing in the level; the restart is handed to it as its callback.
    hooks.confirm_level_restart = [this] {
        push_modal(std::make_shared<ConfirmLevelRestartScreen>(&system(), [this] { desktop.restart_level(); }));
    };

    // A renderer of another kind fails the cast and the click is ignored.
    hooks.ghost_click = [](BasicGameRenderer& ghost, math::Point2<int> point) {
        if (auto* renderer = dynamic_cast<GhostRenderer*>(&ghost))
            renderer->on_click(point);
    };
    // The ghost leaves the interface's meter for good: its ownership moves into the renderer,
    // which is handed to the desktop.
    hooks.start_ghost_foul = [this] {
        // An empty meter (reported) releases nothing.
        if (std::shared_ptr<Ghost> ghost = take_ghost())
            desktop.add_renderer(std::make_shared<GhostRenderer>(&desktop, std::move(ghost)));
    };
    // The loading screen's seam is the play screen's own (GameScreen's constructor).
    hooks.start_blot = [this] { desktop.foul_blot().start(); };
    hooks.show_level_complete = level_complete_hook(system(), desktop);
    hooks.action_effect = [this](logic::GameAction& action) { action_effect(action); };

    // The answer passed on is always true, and the box's removal is requested before the answer
    // runs.
    hooks.show_lose_life = [this](std::function<void(bool)> answer) {
        auto box = std::make_shared<LoseLifeScreen>(&system());
        // The box leaves on its answer, and the player goes on.
        box->set_callback([this, answer = std::move(answer)] {
            system().request_pop_screen();
            answer(true);
        });
        push_modal(box);
    };
    hooks.show_scaling_end = [this] { return show_scaling_end(); };
}

// Adapts the boxes' different callbacks to the single form the screen expects, one integer answer.
void PlayScreenWiring::Impl::fill_modals()
{
    GameScreenModals modals;
    modals.break_menu = [](ScreenSystem& system, std::function<void(int)> answer) {
        auto box = std::make_shared<GameBreakScreen>(&system);
        // The button's enumerator value is the answer itself, so ButtonId must keep matching the
        // numbers listed in GameScreenModals: 2 has to remain "/options", for example.
        box->set_callback([answer = std::move(answer)](ButtonId id) { answer(static_cast<int>(id)); });
        return std::static_pointer_cast<screens::Screen>(box);
    };
    modals.pause = [](ScreenSystem& system, std::function<void(int)> answer) {
        auto box = std::make_shared<GamePauseScreen>(&system);
        // This box reports no button, so a fixed 0 is sent; any answer resumes the game.
        box->set_callback([answer = std::move(answer)] { answer(0); });
        return std::static_pointer_cast<screens::Screen>(box);
    };
    modals.mission_failed = [](ScreenSystem& system, std::function<void(int)> answer) {
        auto box = std::make_shared<MissionFailedScreen>(&system);
        // Here 0 restarts the level and any other value leads back to the campaign, so the
        // enumerator values matter here too.
        box->set_callback([answer = std::move(answer)](ButtonId id) { answer(static_cast<int>(id)); });
        return std::static_pointer_cast<screens::Screen>(box);
    };
    modals.options = [](ScreenSystem& system, std::function<void(int)> answer) {
        return std::static_pointer_cast<screens::Screen>(make_options_screen(system, std::move(answer)));
    };
    screen.set_modals(std::move(modals));
}

// Serves the game actions that need something on the screen. Cases that carry data do nothing when
// the action has no payload of the expected type, and an id without a case is only logged.
void PlayScreenWiring::Impl::action_effect(logic::GameAction& action)
{
    using Id = logic::GameActionId;
    switch (action.id()) {
    case Id::confirm_take_obj:
        push_modal(std::make_shared<ConfirmTakeObjScreen>(&system()));
        break;
    case Id::create_tooltip:
        if (const auto request = action.data<Id::create_tooltip>())
            desktop.add_renderer(std::make_shared<TooltipRenderer>(&desktop, *request));
        break;
    case Id::set_compound_part:
        if (const auto part = action.data<Id::set_compound_part>())
            desktop.add_renderer(std::make_shared<SetCompoundPartRenderer>(&desktop, *part));
        break;
    case Id::run_mini_game:
        if (const auto request = action.data<Id::run_mini_game>())
            run_mini_game(*request);
        break;
    case Id::start_dialog:
        if (const auto request = action.data<Id::start_dialog>())
            start_dialog(*request);
        break;
    default:
        error_log << "PlayScreenWiring: no screen for game action " << action.number() << std::endl;
        break;
    }
}

// Pauses at once and returns the matching resume. Copies of the callback share one flag, so a copy
// held by a screen and one called directly still resume once between them; a second resume would
// upset the game's pause count. Without a game the callback does nothing but can still be called.
std::function<void()> PlayScreenWiring::Impl::pause_level()
{
    logic::Game* game = desktop.game();
    if (!game)
        return [] {};
    game->pause();
    // The life token is captured weakly, since a strong copy would keep it from ever expiring.
    return [this, alive = std::weak_ptr<bool>(alive), resumed = std::make_shared<bool>(false)] {
        // The token is tested first, because the desktop is reached through an object that may
        // have gone.
        if (alive.expired() || *resumed)
            return;
        *resumed = true;
        // The game is looked up again, as the one that was paused may no longer be there.
        if (logic::Game* paused = desktop.game())
            paused->resume();
    };
}

// Completion reports true to the requester and closing reports false, while resuming the level
// hangs on the host leaving the stack and not on either result.
void PlayScreenWiring::Impl::run_mini_game(const logic::GameActionRunMiniGame& request)
{
    // A game that cannot be made is reported by its maker; the object stays locked.
    const std::shared_ptr<MiniGameScreen> host =
        create_minigame_screen(system(), request.mini_game_type, request.mini_game_id);
    // Returning before the pause means there is nothing to resume here.
    if (!host)
        return;
    // Copied out of the request because the host's callbacks can run after this function has
    // returned.
    const std::function<void(bool)> result = request.on_complete;
    host->set_complete_callback([result] {
        if (result)
            result(true);
    });
    host->set_close_callback([result] {
        if (result)
            result(false);
    });
    // The level runs again when the host leaves the stack, whichever way it left.
    const std::function<void()> resume = pause_level();
    host->set_popping_callback(resume);
    // A host that was never pushed will not be popped either, so the level is resumed by hand.
    if (!push_modal(host))
        resume();
}

// The requester's on_closed is run on each way out: at once when the dialogue is missing, at once
// when the screen cannot be shown, and otherwise when the dialogue ends.
void PlayScreenWiring::Impl::start_dialog(const logic::GameActionData_StartDialog& request)
{
    corvel::quests::SubQuest* sub_quest = corvel::quests::init(request.dialog_id);
    if (!sub_quest) {
        // The person waits for its dialogue: without one it gives the task at once.
        (void)report_expectation("dialog");
        error_log << "PlayScreenWiring: no dialogue \"" << request.dialog_id << "\" in the quests" << std::endl;
        if (request.on_closed)
            request.on_closed();
        return;
    }
    // The quests' notifications do nothing here and their query answers false; the screen
    // keeps a pointer to them for its whole life.
    static corvel::quests::QuestsEvents no_quest_events;
    auto dialogue = std::make_shared<dusk_grove::QuestDialogScreen>(&system(), sub_quest,
                                                                    dusk_grove::QuestDialogScreen::AnswerCallback{},
                                                                    &no_quest_events);
    const std::function<void()> resume = pause_level();
    const std::function<void()> closed = request.on_closed;
    // The level's pause is lifted before the requester is told, so its reaction does not run under
    // this pause.
    dialogue->set_end_callback([resume, closed] {
        resume();
        if (closed)
            closed();
    });
    // Does by hand what the end callback would have done, in the same order.
    if (!push_modal(dialogue)) {
        resume();
        if (closed)
            closed();
    }
}

// Replaces the play screen with the scaling end screen. False means the second skin or its
// background entry is missing, and then nothing has been popped or pushed.
bool PlayScreenWiring::Impl::show_scaling_end()
{
    corvel::Skin* common = corvel::Skin::second_instance();
    if (!common || !common->attribute_exist(ScalingGameScreen::skin_path, "background_fname"))
        return false;
    DesktopScalingSource source(desktop, hud);
    // Made before the play screen's removal is requested, while the desktop and interface it is
    // given are still in place. The level-end callback is handed over because the play screen is
    // about to leave.
    auto end = std::make_shared<ScalingGameScreen>(&system(), source, desktop.level_end_callback());
    // The pop is requested ahead of the push, so that it is meant for the play screen and not for
    // its successor.
    system().request_pop_screen();
    if (SessionControllerBase* controller = screen.session_controller())
        controller->push_screen(end);
    return true;
}

// The wiring fills the screen's hooks and makers while it is being constructed; only then does the
// screen take ownership of it.
void wire_play_screen(GameScreen& screen) { screen.set_wiring(std::make_unique<PlayScreenWiring>(screen)); }

}  // namespace kovra::game::gui
