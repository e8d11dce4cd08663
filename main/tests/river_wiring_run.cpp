// The river level as a player meets it at the mouse, from a fresh user folder: the chest on the
// sand is locked by a combination lock, so a click on it opens the lock's mini-game over the
// paused level. Left by its close button, the chest stays locked and the level runs again; the
// second time the lock is solved and its box closed, the chest opens and the level goes on. The
// tackle box opens as a close-up in a separate window, framed, and its close button shuts it.
// Once half the finds are made the miller comes with a dialogue, after which his bonus task is
// given; then the interface's map button leaves the level, saved, for the campaign map.
//
// A scripted player (scripted_game_player.h) plays it while the program records the demo; the
// real program then replays the demo headless and leaves the pictures, the player's files and
// its log, which holds no error and no failed expectation.

#include "main/tests/game_folder.h"
#include "main/tests/level_recording.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"
#include "main/tests/scripted_game_player.h"

#include "corvel/controls/image_text_push_button.h"
#include "framework/app/tulo_app_base.h"
#include "gui/campaign_map/campaign_screen.h"
#include "gui/desktop/game_desktop.h"
#include "gui/play/game_screen.h"
#include "gui/interface/interface.h"
#include "gui/menus/modal_box.h"
#include "gui/minigame_host/minigame_complete_screen.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/play/play_screen_wiring.h"
#include "gui/session/game_screen_system.h"
#include "gui/story/quest_dialog_screen.h"
#include "gui/testing/reference_image.h"
#include "gui/view/obj_renderer.h"
#include "logic/bonuses/bonus_task_manager.h"
#include "logic/game/game.h"
#include "logic/geometry/shape.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/tasks/tasks_list.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kRiverMostSteps = 12000;
// Steps the run goes on once the map is on top.
constexpr std::uint64_t kRiverStepsOnMap = 60;
// The lock's combination "KEY" on the host, as the lock's own scripted solve clicks it: two
// clicks on each drum.
constexpr int kLockDrumClicks[][2] = {{432, 375}, {432, 375}, {512, 375}, {512, 375}, {592, 375}, {592, 375}};

// Where the player's eye finds a dynamic object of the level: the middle of its picture in the
// first level window, as drawn now.
struct SeenObj {
    std::shared_ptr<logic::DynamicObj> obj;
    math::Point2i centre;
};

std::optional<SeenObj> river_dyn_obj(gui::GameDesktop& desktop, const std::string& id)
{
    for (const auto& entry : desktop.renderers()) {
        auto* renderer = dynamic_cast<gui::ObjRenderer*>(entry.get());
        const auto obj = renderer ? std::dynamic_pointer_cast<logic::DynamicObj>(renderer->rendered_obj().lock()) : nullptr;
        const auto shape = obj && obj->id() == id ? renderer->shape() : nullptr;
        if (!shape)
            continue;
        const math::Rect2f box = shape->bounding_box();
        const math::Point2i centre(static_cast<int>((box.left() + box.right()) / 2),
                                   static_cast<int>((box.top() + box.bottom()) / 2));
        if (centre.x() >= 0 && centre.x() < 1024)
            return SeenObj{obj, centre};
    }
    return std::nullopt;
}

// What the player does on the river, one step after another.
struct RiverScenario {
    enum class Step {
        chest_first,
        lock_left,
        chest_again,
        lock,
        test_button,
        lock_complete,
        chest_opening,
        tackle_box,
        window,
        window_close,
        finds,
        map_button,
        map,
        done
    };

    Step step = Step::chest_first;
    std::size_t drum_clicks = 0;
    bool dialogue_seen = false;
    bool lock_left_marked = false;
    bool window_closed = false;
    std::uint64_t map_step = 0;
    gui::GameDesktop* level = nullptr;         // asked while its screen is on the stack
    const screens::Screen* level_screen = nullptr;  // compared, never used

    bool answer(testing::ScriptedGamePlayer& player, screens::Screen& top)
    {
        // The map takes the play screen's place.
        if (step == Step::map && dynamic_cast<gui::CampaignScreen*>(&top) && level_screen &&
            !player.screen_system()->contains(level_screen)) {
            step = Step::done;
            level = nullptr;
            map_step = player.step_count();
            player.mark("map");
            return true;
        }
        if (step == Step::done)
            return true;
        if (auto* host = dynamic_cast<gui::MiniGameScreen*>(&top))
            return answer_host(player, *host);
        if (auto* box = dynamic_cast<gui::MiniGameCompleteScreen*>(&top)) {
            if (corvel::ImageTextPushButton* go_on = box->button("/continue")) {
                player.click_control(*go_on);
                step = Step::chest_opening;
            }
            return true;
        }
        if (dynamic_cast<dusk_grove::QuestDialogScreen*>(&top)) {
            if (!dialogue_seen) {
                dialogue_seen = true;
                player.mark("dialogue");
                player.wait(60);
                return true;
            }
            return false;  // the player pages through it
        }
        if (auto* play = dynamic_cast<gui::GameScreen*>(&top))
            return answer_level(player, *play);
        return false;
    }

