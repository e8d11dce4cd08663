#include "gui/minigame_host/minigame_screen.h"

#include "gui/app/cursor_ids.h"
#include "gui/app/cursor_manager.h"
#include "gui/menus/confirm_screens.h"
#include "gui/menus/game_pause_screen.h"
#include "gui/minigame_host/minigame_complete_screen.h"
#include "gui/minigame_host/minigame_input_control.h"
#include "gui/minigame_host/minigame_panel.h"
#include "gui/minigame_host/minigame_progress_bar.h"
#include "gui/minigame_host/minigame_tutor_host.h"
#include "gui/minigame_host/pick_lock_panel.h"
#include "gui/minigame_host/walk_editor_panel.h"
#include "gui/minigame_host/wrong_try_notice.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/tutor/empty_screen.h"

#include "minigames/carving/carving.h"
#include "minigames/combination_lock/combination_lock.h"
#include "minigames/common/mini_game_base.h"
#include "minigames/registry/mini_game_registry.h"
#include "minigames/pick_lock/pick_lock.h"
#include "minigames/quorbix/quorbix.h"
#include "minigames/walk/walk.h"

#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/level_action_descriptor.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/actions/game_action_id.h"
#include "core/actions/game_actions.h"
#include "core/player/profile.h"
#include "core/session/session.h"

#include "corvel/controls/image_check_button.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/events/input.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/lib/drawing_functions.h"
#include "framework/image/image.h"

#include "base/config/config_value.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/xml/xml_attributes_reader.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<std::string> levels_dir("levels/@dir", "data/logic/levels");
const corvel::ConfigValueReadOnly<bool> disable_auto_mission_complete("debug/@disable_auto_mission_complete", false);

constexpr const char* close_button_path = "menu/game/interface/close_dyn_obj";
constexpr const char* frame_path = "data//gui//backgrounds//dyn_obj_frame";
constexpr const char* complete_sound = "data//sound//game//mini_game_complete";
// How long a carving that can no longer be finished stays as the player left it.
constexpr float carving_restart_delay = 1.5f;
// Where the game sees the pointer while a box covers it: off every board.
constexpr int kPointerAway = -100000;

// The cursor manager's cursors the games' requests map onto.
constexpr int cursor_attach = 6;
constexpr int cursor_hand = 11;
constexpr int cursor_dragging = 12;

int cursor_for(const std::string& type, int kind)
{
    if (type == "puzzle" && kind == corvel::mini_game_cursor_attach)
        return cursor_attach;
    switch (kind) {
    case corvel::mini_game_cursor_hand:
        return cursor_hand;
    case corvel::mini_game_cursor_dragging:
        return cursor_dragging;
    case corvel::mini_game_cursor_none:
        return cursor_none;
    default:
        return cursor_pointer;
    }
}

// The group of the plain buttons' pictures and fonts (the close button, the panels' buttons, the
// tutor's OK), held while a host lives: a host may come up before any level has loaded them.
constexpr const char* host_controls_group = "Controls";

// A picture of the main skin by its path; null when it is missing.
std::shared_ptr<Tulo::Image> skin_image(const std::string& path)
{
    corvel::Skin* skin = corvel::Skin::instance();
    return skin && !path.empty() ? skin->get_image(path) : nullptr;
}

}  // namespace

std::string mini_games_file() { return levels_dir.value() + "/mini_games.xml"; }

struct MiniGameScreen::Impl {
    // Holds host_controls_group while it lives.
    class HostControlsGroup {
    public:
        HostControlsGroup()
        {
            if (corvel::Skin* skin = corvel::Skin::instance())
                skin->load_resources(host_controls_group);
        }
        ~HostControlsGroup()
        {
            if (corvel::Skin* skin = corvel::Skin::instance())
                skin->unload_resources(host_controls_group);
        }
        HostControlsGroup(const HostControlsGroup&) = delete;
        HostControlsGroup& operator=(const HostControlsGroup&) = delete;
    };

