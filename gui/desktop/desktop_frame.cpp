// The play desktop's frame step: the game advances, the camera scrolls, play time is booked, the
// tutor runs, the mission is checked and a finished level wound up, the cursor chosen and the hint
// fairy scheduled.

#include "gui/desktop/game_desktop.h"

#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/results/results_manager.h"
#include "core/results/score_level_result.h"
#include "core/session/session.h"
#include "core/skin/skin_attributes.h"
#include "gui/app/cursor_manager.h"
#include "gui/desktop/desktop_config.h"
#include "gui/desktop/game_desktop_impl.h"
#include "gui/level/restart_snapshot.h"
#include "gui/field/field_action_data.h"
#include "gui/view/fairy_renderer.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/game/mission.h"
#include "platform/random.h"

namespace kovra::game::gui {

namespace {

// The cursor manager's ids of the ghost foul's cursors.
constexpr int desktop_cursor_ghost_inside = 9;
constexpr int desktop_cursor_ghost_outside = 10;
// How many of a level's records its records screen lists: a place below them is no place in
// the records, and the level complete box says so rather than leaving its line blank.
constexpr std::uint32_t level_records_listed = 10;

// The cursor that stands for the screen system's own cursor kind.
int cursor_for_screen_kind(int kind)
{
    // The two sides are separate numberings: an 11 coming in is the screen system's kind, while
    // the 11 returned for kind 1 is a cursor manager id.
    switch (kind) {
    case 1: return 11;
    case 2: return 12;
    case 11: return -1;
    default: return 0;
    }
}

// Reads the "enable" attribute at a skin path. The caller's default is returned both when no skin
// is loaded and when the attribute is missing, so an older or bare skin need not name it.
bool skin_flag(const char* path, bool absent)
{
    const core::SkinAttributes* skin = core::main_skin_attributes();
    if (!skin || !skin->attribute_exist(path, "enable"))
        return absent;
    return skin->bool_value(path, "enable");
}

}  // namespace

void GameDesktop::calculate()
{
    // Only the game step depends on the desktop being enabled. The cursor check below runs
    // regardless, so a desktop disabled during the foul still gives the cursor back.
    if (is_enabled())
        m_impl->calculate();
    // The cursor-hide foul's end.
    if (m_impl->show_cursor_time <= time()) {
        // Infinity means that no hiding is under way, which keeps this branch from running again
        // at the next step.
        m_impl->show_cursor_time = desktop_infinity;
        m_impl->host.show_system_cursor(true);
    }
}

void GameDesktop::on_activated()
{
    // A hide foul still running when the desktop was left takes hold again here; its end time was
    // kept by on_deactivated().
    if (m_impl->show_cursor_time != desktop_infinity)
        m_impl->host.show_system_cursor(false);
}

void GameDesktop::on_deactivated()
{
    // Another screen is about to take the mouse, so the desktop's cursor override, the blot's, the
    // hiding and the fading are all undone. The end time of the hiding is left set, so that
    // on_activated() can resume it.
    m_impl->restore_cursor();
    m_impl->blot.restore_cursor();
    if (m_impl->show_cursor_time != desktop_infinity)
        m_impl->host.show_system_cursor(true);
    if (CursorManager* cursors = m_impl->host.cursor_manager())
        cursors->set_alpha(255);
}

void GameDesktop::Impl::calculate()
{
    ProfileScope scope("GameDesktop::Impl_::calculate()");
    if (game.is_paused()) {
        // Forgotten while paused, so that a scroll key held at the pause does not go on scrolling
        // once the game resumes.
        scroll_left_key = scroll_right_key = false;
    } else {
        const float dt = tick_seconds();
        game.update(dt);
        scroll_camera(dt);
        // Read after the update, so that a mission which ended in this very step books no more
        // play time and gets no more tutor steps.
        const bool in_progress = mission_state() == logic::Mission::State::in_progress;
        if (level.has_name() && in_progress)
            if (core::CampaignPlayer* player = campaign_player(); player && player->progress())
                player->progress()->add_time(dt);
        if (!desktop_config::check_level_complete_ability.value() && level.has_name() && game.editor_mode() == 0 &&
            (!game.mission() || in_progress) && hooks.tutor_update)
            hooks.tutor_update();
        // The state is asked for again rather than taken from in_progress, since the tutor has run
        // in between. While a ghost is on the field the check waits, and a finished mission is
        // picked up at a later step.
        if (level.has_name() && game.mission() && no_ghost_on_field) {
            ProfileScope check("check mission");
            if (mission_state() != logic::Mission::State::in_progress)
                check_mission(mission_state());
        }
        blot.update(dt);
    }
    if (hooks.update_interface)
        hooks.update_interface(tick_seconds());
    // From here on the steps run in a paused game too; choose_cursor() and sounds_may_play() look
    // at the pause themselves.
    choose_cursor();
    ask_for_candle_or_match();
    level_sounds.update(sounds_may_play());
    update_fairy();
}

bool GameDesktop::Impl::sounds_may_play() const { return !game.is_paused() && host.desktop_on_top(); }

void GameDesktop::Impl::scroll_camera(float dt)
{
    const float speed = desktop_config::camera_speed.value();
    // An automatic scroll has the planes to itself: until it ends, the mouse at the edges and the
    // scroll keys are not consulted.
    if (auto_scroll.active) {
        game.move_planes(auto_scroll_step(auto_scroll, speed, dt));
        return;
    }
    const math::Rect2f area = play_area();
    EdgeScrollInput input;
    input.mouse_x = static_cast<float>(mouse.x());
    input.mouse_y = static_cast<float>(mouse.y());
    input.play_area = area;
    input.zone_width = static_cast<float>(desktop_config::scrolling_zone_width.value());
    input.left_key = scroll_left_key;
    input.right_key = scroll_right_key;
    if (const float move = edge_scroll_step(input, speed, dt); move != 0.0f)
        game.move_planes(move);
}

// Picks the cursor afresh at each step. With play input on, the game names the kind, and -1 gives
// the cursor back to the screen system; with input off, the ghost foul's cursors apply.
void GameDesktop::Impl::choose_cursor()
{
    ProfileScope scope("cursor");
    if (game.is_paused() || !host.desktop_on_top()) {
        restore_cursor();
        return;
    }
    if (play_input_enabled) {
        const int kind = game.cursor_kind();
        if (kind == -1)
            restore_cursor();
        else
            set_cursor_kind(kind);
    } else {
        // A kick at play time 12.0 with the default 0.5 keeps the inside cursor up to 12.5; after
        // that a live ghost gives the outside one.
        if (last_ghost_kick_time + desktop_config::ghost_kick_time.value() >= game.play_time())
            set_cursor_kind(desktop_cursor_ghost_inside);
        else if (owner.has_live_ghost())
            set_cursor_kind(desktop_cursor_ghost_outside);
        else
            restore_cursor();
    }
    if (host.session().foul().foul_type() == 3)
        if (CursorManager* cursors = host.cursor_manager()) {
            // The cursor fades as bad clicks add up: with a limit of 5, an error of 0 gives alpha
            // 255, 2.5 gives 127 and 5 gives 0.
            const float error = game.bad_clicks_meter().error();
            cursors->set_alpha(static_cast<int>((1.0f - error / desktop_config::error_for_foul.value()) * 255.0f));
        }
}

void GameDesktop::Impl::set_cursor_kind(int kind)
{
    // The screen's kind is saved only when the override begins; later changes of kind leave it
    // alone, so restore_cursor() returns to the one from before the first change.
    if (!cursor_overridden) {
        saved_cursor_kind = host.screen_cursor_kind();
        cursor_overridden = true;
    }
    if (CursorManager* cursors = host.cursor_manager())
        cursors->set_cursor(kind);
}

void GameDesktop::Impl::restore_cursor()
{
    // Without an override there is nothing to put back, which lets choose_cursor() call this at
    // every step.
    if (!cursor_overridden)
        return;
    if (CursorManager* cursors = host.cursor_manager())
        cursors->set_cursor(cursor_for_screen_kind(saved_cursor_kind));
    cursor_overridden = false;
}

void GameDesktop::Impl::check_mission(logic::Mission::State state)
{
    // The frame step comes here again for as long as the mission is over, so complete_level() and
    // fail_level() must guard their one-time work with flags of their own.
    switch (state) {
    case logic::Mission::State::undefined:
        // Reported once per level, not at every frame.
        if (!undefined_mission_reported)
            report_expectation("Mission::undefined");
        undefined_mission_reported = true;
        return;
    case logic::Mission::State::in_progress:
        report_expectation("Mission::in_progress");
        return;
    case logic::Mission::State::complete:
        complete_level();
        return;
    case logic::Mission::State::failed:
        fail_level();
        return;
    }
}

// Asks by sending an action whose payload starts as true; whoever handles it may set it to false.
// The answer is read as soon as send() returns, so it has to be given during that call.
bool GameDesktop::Impl::may_show_level_complete()
{
    auto payload = std::make_shared<logic::GameActionData_Bool>(true);
    auto action = logic::GameAction::with<logic::GameActionId::may_complete_mission>(payload);
    send(action);
    return payload->value;
}

void GameDesktop::Impl::complete_level()
{
    core::Session& session = host.session();
    // The first stage runs once, even if the complete screen has to wait for several steps. The
    // second stage below has its own flag, complete_screen_shown.
    if (!complete_handled) {
        complete_handled = true;
        // A finished level is not resumed.
        if (level.has_name())
            session.remove_level_save(level.save_id());
        if (on_level_complete)
            on_level_complete();
        (void)session.profiles().save();
    }
    if (desktop_config::check_level_complete_ability.value()) {
        leave_level();
        return;
    }
    // A refusal only postpones: nothing has been scored yet, and the next step that finds the
    // mission complete asks again.
    if (complete_screen_shown || !may_show_level_complete())
        return;

    core::CampaignPlayer* player = campaign_player();
    core::CampaignProgressBase* progress = player ? player->progress().get() : nullptr;
    // Taken before the first inc_score() below, so that the screen can show the score the player
    // came in with.
    const std::int32_t score_before = progress ? progress->score(0) : 0;
    LevelCompleteInfo info;
    info.score_before = score_before;
    // The level's prize from its description: what finishing the level earns before the bonuses.
    const std::int32_t level_score = game.marking().prize();
    info.rows.emplace_back("menu/LevelCompleteScreen/table_bonuses/level_complete", level_score);
    if (progress)
        progress->inc_score(level_score, 0);

    // The handlers of this action fill in the prize during send(). A prize left at zero adds
    // neither a row nor score; the bonus for playing without tips works the same way.
    auto good_clicks = std::make_shared<logic::GameActionData_BonusGoodClicks>();
    auto good_clicks_action = logic::GameAction::with<logic::GameActionId::bonus_good_clicks_due>(good_clicks);
    send(good_clicks_action);
    if (good_clicks->prize != 0) {
        info.rows.emplace_back("menu/LevelCompleteScreen/table_bonuses/BonusGoodClicks", good_clicks->prize);
        if (progress)
            progress->inc_score(good_clicks->prize, 1);
    }
    auto without_tips = std::make_shared<logic::GameActionData_BonusWithoutTips>();
    auto without_tips_action = logic::GameAction::with<logic::GameActionId::bonus_without_tips_due>(without_tips);
    send(without_tips_action);
    if (without_tips->prize != 0) {
        info.rows.emplace_back("menu/LevelCompleteScreen/table_bonuses/BonusWithoutTips", without_tips->prize);
        if (progress)
            progress->inc_score(without_tips->prize, 2);
    }

    info.level_score = progress ? progress->score(0) : level_score;
    const std::shared_ptr<core::Profile> profile = session.profile();
    auto result = std::make_shared<core::ScoreLevelResult>(BasicStrDup<char>(profile ? profile->name() : std::string()),
                                                           BasicStrDup<char>(level.id()), info.level_score);
    // Added before the rank is asked for, because the rank is that of this very result among the
    // recorded ones.
    session.results_manager().add_level_result(result);
    const std::uint32_t rank = session.results_manager().level_result_rank(result);
    // Ranks count from 0 and places from 1: rank 0 is place 1, rank 9 is place 10, and rank 10 or
    // beyond gives 0, meaning no place.
    info.place = rank < level_records_listed ? rank + 1 : 0;

    // The skin may switch the screen off, but silence means on. Without the screen or its hook
    // nothing would later call leave_level_after_complete(), so the level is left here.
    if (skin_flag("menu/LevelCompleteScreen", true) && hooks.show_level_complete)
        hooks.show_level_complete(info);
    else
        leave_level();
    host.play_sound("data//sound//game//game_level_complete");
    host.stop_music();
    complete_screen_shown = true;
}

void GameDesktop::Impl::fail_level()
{
    // With play input off the failure is put off, not lost: check_mission() calls again at later
    // steps until it is handled once.
    if (!play_input_enabled || failed_handled)
        return;
    if (on_mission_failed)
        on_mission_failed();
    failed_handled = true;
    (void)host.session().profiles().save();
    if (level.has_name())
        host.session().remove_level_save(level.save_id());
    restore_restart_snapshot(host.session(), level);
    // The restored player record brings a progress object of its own: the game, still on screen
    // under the failed screen, must not keep reading the one it replaced.
    game.set_campaign_data(owner.campaign_progress());
}

void GameDesktop::Impl::leave_level()
{
    // When the scaling end screen is shown, this returns with neither the pop nor on_level_end
    // done. Find-the-differences levels and the completion check skip that screen.
    if (!desktop_config::check_level_complete_ability.value() && game.play_mode() != logic::PlayMode::search_differences &&
        hooks.show_scaling_end && hooks.show_scaling_end())
        return;
    host.request_pop(1);
    call(on_level_end, "level-end");
}

void GameDesktop::leave_level_after_complete()
{
    // This pop is for the complete screen on top; leave_level() then queues the desktop's own,
    // unless the scaling end screen steps in.
    m_impl->host.request_pop(1);
    m_impl->leave_level();
}

void GameDesktop::Impl::update_fairy()
{
    if (!fairy_enabled)
        return;
    // A full tip charge cancels the fairy's appointment, so a new delay is drawn once the charge
    // falls below full.
    if (game.tip_charge() == 1.0f) {
        fairy_next_time = desktop_infinity;
        return;
    }
    if (fairy_next_time == desktop_infinity) {
        const float min = desktop_config::fairy_interval_min.value();
        const float max = desktop_config::fairy_interval_max.value();
        // With the defaults, a random 0 gives a delay of 10 and 32767 gives 15, counted from the
        // present play time.
        fairy_next_time = game.play_time() + min + (max - min) * static_cast<float>(platform::rand()) / 32767.0f;
    }
    if (fairy_next_time <= game.play_time()) {
        // Cleared so that the next step draws a new delay; otherwise a fairy would be added at
        // every step from now on.
        fairy_next_time = desktop_infinity;
        // The renderer list and the action's payload share this one fairy, so a handler of the
        // action works on the fairy that is drawn.
        auto fairy = std::make_shared<FairyRenderer>(&owner);
        owner.add_renderer(fairy);
        host.play_sound("data//sound//game//fairy_appear");
        owner.do_action(std::make_shared<logic::GameAction>(
            logic::GameAction::with<logic::GameActionId::fairy>(std::make_shared<GameActionData_Fairy>(fairy))));
    }
}

}  // namespace kovra::game::gui