    bool answer_host(testing::ScriptedGamePlayer& player, gui::MiniGameScreen& host)
    {
        if (step == Step::lock_left && host.close_button()) {
            player.click_control(*host.close_button());
            step = Step::chest_again;
        } else if (step == Step::lock && drum_clicks < std::size(kLockDrumClicks)) {
            player.click(kLockDrumClicks[drum_clicks][0], kLockDrumClicks[drum_clicks][1]);
            player.wait(30);
            if (++drum_clicks == std::size(kLockDrumClicks))
                step = Step::test_button;
        } else if (step == Step::test_button && host.test_button()) {
            player.click_control(*host.test_button());
            step = Step::lock_complete;
        }
        return true;
    }

    bool answer_level(testing::ScriptedGamePlayer& player, gui::GameScreen& play)
    {
        gui::GameDesktop& desktop = play.desktop();
        level = &desktop;
        level_screen = &play;
        if (!desktop.level_started() || !desktop.is_enabled())
            return true;
        logic::Game& game = *desktop.game();
        gui::Interface& hud = play.wiring()->interface();
        switch (step) {
        case Step::chest_first:
        case Step::chest_again:
            if (const auto chest = river_dyn_obj(desktop, "river_chest"); chest && !game.is_paused()) {
                // Back from the lock left unsolved, the level as it shows then.
                if (step == Step::chest_again && !lock_left_marked) {
                    lock_left_marked = true;
                    player.mark("lock left");
                    player.wait(60);
                    return true;
                }
                player.click(chest->centre.x(), chest->centre.y());
                step = step == Step::chest_first ? Step::lock_left : Step::lock;
            }
            return true;
        case Step::chest_opening:
            if (const auto chest = river_dyn_obj(desktop, "river_chest");
                chest && chest->obj->current_state_index() == 1 && !game.is_paused()) {
                player.mark("chest open");
                player.wait(60);
                step = Step::tackle_box;
            }
            return true;
        case Step::tackle_box:
            if (const auto box = river_dyn_obj(desktop, "river_tackle_box")) {
                player.click(box->centre.x(), box->centre.y());
                step = Step::window;
            }
            return true;
        case Step::window:
            if (!game.dyn_obj_in_separate_window().expired() && hud.button(gui::Interface::close_button)->is_visible()) {
                player.mark("window");
                player.wait(60);
                step = Step::window_close;
            }
            return true;
        case Step::window_close:
            player.click_control(*hud.button(gui::Interface::close_button));
            step = Step::finds;
            return true;
        case Step::finds:
            if (!window_closed && game.dyn_obj_in_separate_window().expired()) {
                window_closed = true;
                player.mark("window closed");
                player.wait(60);
                return true;
            }
            if (!dialogue_seen)
                return false;  // the player looks for what the list asks until the miller comes
            player.mark("bonus task");
            player.wait(60);
            step = Step::map_button;
            return true;
        case Step::map_button:
            player.click_control(*hud.button(gui::Interface::campaign_button));
            step = Step::map;
            return true;
        default:
            return true;
        }
    }
};

struct RiverRecording {
    RiverScenario scenario;
    std::map<std::string, std::uint64_t> marks;
    std::uint64_t steps = 0;
    bool level_save = false;
};

RiverRecording record_river(const fs::path& demo, const testing::GameFolder& game)
{
    GameAppOptions options;
    options.level = "river";
    options.play_mode = 0;
    RiverRecording result;
    testing::ScriptedPlay play;
    play.most_steps = kRiverMostSteps;
    RiverScenario& scenario = result.scenario;
    play.answer_first = [&scenario](testing::ScriptedGamePlayer& player, screens::Screen& top) {
        return scenario.answer(player, top);
    };
    play.done = [&scenario](testing::ScriptedGamePlayer& player) {
        return scenario.map_step != 0 && player.step_count() >= scenario.map_step + kRiverStepsOnMap;
    };
    testing::play_scripted(game, options, play, demo, [&result](testing::ScriptedGamePlayer& app) {
        result.steps = app.step_count();
        result.marks = app.marks();
    });
    return result;
}