    Impl(MiniGameScreen& screen, const std::string& skin_path, const std::string& type, const GameMaker& make)
        : screen(screen), skin_path(skin_path), type(type),
          close_button(&screen.control(), close_button_path),
          test_button(&screen.control(), skin_path + "/test_button"),
          test_check_button(&screen.control(), skin_path + "/test_check_button"),
          input(&screen.control(), screen),
          completion_text_key(type == "puzzle" ? "menu/ObjectComplete" : "menu/LockOpen"),
          wrong_try(skin_path, type),
          tutor_host(screen), tutor(std::make_unique<Tutor>(screen.session_controller(), &tutor_host))
    {
        if (corvel::Skin* skin = corvel::Skin::instance()) {
            background = skin_image(skin->string_value(skin_path, "background"));
            frame = skin_image(frame_path);
            const math::Point2i offset = skin->offset(close_button_path);
            close_button.set_position({corvel::Skin::screen_dimensions().width() - offset.x() - close_button.dimensions().width(),
                                       offset.y()});
        }
        close_button.set_on_activate([this] { this->screen.close(); });
        // The test button acts once per click, however short: a press let go before the next
        // frame is a click all the same.
        test_button.set_on_activate([this] {
            if (!game || !test_action || this->type == "pipe_move")
                return;
            test_action(*game, true);
            // The lock says so when the code set on its drums is not the one; the pairs checked
            // when one of them is not right (or not made yet).
            const auto* lock = dynamic_cast<const kovra::combination_lock::CombinationLock*>(game.get());
            if (lock ? !lock->is_accepted() : this->type == "associations" && !game->is_complete())
                wrong_try.show(this->screen.sound_levels());
        });
        test_check_button.set_on_check([this](bool checked) { on_test_check(checked); });
        game = make(services(mini_games_file()));
        if (!game)
            return;
        const auto& types = minigames::mini_game_types();
        const auto entry = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.name == type; });
        if (entry != types.end()) {
            test_action = entry->test;
            if (!entry->panel.empty()) {
                panel = std::make_unique<MiniGamePanel>(screen.control(), skin_path, *game, entry->panel);
                // A Morse sign keyed wrong sends the letter back to its first sign: said as well.
                panel->set_on_wrong_key([this] { wrong_try.show(this->screen.sound_levels()); });
            }
        }
        if (auto* carving = dynamic_cast<kovra::carving::Carving*>(game.get()))
            carving->create_instrument_buttons(&screen.control(), skin_path);
        if (dynamic_cast<quorbix::Quorbix*>(game.get()))
            progress.set_up(skin_path);
        if (auto* pick_lock = dynamic_cast<kovra::pick_lock::PickLock*>(game.get()))
            pick_lock_panel = std::make_unique<PickLockPanel>(screen.control(), skin_path, *pick_lock);
        game->set_owner_value(&screen.screen_system()->input());
    }

    minigames::MiniGameServices services(const std::string& file)
    {
        minigames::MiniGameServices s;
        s.mouse_position = [this] { return mouse_position(); };
        s.action_23 = poster(core::GameActionId::mini_game_event_1);
        s.action_24 = poster(core::GameActionId::mini_game_event_2);
        s.gears_action = poster(core::GameActionId::gears_event_1);
        s.puzzle_action = poster(core::GameActionId::gears_event_2);
        s.pipe_action = poster(core::GameActionId::gears_event_3);
        s.quorbix_action = poster(core::GameActionId::gears_event_4);
        s.pick_lock_phase_changed = [this](int move) {
            post(move == 0 ? core::GameActionId::mini_game_result_0 : core::GameActionId::mini_game_result_1);
        };
        s.pick_lock_warning_finished = [this](int move) {
            post(move == 0 ? core::GameActionId::mini_game_answer_0 : core::GameActionId::mini_game_answer_1);
        };
        s.pick_lock_success_click_finished = poster(core::GameActionId::mini_game_screen_event_2);
        s.pick_lock_foul_finished = poster(core::GameActionId::mini_game_screen_event_3);
        s.settings_file = file;
        s.sound_levels = screen.sound_levels();
        s.loose_area = loose_area();
        s.host_screen = &screen;
        s.host_root = &screen.control();
        ScreenSystem* system = screen.screen_system();
        // Both on the cursor manager: what the game hides is what it asks about.
        s.system_cursor_shown = [system] { return system->cursor_manager().is_cursor_shown(); };
        s.show_system_cursor = [system](bool show) {
            show ? system->cursor_manager().show_cursor() : system->cursor_manager().hide_cursor();
        };
        return s;
    }

    // Inside the frame drawn over the screen's edge, a few pixels clear of it, so that nothing laid
    // loose seems to run under it; anywhere when the frame's pixels cannot be read.
    [[nodiscard]] math::Rect2<int> loose_area() const
    {
        constexpr int clear_of_frame = 4;
        auto* picture = dynamic_cast<Tulo::MemoryImage*>(frame.get());
        if (!picture)
            return {};
        const math::Dimensions2i size = screen.control().dimensions();
        const math::Rect2<int> inside = lib::frame_inside(*picture, Tulo::Rect{0, 0, size.width(), size.height()});
        return {inside.left() + clear_of_frame, inside.top() + clear_of_frame, inside.right() - clear_of_frame,
                inside.bottom() - clear_of_frame};
    }

    // Under a box (a lesson, a menu) the pointer is over the box, not the board: the game sees it
    // far off, so that no piece under the box shows the hover frame (nor in the lesson's copy of
    // the board, which it draws while it still lies on top). Under its own lesson's first
    // moment, while the lesson still hands the input down, a press there is the game's and needs
    // the pointer where it is.
    [[nodiscard]] math::Point2i mouse_position() const
    {
        if ((!is_top() && !under_lesson_leaving_input()) || tutor->copying_screen())
            return {kPointerAway, kPointerAway};
        const math::Point2i at = screen.screen_system()->input().position();
        const math::Point2i root = screen.control().global_position();
        return {at.x() - root.x(), at.y() - root.y()};
    }

    // Through the session's registry; nothing without a session.
    void post(core::GameActionId action) const
    {
        if (core::Session* s = screen.session_controller() ? screen.session_controller()->session() : nullptr)
            s->game_actions().post_action(action);
    }
    std::function<void()> poster(core::GameActionId action)
    {
        return [this, action] { post(action); };
    }

    // The logged-in player's campaign time; nothing without a session or a player (a game tried
    // from the developer's command line, a test).
    void add_play_time(float dt) const
    {
        SessionControllerBase* controller = screen.session_controller();
        core::Session* s = controller ? controller->session() : nullptr;
        const auto profile = s ? s->profile() : nullptr;
        const auto campaign_player = profile ? profile->property<core::CampaignPlayer>() : nullptr;
        if (campaign_player && campaign_player->progress())
            campaign_player->progress()->add_time(dt);
    }

    [[nodiscard]] bool is_top() const { return screen.screen_system()->top_screen() == &screen; }
    // On top, or under this host's own lesson while the lesson still leaves the input to the game
    // and the player holds a press made in that moment: the press plays on to its release.
    [[nodiscard]] bool plays_on_top() const
    {
        if (is_top())
            return true;
        return under_lesson_leaving_input() && (game->is_lbutton_held() || game->is_rbutton_held());
    }
    [[nodiscard]] bool under_lesson_leaving_input() const
    {
        const auto* lesson = dynamic_cast<const EmptyScreen*>(screen.screen_system()->top_screen());
        return lesson && lesson->tutor() == tutor.get() && !lesson->takes_input();
    }
    [[nodiscard]] bool complete() const { return completion_started || game->is_complete(); }
    void let_go() const
    {
        if (game->is_lbutton_held())
            game->lbutton_up();
        if (game->is_rbutton_held())
            game->rbutton_up();
    }

    // Covered or unfocused: paused by the host; on top again: the host's own pause ends.
    void keep_pause()
    {
        if (game->is_complete())
            return;
        if (!screen.screen_system()->is_app_active()) {
            if (is_top() && !game->is_paused())
                screen.pause_under_box();
            return;
        }
        const bool top = plays_on_top();
        if (!top && !host_paused) {
            // A press the game took under a lesson's first moment ends here: its release will go
            // to the screen on top, and the game must not be left holding.
            let_go();
            game->pause();
            host_paused = true;
        } else if (top && host_paused) {
            game->resume();
            host_paused = false;
        }
    }

    void keep_quorbix()
    {
        auto* quorbix = dynamic_cast<quorbix::Quorbix*>(game.get());
        if (!quorbix || game->is_paused() || !quorbix->need_shuffle() || !is_top())
            return;
        SessionControllerBase* controller = screen.session_controller();
        if (!controller)
            return;
        auto box = std::make_shared<QuorbixNeedShuffleScreen>(screen.screen_system());
        box->set_callback([quorbix] { quorbix->shuffle(); });
        controller->push_modal_screen(box);
        // The cover pauses the game from the next frame; the shuffle itself waits for the answer.
        game->pause();
        host_paused = true;
    }

    // The bar follows the share of the elements consumed.
    void keep_progress(float dt)
    {
        const auto* quorbix = dynamic_cast<const quorbix::Quorbix*>(game.get());
        if (quorbix && quorbix->settings())
            progress.update(dt, quorbix->consumed_count(), quorbix->settings()->num_consume_for_complete);
    }

    // A quorbix game is complete for the host once its bar is full as well.
    [[nodiscard]] bool ready_to_complete() const
    {
        return !dynamic_cast<const quorbix::Quorbix*>(game.get()) || progress.value() == 1.0f;
    }

    // A carving with a stamp that no mark takes can never be finished (stamps stay): the host
    // says so, and a moment later the surface starts again, so that the player sees the stray
    // hole and need not close the game and open it anew.
    void keep_carving(float dt)
    {
        auto* carving = dynamic_cast<kovra::carving::Carving*>(game.get());
        if (!carving || complete())
            return;
        if (carving_restart_in > 0.0f) {
            carving_restart_in -= dt;
            if (carving_restart_in <= 0.0f)
                carving->start_again();
            return;
        }
        if (!carving->cannot_be_finished())
            return;
        wrong_try.show(screen.sound_levels());
        carving_restart_in = carving_restart_delay;
    }

    void keep_cursor()
    {
        // The box over the game owns the pointer: the game's hand goes until it is on top again.
        if (!complete() && !is_top()) {
            if (last_cursor != -1)
                restore_pointer();
            return;
        }
        if (complete() || game->cursor() == last_cursor)
            return;
        last_cursor = game->cursor();
        screen.screen_system()->cursor_manager().set_cursor(cursor_for(type, last_cursor));
    }

    void restore_pointer()
    {
        screen.screen_system()->cursor_manager().set_cursor(cursor_pointer);
        last_cursor = -1;
    }

    void on_test_check(bool checked)
    {
        if (!game || type != "pipe_move")
            return;
        if (test_action)
            test_action(*game, checked);
        if (!game->is_complete())
            post(core::GameActionId::mini_game_screen_event);
        // Water let into a pipe still open leaks: said with a sound and a line as well.
        if (checked && !game->is_complete())
            wrong_try.show(screen.sound_levels());
    }

    MiniGameScreen& screen;
    std::string skin_path;
    std::string type;
    HostControlsGroup controls_group;  // before the buttons read their looks
    std::shared_ptr<Tulo::Image> background;
    std::shared_ptr<Tulo::Image> frame;
    corvel::ImageTextPushButton close_button;
    corvel::ImageTextPushButton test_button;
    corvel::ImageCheckButton test_check_button;
    MiniGameInputControl input;
    std::string completion_text_key;
    WrongTryNotice wrong_try;
    std::unique_ptr<corvel::MiniGameBase> game;
    minigames::MiniGameTestAction test_action;
    std::unique_ptr<MiniGamePanel> panel;
    std::unique_ptr<PickLockPanel> pick_lock_panel;
    std::unique_ptr<WalkEditorPanel> walk_editor_panel;
    MiniGameProgressBar progress;
    std::function<void()> on_complete;
    std::function<void()> on_close;
    std::function<void()> on_popping;
    MiniGameTutorHost tutor_host;
    // Goes after the game (the screen's destructor ends the game first).
    std::unique_ptr<Tutor> tutor;
    int last_cursor = -1;
    bool host_paused = false;
    bool completion_started = false;
    float carving_restart_in = 0.0f;  // seconds until a carving that cannot be finished starts again
};

