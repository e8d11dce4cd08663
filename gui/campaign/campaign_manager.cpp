#include "gui/campaign/campaign_manager.h"

#include "base/config/config_value.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/results/game_score_result.h"
#include "core/campaign/level_action_data.h"
#include "core/player/profile.h"
#include "core/session/session.h"
#include "corvel/quests/quests.h"
#include "corvel/quests/quests_init.h"
#include "corvel/screens/screen_control.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level/level_files.h"
#include "gui/play/game_screen.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/story/animation_a3d_screen.h"
#include "gui/story/comics_screen.h"
#include "gui/story/quest_dialog_screen.h"
#include "gui/story/scenario_action_screen.h"
#include "logic/actions/session_game_actions.h"
#include "logic/game/game.h"

#include <algorithm>

namespace kovra::game {
namespace {

const corvel::ConfigValueReadOnly<bool> campaign_skip_dialogs("debug/@skip_dialogs", false);
const corvel::ConfigValueReadOnly<bool> campaign_play_all_game_actions("debug/@play_all_game_actions", false);
const corvel::ConfigValueReadOnly<bool> campaign_skip_level_game_actions("debug/@skip_level_game_actions", false);
const corvel::ConfigValueReadOnly<bool> campaign_cheating("debug/@cheating", false);
const corvel::ConfigValueReadOnly<std::string> campaign_start_level_id("debug/@start_level_id", "");

}  // namespace

CampaignManager::CampaignManager(gui::SessionControllerBase* controller)
    : m_controller(controller), m_quests_events(std::make_unique<corvel::quests::QuestsEvents>())
{
    core::Session* session = m_controller ? m_controller->session() : nullptr;
    if (session)
        m_action_listener.set_sender(logic::game_packet_sender(session->game_actions()));
    if (m_action_listener.sender())
        m_action_listener.subscribe(core::GameActionId::campaign_progress_moved,
                                    [this](logic::GameAction&) { on_action_played(); });
    if (campaign_cheating.value() && !campaign_start_level_id.value().empty())
        fast_forward_to(campaign_start_level_id.value());
}

CampaignManager::~CampaignManager() = default;

core::CampaignPlayer* CampaignManager::campaign_player() const
{
    core::Session* session = m_controller ? m_controller->session() : nullptr;
    const std::shared_ptr<core::Profile> profile = session ? session->profile() : nullptr;
    core::CampaignPlayer* player = profile ? profile->property<core::CampaignPlayer>().get() : nullptr;
    if (!player)
        report_expectation("player");
    return player;
}

core::CampaignProgressBase* CampaignManager::campaign_progress() const
{
    core::CampaignPlayer* player = campaign_player();
    return player ? player->progress().get() : nullptr;
}

void CampaignManager::start_level(core::LevelId level_id)
{
    if (level_id.empty())
        return;
    core::CampaignProgressBase* progress = campaign_progress();
    if (!progress)
        return;
    progress->start_level(level_id);
    do_next_action();
}

template <class Data>
bool CampaignManager::run_action(const core::LevelActionDescriptor& action, bool skip,
                                 void (CampaignManager::*play)(const Data&))
{
    const auto* data = dynamic_cast<const Data*>(action.data.get());
    if (!data)
        return false;
    if (skip)
        finish_action(true);
    else
        (this->*play)(*data);
    return true;
}

void CampaignManager::do_next_action()
{
    core::CampaignProgressBase* progress = campaign_progress();
    const core::CampaignBase* campaign = progress ? progress->campaign() : nullptr;
    if (!campaign)
        return;
    const core::LevelId level = progress->level_id_curr();
    // No current level: there is nothing to run, and no level to close.
    if (level.empty())
        return;
    const core::LevelActions& actions = campaign->level_actions(level);
    const std::uint32_t index = progress->level_action_curr_index(level);
    if (index >= actions.size()) {
        close_level(level);
        return;
    }
    progress->begin_level_action(level, index);
    const core::LevelActionDescriptor& action = actions[index];
    const bool play_all = campaign_play_all_game_actions.value();
    // A kind the data says nothing about, or data of the wrong kind: the player would wait for
    // ever before an empty screen, so the action counts as played.
    bool run = false;
    switch (action.type) {
    case core::level_action_dialog:
        run = run_action(action, campaign_skip_dialogs.value() || play_all, &CampaignManager::do_action_dialog);
        break;
    case core::level_action_scenario_action:
        run = run_action(action, play_all, &CampaignManager::do_action_scenario_action);
        break;
    case core::level_action_mini_game:
        run = run_action(action, play_all, &CampaignManager::do_action_minigame);
        break;
    case core::level_action_game:
        run = run_action(action, campaign_skip_level_game_actions.value(), &CampaignManager::do_action_game);
        break;
    case core::level_action_comics:
        run = run_action(action, play_all, &CampaignManager::do_action_comics);
        break;
    case core::level_action_animation_a3d:
        // No switch: the cut-scene screen has its own.
        run = run_action(action, false, &CampaignManager::do_action_animation_a3d);
        break;
    default:
        break;
    }
    if (!run) {
        error_log << "CampaignManager: level " << level.str() << " action " << index << " has an unknown type "
                  << action.type << "; counted as played" << std::endl;
        finish_action(true);
    }
}

void CampaignManager::close_level(core::LevelId level)
{
    core::CampaignProgressBase* progress = campaign_progress();
    progress->clear_level(level);
    const std::vector<core::LevelId> available = progress->available_levels();
    if (available.empty())
        return;
    if (m_on_level_finished)
        m_on_level_finished();
    const auto* groups = dynamic_cast<const core::campaign::CampaignLevelsGroupInterface*>(progress->campaign());
    if (!groups)
        return;
    // The next unfinished level after this one in its group, else the first unfinished one.
    const std::vector<core::LevelId> group = groups->group_levels_ids(groups->group_id(level));
    const auto here = std::find(group.begin(), group.end(), level);
    core::LevelId next;
    auto unfinished = [progress](const core::LevelId& id) { return !progress->level_info(id).complete; };
    if (here != group.end()) {
        const auto after = std::find_if(std::next(here), group.end(), unfinished);
        if (after != group.end())
            next = *after;
    }
    if (next.empty()) {
        const auto first = std::find_if(group.begin(), group.end(), unfinished);
        if (first != group.end())
            next = *first;
    }
    // The group is done: there is no level to go on with.
    if (next.empty())
        return;
    progress->start_level(next);
    do_next_action();
}

void CampaignManager::finish_action(bool advance)
{
    core::Session* session = m_controller ? m_controller->session() : nullptr;
    core::CampaignProgressBase* progress = campaign_progress();
    if (!session || !progress)
        return;
    const core::LevelId level = progress->level_id_curr();
    if (level.empty())
        return;
    session->remove_level_save(level.str());
    if (advance)
        progress->finish_level_action(level, progress->level_action_curr_index(level));
    // A level restart may have put back another progress object: ask again.
    progress = campaign_progress();
    if (progress && !progress->level_id_curr().empty())
        do_next_action();
}

void CampaignManager::on_story_action_end(bool pop_more)
{
    if (pop_more)
        request_pop();
    finish_action(true);
}

void CampaignManager::on_dialogue_answer_chosen(const std::string& text)
{
    if (core::CampaignPlayer* player = campaign_player())
        player->remember_text(text);
    if (m_on_dialogue_answer)
        m_on_dialogue_answer();
}

void CampaignManager::on_level_complete()
{
    core::CampaignProgressBase* progress = campaign_progress();
    core::Session* session = m_controller ? m_controller->session() : nullptr;
    if (!progress || !session)
        return;
    m_level_outcome = LevelOutcome::complete;
    const core::LevelId level = progress->level_id_curr();
    if (progress->level_action_curr_index(level) == m_game_action_index)
        progress->finish_level_action(level, m_game_action_index);
    session->remove_level_save(level.str());
}

void CampaignManager::on_mission_failed()
{
    core::CampaignProgressBase* progress = campaign_progress();
    core::Session* session = m_controller ? m_controller->session() : nullptr;
    if (!progress || !session)
        return;
    m_level_outcome = LevelOutcome::failed;
    // The action is not played: it stays the level's next one.
    session->remove_level_save(progress->level_id_curr().str());
}

void CampaignManager::on_level_end()
{
    if (m_level_outcome != LevelOutcome::none) {
        finish_action(false);
        return;
    }
    core::CampaignProgressBase* progress = campaign_progress();
    if (!progress)
        return;
    error_log << "CampaignManager: level " << progress->level_id_curr().str()
              << " could not be played; back to the campaign map" << std::endl;
    progress->end_level(progress->level_id_curr());
}

void CampaignManager::on_campaign(bool pop)
{
    if (core::CampaignProgressBase* progress = campaign_progress())
        progress->end_level(progress->level_id_curr());
    if (pop)
        request_pop();
}

void CampaignManager::on_action_played()
{
    core::Session* session = m_controller ? m_controller->session() : nullptr;
    core::CampaignProgressBase* progress = campaign_progress();
    const std::shared_ptr<core::Profile> profile = session ? session->profile() : nullptr;
    if (!progress || !profile)
        return;
    (void)session->add_result(
        core::ResultEntry(profile->name(), std::make_shared<core::GameScoreResult>(progress->score(2))));
}

void CampaignManager::do_action_dialog(const core::LevelActionData_Dialog& data)
{
    const ProfileScope scope("CampaignManager::do_action_dialog");
    gui::ScreenSystem* system = m_controller->screen_system();
    corvel::quests::SubQuest* sub_quest = corvel::quests::init(data.id);
    if (!sub_quest || !system) {
        // A dialogue the quests file lacks would leave the player before nothing.
        error_log << "CampaignManager: no dialogue \"" << data.id << "\" in the quests; skipped" << std::endl;
        finish_action(true);
        return;
    }
    const bool with_background = !data.background_level.empty();
    if (with_background) {
        // The level stands still behind the dialogue: its game is held paused, so nothing of it
        // runs or ends under the dialogue.
        auto background = std::make_shared<gui::GameScreen>(system, LevelFiles(data.background_level));
        background->control().set_background_image(nullptr);
        if (logic::Game* game = background->desktop().game())
            game->pause();
        m_controller->push_modal_screen(background);
    }
    std::weak_ptr<bool> alive = m_alive;
    auto answer = [this, alive](const std::string& text) {
        if (!alive.expired())
            on_dialogue_answer_chosen(text);
    };
    auto screen = std::make_shared<dusk_grove::QuestDialogScreen>(system, sub_quest, answer, m_quests_events.get());
    screen->set_end_callback(bound(&CampaignManager::on_story_action_end, with_background));
    m_controller->push_modal_screen(screen);
}

void CampaignManager::do_action_scenario_action(const core::LevelActionData_ScenarioAction& data)
{
    gui::ScreenSystem* system = m_controller->screen_system();
    corvel::quests::SubQuest* sub_quest = corvel::quests::init(data.id);
    if (!sub_quest || !system) {
        error_log << "CampaignManager: no scenario \"" << data.id << "\" in the quests; skipped" << std::endl;
        finish_action(true);
        return;
    }
    auto screen =
        std::make_shared<dusk_grove::ScenarioActionScreen>(system->application(), sub_quest, data.image, m_quests_events.get());
    screen->set_end_callback(bound(&CampaignManager::on_story_action_end, false));
    m_controller->push_modal_screen(screen);
}

void CampaignManager::do_action_minigame(const core::LevelActionData_MiniGame& data)
{
    const ProfileScope scope("CampaignManager::do_action_minigame");
    gui::ScreenSystem* system = m_controller->screen_system();
    std::shared_ptr<screens::Screen> screen;
    if (m_start_mini_game && system)
        screen = m_start_mini_game(*system, data.mini_game_type, data.id, bound(&CampaignManager::finish_action, true),
                                   bound(&CampaignManager::on_campaign, false));
    if (!screen) {
        // Not played, so not counted: the level stays where it was and the player is back on
        // the map, so a campaign cannot end past a mini-game nobody could play.
        core::CampaignProgressBase* progress = campaign_progress();
        const std::string level = progress ? progress->level_id_curr().str() : std::string();
        error_log << "CampaignManager: the mini-game \"" << data.mini_game_type << "\" (" << data.id
                  << ") cannot be made; level " << level << " stops before it" << std::endl;
        if (progress)
            progress->end_level(progress->level_id_curr());
        return;
    }
    m_controller->push_modal_screen(screen);
}

void CampaignManager::do_action_game(const core::LevelActionData_Game& data)
{
    const ProfileScope scope("CampaignManager::do_action_game");
    gui::ScreenSystem* system = m_controller->screen_system();
    core::CampaignProgressBase* progress = campaign_progress();
    if (!system || !progress)
        return;
    m_level_outcome = LevelOutcome::none;
    m_game_action_index = progress->level_action_curr_index(progress->level_id_curr());
    LevelFiles level(progress->level_id_curr().str(), data.fname);
    std::shared_ptr<gui::GameScreen> screen = m_make_game_screen
                                                  ? m_make_game_screen(*system, std::move(level))
                                                  : std::make_shared<gui::GameScreen>(system, std::move(level));
    screen->set_on_level_complete(bound(&CampaignManager::on_level_complete));
    screen->set_on_mission_failed(bound(&CampaignManager::on_mission_failed));
    screen->set_on_level_end(bound(&CampaignManager::on_level_end));
    screen->set_on_campaign(bound(&CampaignManager::on_campaign, true));
    m_controller->push_screen(screen);
}

void CampaignManager::do_action_comics(const core::LevelActionData_Comics& data)
{
    const ProfileScope scope("CampaignManager::do_action_comics");
    m_controller->push_screen(gui::make_comics_screen(m_controller->screen_system(), data.images_folder,
                                                      data.fragments_skin_path,
                                                      bound(&CampaignManager::finish_action, true)));
}

void CampaignManager::do_action_animation_a3d(const core::LevelActionData_animation_a3d& data)
{
    const ProfileScope scope("CampaignManager::do_action_animation_a3d");
    m_controller->push_screen(std::make_shared<gui::AnimationA3D_Screen>(m_controller->screen_system(), data.id,
                                                                         bound(&CampaignManager::finish_action, true)));
}

void CampaignManager::fast_forward_to(const std::string& start_level_id)
{
    core::CampaignProgressBase* progress = campaign_progress();
    const core::CampaignBase* campaign = progress ? progress->campaign() : nullptr;
    if (!campaign)
        return;
    std::vector<core::LevelId> available = progress->available_levels();
    while (!available.empty()) {
        for (const core::LevelId& level : available) {
            if (level.str() == start_level_id)
                return;
            progress->start_level(level);
            const auto count = static_cast<std::uint32_t>(campaign->level_actions(level).size());
            for (std::uint32_t n = progress->level_action_curr_index(level); n < count; ++n) {
                progress->begin_level_action(level, n);
                progress->finish_level_action(level, n);
            }
        }
        std::vector<core::LevelId> after = progress->available_levels();
        // A pass that completes nothing would be repeated for ever.
        if (after == available)
            break;
        available = std::move(after);
    }
    const std::string message = "Could not start level = " + start_level_id;
    throw_runtime_error({".\\main\\CampaignManager", __LINE__, "kovra::game::CampaignManager::CampaignManager"},
                        message.c_str());
}

void CampaignManager::request_pop() const
{
    if (gui::ScreenSystem* system = m_controller ? m_controller->screen_system() : nullptr)
        system->request_pop_screen();
}

std::function<void()> CampaignManager::bound(void (CampaignManager::*f)(bool), bool argument)
{
    std::weak_ptr<bool> alive = m_alive;
    return [this, alive, f, argument] {
        if (!alive.expired())
            (this->*f)(argument);
    };
}

std::function<void()> CampaignManager::bound(void (CampaignManager::*f)())
{
    std::weak_ptr<bool> alive = m_alive;
    return [this, alive, f] {
        if (!alive.expired())
            (this->*f)();
    };
}

}  // namespace kovra::game