// The first file of that name below the folder; empty when there is none.
fs::path find_file(const fs::path& folder, const std::string& name)
{
    if (!fs::is_directory(folder))
        return {};
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() == name)
            return entry.path();
    return {};
}

// The distinct lines of a run's log that tell of trouble (log_troubles.h).
std::set<std::string> troubled_lines(const fs::path& log)
{
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<std::string> found = kovra::game::testing::log_troubles(text.str());
    return {found.begin(), found.end()};
}

struct RiverReplay {
    testing::ProgramRun run;
    fs::path log;
    fs::path user_folder;
    std::map<std::string, fs::path> shots;
};

// The real program, in its game folder (its data folder leads to the build's), from a fresh user
// folder (where its log is written): the level started and the steps run, with the demo
// replayed when one is given, and a picture taken at each named step.
RiverReplay run_river(const testing::GameFolder& game, std::uint64_t steps, const fs::path& demo = {},
                      const std::map<std::string, std::uint64_t>& marks = {})
{
    RiverReplay replay;
    replay.log = game.log_path();
    replay.user_folder = game.user_folder();
    std::string shots;
    for (const auto& [name, step] : marks) {
        replay.shots[name] = game.path() / (name + ".png");
        shots += " --shot-at " + std::to_string(step) + " '" + replay.shots[name].string() + "'";
    }
    const std::string play = demo.empty() ? std::string() : " --play '" + demo.string() + "'";
    replay.run = game.run("--headless --level river --mode 0" + play + " --frames " + std::to_string(steps) + shots);
    return replay;
}

TEST(RiverWiringRun, LockedChestDialogueSeparateWindowAndMapAsAPlayerMeetsThem)
{
    const testing::GameFolder recording_folder;
    const fs::path demo = recording_folder.path() / "river.dmo";
    const RiverRecording recording = record_river(demo, recording_folder);
    const RiverScenario& played = recording.scenario;
    // The recording went through the whole scenario; what the game did is checked in the replay
    // below, by what the program shows and writes, not by what the recording read of its memory.
    ASSERT_EQ(played.step, RiverScenario::Step::done) << "the scripted player stopped at step "
                                                      << static_cast<int>(played.step) << " after " << recording.steps
                                                      << " steps";

    const testing::GameFolder replay_folder;
    const RiverReplay run = run_river(replay_folder, recording.steps, demo, recording.marks);
    EXPECT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_NE(run.run.output.find("(shown: logos, loading, main menu, level river, mini-game combination_lock, "
                                  "mini-game complete, dialogue, map)"),
              std::string::npos)
        << run.run.output;
    EXPECT_FALSE(find_file(run.user_folder, "level_river").empty()) << run.run.output;
    ASSERT_TRUE(fs::exists(run.log)) << run.run.output;
    EXPECT_NE(testing::file_bytes(run.log).find("pushed class kovra::game::gui::CampaignScreen"), std::string::npos);
    // What the player did adds no trouble to the log beyond what the level left alone writes.
    const testing::GameFolder idle_folder;
    const RiverReplay idle = run_river(idle_folder, recording.steps);
    EXPECT_EQ(idle.run.exit_code, 0) << idle.run.output;
    const std::set<std::string> before = troubled_lines(idle.log);
    std::vector<std::string> added;
    for (const std::string& line : troubled_lines(run.log))
        if (!before.contains(line))
            added.push_back(line);
    EXPECT_EQ(added, std::vector<std::string>{});

    const std::string reference = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference";
    // Back from the lock left unsolved: the chest still shut and the band's clock where it stood
    // when the lock opened (the level paused under it). Each picture's clock keeps pace with the
    // level (it fell behind, at half the level's pace, when it counted a frame as a step); at the
    // bonus task the list holds the miller's two finds.
    for (const auto& [name, file] : {std::pair{"lock left", "river_run_lock_left.png"},
                                     std::pair{"chest open", "river_run_chest_open.png"},
                                     std::pair{"window", "river_run_separate_window.png"},
                                     std::pair{"window closed", "river_run_window_closed.png"},
                                     std::pair{"dialogue", "river_run_dialogue.png"},
                                     std::pair{"bonus task", "river_run_bonus_task.png"},
                                     std::pair{"map", "river_run_map.png"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(run.shots.contains(name));
        kovra::testing::expect_reference(reference, file, testing::png_picture(run.shots.at(name)));
    }
}

}  // namespace
}  // namespace kovra::game