MiniGameScreen::MiniGameScreen(ScreenSystem* system, const std::string& skin_path, const std::string& type,
                               const GameMaker& make)
    : BasicScreen(system, skin_path)
{
    // Made in the body, so that m reads null (not unbuilt memory) while the game is being made:
    // the tutor asks for the game as the game posts its first actions.
    m = std::make_unique<Impl>(*this, skin_path, type, make);
    set_playlist_random(true);
}

// The game goes first: it may still reach the host's controls as it ends.
MiniGameScreen::~MiniGameScreen()
{
    if (m)
        m->game.reset();
}

void MiniGameScreen::set_complete_callback(std::function<void()> callback) { m->on_complete = std::move(callback); }
void MiniGameScreen::set_close_callback(std::function<void()> callback) { m->on_close = std::move(callback); }
void MiniGameScreen::set_popping_callback(std::function<void()> callback) { m->on_popping = std::move(callback); }
// Null while the screen is still being built (the tutor asks as the game is made).
corvel::MiniGameBase* MiniGameScreen::mini_game() const { return m ? m->game.get() : nullptr; }
const std::string& MiniGameScreen::type() const { return m->type; }
const std::string& MiniGameScreen::completion_text_key() const { return m->completion_text_key; }
bool MiniGameScreen::completion_started() const { return m->completion_started; }
corvel::BasicButton* MiniGameScreen::close_button() const { return &m->close_button; }
corvel::BasicButton* MiniGameScreen::test_button() const { return &m->test_button; }
corvel::BasicButton* MiniGameScreen::test_check_button() const { return &m->test_check_button; }

corvel::BasicButton* MiniGameScreen::panel_button(const std::string& name) const
{
    corvel::BasicButton* found = m->panel ? m->panel->button(name) : nullptr;
    if (!found && m->pick_lock_panel)
        found = m->pick_lock_panel->button(name);
    if (!found && m->walk_editor_panel && name == "path_circular")
        found = &m->walk_editor_panel->closed_button();
    return found;
}

corvel::EditBox* MiniGameScreen::walk_rotations_box() const
{
    return m->walk_editor_panel ? &m->walk_editor_panel->rotations_box() : nullptr;
}

float MiniGameScreen::progress_value() const { return m->progress.value(); }

void MiniGameScreen::open_walk_editor_panel()
{
    auto* walk = dynamic_cast<kovra::walk::Walk*>(m->game.get());
    if (walk && !m->walk_editor_panel)
        m->walk_editor_panel = std::make_unique<WalkEditorPanel>(control(), *walk);
}

void MiniGameScreen::on_deactivated()
{
    BasicScreen::on_deactivated();
    if (m->game)
        m->let_go();
}

void MiniGameScreen::on_calculate()
{
    const ProfileScope scope("MiniGameScreen::on_calculate()");
    BasicScreen::on_calculate();
    Impl& impl = *m;
    if (!impl.game)
        return;
    impl.keep_pause();
    const float dt = static_cast<float>(static_cast<double>(screen_system()->tick_time()) / 1000.0);
    impl.game->update(dt);
    impl.wrong_try.update(dt);
    impl.add_play_time(dt);
    if (impl.game->is_complete() && !disable_auto_mission_complete.value() && impl.is_top() &&
        impl.ready_to_complete())
        run_completion();
    impl.keep_quorbix();
    impl.keep_carving(dt);
    impl.keep_progress(dt);
    impl.keep_cursor();
    if (!impl.complete() && !impl.game->is_paused())
        impl.tutor->update();
    if (impl.walk_editor_panel)
        impl.walk_editor_panel->update();
    if (impl.panel)
        impl.panel->update();
    if (impl.pick_lock_panel)
        impl.pick_lock_panel->update(dt);
}

void MiniGameScreen::on_popped()
{
    BasicScreen::on_popped();
    // The screen below gets the plain pointer back, not the game's last hand.
    m->restore_pointer();
    if (m->on_popping)
        m->on_popping();
}

void MiniGameScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    const ProfileScope scope("MiniGameScreen::on_screen_control_draw()");
    BasicScreen::on_screen_control_draw(g);
    if (m->background)
        g->DrawImage(m->background.get(), 0, 0);
    if (m->game)
        m->game->draw(g);
    m->progress.draw(g);
    m->wrong_try.draw(g);
    if (m->panel)
        m->panel->draw(*g);
    if (m->frame) {
        const math::Dimensions2i size = control().dimensions();
        lib::draw_frame(*g, *m->frame, Tulo::Rect{0, 0, size.width(), size.height()});
    }
}

bool MiniGameScreen::draws_opaque_picture()
{
    // The background comes first and covers the screen from its corner.
    auto* background = dynamic_cast<Tulo::MemoryImage*>(m->background.get());
    const math::Dimensions2i size = control().dimensions();
    return background && background->GetWidth() >= size.width() && background->GetHeight() >= size.height() &&
           background->IsKnownOpaque();
}

void MiniGameScreen::run_completion()
{
    Impl& impl = *m;
    if (impl.completion_started)
        return;
    impl.completion_started = true;
    // The game asks for no cursor from now on: the box is pointed at, not grabbed.
    impl.restore_pointer();
    impl.post(core::GameActionId::mini_game_complete);
    auto box = std::make_shared<MiniGameCompleteScreen>(screen_system(), [this] {
        // The box, then this screen; the owner hears after both pops were asked for.
        screen_system()->request_pop_screen();
        screen_system()->request_pop_screen();
        if (m->on_complete)
            m->on_complete();
    });
    box->set_texts_from_skin(impl.completion_text_key);
    if (SessionControllerBase* controller = session_controller())
        controller->push_modal_screen(box);
    (void)corvel::play_sound(sound_levels(), complete_sound, false);
}

void MiniGameScreen::pause_under_box()
{
    Impl& impl = *m;
    if (!impl.game || impl.complete() || impl.game->is_paused())
        return;
    SessionControllerBase* controller = session_controller();
    if (!controller)
        return;
    // The host's own pause: it ends when the host is on top again, after the box.
    impl.game->pause();
    impl.host_paused = true;
    controller->push_modal_screen(std::make_shared<GamePauseScreen>(screen_system()));
}

void MiniGameScreen::close()
{
    if (m->on_close)
        m->on_close();
    screen_system()->request_pop_screen();
}

std::shared_ptr<MiniGameScreen> create_minigame_screen(ScreenSystem& system, const std::string& type,
                                                       const std::string& id)
{
    const std::string file = mini_games_file();
    corvel::XmlAttributesReader table;
    if (!table.load(file)) {
        error_log << "Could not load: " << file << std::endl;
        return nullptr;
    }
    const auto& types = minigames::mini_game_types();
    const auto entry = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.name == type; });
    if (entry == types.end()) {
        error_log << "Incorrect mini-game type: " << type << std::endl;
        return nullptr;
    }
    const std::string skin_path = "menu/" + table.value(id + "/@screen_skin_name");
    auto screen = std::make_shared<MiniGameScreen>(&system, skin_path, type,
                                                   [&](const minigames::MiniGameServices& services) {
                                                       return entry->make(table, id, services);
                                                   });
    if (!screen->mini_game()) {
        error_log << "MiniGameScreen: the mini-game \"" << id << "\" of " << file << " could not be made" << std::endl;
        return nullptr;
    }
    return screen;
}

MiniGameName resolve_mini_game_name(ScreenSystem& system, const std::string& name)
{
    if (const auto colon = name.find(':'); colon != std::string::npos)
        return {name.substr(0, colon), name.substr(colon + 1)};
    const SessionControllerBase* controller = system.session_controller().get();
    const core::Session* s = controller ? controller->session() : nullptr;
    const core::CampaignBase* campaign = s ? s->campaign() : nullptr;
    if (!campaign)
        return {{}, name};
    for (const core::LevelId& level : campaign->levels_ids()) {
        for (const core::LevelActionDescriptor& action : campaign->level_actions(level)) {
            const auto* mini_game = dynamic_cast<const core::LevelActionData_MiniGame*>(action.data.get());
            if (mini_game && mini_game->id == name)
                return {mini_game->mini_game_type, name};
        }
    }
    return {{}, name};
}

std::shared_ptr<MiniGameScreen> start_mini_game(ScreenSystem& system, const std::string& type, const std::string& id,
                                                std::function<void()> on_complete)
{
    SessionControllerBase* controller = system.session_controller().get();
    auto screen = controller ? create_minigame_screen(system, type, id) : nullptr;
    if (!screen) {
        error_log << "The mini-game \"" << id << "\" (" << type << ") cannot start; its level action is skipped"
                  << std::endl;
        return nullptr;
    }
    screen->set_complete_callback(std::move(on_complete));
    controller->push_modal_screen(screen);
    return screen;
}

std::shared_ptr<MiniGameScreen> make_campaign_mini_game(ScreenSystem& system, const std::string& type,
                                                        const std::string& id, std::function<void()> played,
                                                        std::function<void()> to_campaign)
{
    auto screen = create_minigame_screen(system, type, id);
    if (screen) {
        screen->set_complete_callback(std::move(played));
        screen->set_close_callback(std::move(to_campaign));
    }
    return screen;
}

}  // namespace kovra::game::gui
