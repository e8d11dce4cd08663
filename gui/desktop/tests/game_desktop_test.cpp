// The play desktop over the demo level "forest", headless: the level played to its end by
// scripted clicks, every play mode started, the same play drawing the same frames twice, bad
// level files ending the level with a message, the fouls' effects, a lost life, and the
// developer keys that report their real result.

#include "gui/desktop/game_desktop.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/results/results_manager.h"
#include "core/results/score_level_result.h"
#include "core/session/session.h"
#include "core/skin/skin_attributes.h"
#include "corvel/events/events.h"
#include "corvel/events/input.h"
#include "corvel/skins/skin.h"
#include "framework/image/memory_image.h"
#include "gui/tools/level_play.h"
#include "gui/view/text_renderer.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/actions/game_packet_client.h"
#include "logic/game/game.h"
#include "logic/game/mission.h"
#include "logic/tasks/tasks_list.h"
#include "logic/testing/byte_streams.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

namespace fs = std::filesystem;
using demo::LevelPlay;
using demo::LevelPlayOptions;

bool journal_has(const LevelPlay& play, const std::string& line)
{
    const auto& journal = play.journal();
    return std::find(journal.begin(), journal.end(), line) != journal.end();
}

std::size_t journal_count(const LevelPlay& play, const std::string& prefix)
{
    return static_cast<std::size_t>(std::count_if(play.journal().begin(), play.journal().end(),
                                                  [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

// The number after the prefix in the first journal line that starts with it; -1 when none does.
int journal_number(const LevelPlay& play, const std::string& prefix)
{
    for (const std::string& line : play.journal())
        if (line.rfind(prefix, 0) == 0)
            return std::stoi(line.substr(prefix.size()));
    return -1;
}

core::CampaignProgressBase& progress_of(LevelPlay& play)
{
    return *play.session().profile()->property<core::CampaignPlayer>()->progress();
}

// Whether the file of a save path (written with Windows separators) is on the disk.
bool on_disk(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return fs::exists(path);
}

// The demo level in the mode that finds objects by their titles.
LevelPlayOptions by_title()
{
    LevelPlayOptions options = demo::default_level_play_options();
    options.play_mode = "by_title";
    return options;
}

bool run(LevelPlay& play, const std::string& script)
{
    std::istringstream in(script);
    return play.run_script(in);
}

TEST(GameDesktopPlay, DemoLevelIsPlayedToItsEnd)
{
    LevelPlay play(by_title());
    ASSERT_TRUE(play.started());
    EXPECT_TRUE(journal_has(play, "sound data//sound//game//start_level"));
    logic::Game& game = *play.desktop().game();
    ASSERT_TRUE(game.tasks_list());
    EXPECT_FALSE(game.all_tasks_done());
    // Ten default best results before anyone played.
    EXPECT_EQ(play.session().results_manager().level_results(BasicStrDup<char>(std::string("forest")), 20).size(), 10u);

    ASSERT_TRUE(run(play, "wait 200\nfind_all\nwait 200\n"));

    EXPECT_TRUE(game.all_tasks_done());
    EXPECT_GE(journal_count(play, "sound data//sound//game//take_obj"), 1u);
    EXPECT_EQ(journal_count(play, "level-complete callback"), 1u);
    EXPECT_EQ(journal_count(play, "level complete score "), 1u);  // shown once only
    // The level's prize (forest.xml: 100) is the first row and is added to what was scored before.
    EXPECT_TRUE(journal_has(play, "level complete row menu/LevelCompleteScreen/table_bonuses/level_complete 100"));
    const int before = journal_number(play, "level complete before ");
    const int after = journal_number(play, "level complete score ");
    EXPECT_EQ(after, before + 100);
    EXPECT_TRUE(journal_has(play, "sound data//sound//game//game_level_complete"));
    EXPECT_TRUE(journal_has(play, "level end"));
    // The player's result joined the level's best results; the profiles were saved.
    const auto results = play.session().results_manager().level_results(BasicStrDup<char>(std::string("forest")), 20);
    EXPECT_EQ(results.size(), 11u);
    EXPECT_TRUE(std::any_of(results.begin(), results.end(),
                            [](const auto& r) { return r->player_name().str() == "Ann"; }));
    EXPECT_TRUE(on_disk(play.session().profiles().path())) << play.session().profiles().path();
    EXPECT_TRUE(on_disk(play.session().results_manager().path()));
    // The scaling end screen's picture: the game world without the interface.
    const auto shot = play.desktop().make_screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->GetWidth(), 1024);
    // Play time was booked while the mission ran.
    EXPECT_GT(progress_of(play).total_time(), 0.1f);
}

TEST(GameDesktopPlay, TheLevelsRainIsMadeByTheDesktop)
{
    const kovra::testing::LogCapture log;
    LevelPlay play(by_title());
    ASSERT_TRUE(play.started());
    ASSERT_TRUE(run(play, "wait 500\n"));
    // Without a rain of its own the desktop left the rain presentation bare and the object
    // drawer reported that on every frame.
    EXPECT_EQ(log.expectations("p->rain_drawer"), 0);
}

TEST(GameDesktopPlay, ABonusTaskShowsItsPrizeOrItsFailureAsAText)
{
    LevelPlay play(by_title());
    ASSERT_TRUE(play.started());
    const auto texts = [&play] {
        std::vector<std::u16string> lines;
        for (const auto& r : play.desktop().renderers())
            if (const auto* text = dynamic_cast<const TextRenderer*>(r.get()))
                lines.insert(lines.end(), text->lines().begin(), text->lines().end());
        return lines;
    };
    const std::int32_t before = progress_of(play).score(0);
    play.desktop().do_action(std::make_shared<logic::GameAction>(logic::GameAction::with<logic::GameActionId::bonus_task_complete>(
        std::make_shared<logic::GameActionData_BonusTaskComplete>(25))));
    EXPECT_EQ(progress_of(play).score(0), before + 25);
    EXPECT_EQ(texts(), std::vector<std::u16string>{u"+25!"});
    EXPECT_TRUE(journal_has(play, "sound data/sound/game/BonusTask/success"));

    play.desktop().do_action(logic::GameActionId::bonus_task_failed);
    const std::vector<std::u16string> shown = texts();
    ASSERT_EQ(shown.size(), 2u);
    const std::string key = "menu/game/interface/BonusTask/fail";
    const corvel::Skin* skin = corvel::Skin::instance();
    EXPECT_EQ(shown[1], skin ? skin->text(key) : std::u16string(key.begin(), key.end()));
    EXPECT_TRUE(journal_has(play, "sound data/sound/game/BonusTask/fail"));
}

TEST(GameDesktopPlay, EveryPlayModeStarts)
{
    const struct {
        const char* name;
        logic::PlayMode mode;
    } modes[] = {
        {"by_title", logic::PlayMode::by_title},
        {"search_pairs", logic::PlayMode::search_pairs},
        {"search_differences", logic::PlayMode::search_differences},
        {"by_image", logic::PlayMode::by_image},
        {"by_keys", logic::PlayMode::by_keys},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        LevelPlayOptions options = demo::default_level_play_options();
        options.play_mode = m.name;
        // The search for differences has a level of its own: the hut at half size, twice.
        if (m.mode == logic::PlayMode::search_differences)
            options.level = "forest_differences";
        LevelPlay play(options);
        ASSERT_TRUE(play.started());
        EXPECT_EQ(play.desktop().game()->play_mode(), m.mode);
        EXPECT_TRUE(run(play, "wait 100\nfind\nwait 100\n"));
        EXPECT_FALSE(journal_has(play, "nothing to find"));
    }
}

TEST(GameDesktopPlay, SamePlayDrawsTheSameFrames)
{
    auto hashes = [] {
        LevelPlay play(by_title());
        std::vector<std::uint64_t> result;
        for (const char* line : {"wait 100", "move 900 400", "find", "hint", "wait 300", "click 5 5", "find"}) {
            EXPECT_TRUE(play.run_line(line));
            result.push_back(play.frame_hash());
        }
        return result;
    };
    const std::vector<std::uint64_t> first = hashes();
    EXPECT_EQ(first, hashes());
    EXPECT_NE(first.front(), first.back());  // the play changed the picture
}

TEST(GameDesktopPlay, BadLevelFilesEndTheLevelWithTheFileNamed)
{
    const struct {
        const char* file;
        const char* content;
    } cases[] = {
        {"data/logic/levels/forest.dat", "not a marking"},
        {"data/logic/levels/forest.xml", "<root><level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        kovra::testing::LogCapture log;
        LevelPlayOptions options = by_title();
        options.before_start = [&c](const fs::path& folder) { std::ofstream(folder / c.file) << c.content; };
        LevelPlay play(options);
        EXPECT_FALSE(play.started());
        EXPECT_FALSE(play.desktop().level_started());
        EXPECT_TRUE(journal_has(play, "pop 1"));
        EXPECT_TRUE(journal_has(play, "level end"));
        EXPECT_NE(log.text().find("forest"), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("cannot start level"), std::string::npos) << log.text();
    }
}

// The common skin's foul settings the tests choose.
class FoulSkin final : public core::SkinAttributes {
public:
    FoulSkin(std::string type, int value) : m_type(std::move(type)), m_value(value) {}
    bool attribute_exist(const std::string& path, const std::string& attribute) const override
    {
        return path == "menu/game/fouls" && (attribute == "type" || attribute == "value");
    }
    std::string string_value(const std::string& path, const std::string& attribute) const override
    {
        if (!attribute_exist(path, attribute))
            return {};
        return attribute == "type" ? m_type : std::to_string(m_value);
    }
    int int_value(const std::string& path, const std::string& attribute) const override
    {
        return path == "menu/game/fouls" && attribute == "value" ? m_value : 0;
    }
    float float_value(const std::string& path, const std::string& attribute, float default_value) const override
    {
        return attribute_exist(path, attribute) ? static_cast<float>(int_value(path, attribute)) : default_value;
    }
    bool bool_value(const std::string&, const std::string&) const override { return false; }
    std::u16string text(const std::string& path) const override { return {path.begin(), path.end()}; }

private:
    std::string m_type;  // "ghosts", "score", "cursor_hide", "blot"
    int m_value;
};

struct FoulPlay {
    FoulPlay(const char* type, int value) : skin(type, value)
    {
        core::set_common_skin_attributes(&skin);
        play = std::make_unique<LevelPlay>(by_title());
        DesktopHooks& hooks = play->desktop().hooks();
        hooks.start_blot = [this] { ++blots; };
        hooks.start_ghost_foul = [this] { ++ghosts; };
        play->frame();
    }
    ~FoulPlay()
    {
        play.reset();
        core::set_common_skin_attributes(nullptr);
    }
    logic::Mission::State state() const { return play->desktop().game()->mission()->state(); }

    FoulSkin skin;
    std::unique_ptr<LevelPlay> play;
    int blots = 0;
    int ghosts = 0;
};

TEST(GameDesktopFouls, ScoreFoulTakesTheSkinValueAndFailsAtZero)
{
    FoulPlay f("score", 20);
    core::CampaignProgressBase& progress = progress_of(*f.play);
    progress.inc_score(50, 0);
    f.play->desktop().do_action(logic::GameActionId::foul);
    EXPECT_EQ(progress.score(0), 30);
    EXPECT_EQ(f.state(), logic::Mission::State::in_progress);
    f.play->desktop().do_action(logic::GameActionId::foul);
    f.play->desktop().do_action(logic::GameActionId::foul);
    EXPECT_EQ(progress.score(0), 0);  // the last foul takes only the 10 left
    EXPECT_EQ(f.state(), logic::Mission::State::failed);
    EXPECT_EQ(journal_count(*f.play, "sound data//sound//game//foul"), 3u);
}

TEST(GameDesktopFouls, CursorHideFoulExtendsWithoutASecondHide)
{
    FoulPlay f("cursor_hide", 1);
    GameDesktop& desktop = f.play->desktop();
    const float t0 = desktop.time();
    desktop.do_action(logic::GameActionId::foul);
    EXPECT_FLOAT_EQ(desktop.show_cursor_time(), t0 + 1.0f);
    desktop.do_action(logic::GameActionId::foul);
    EXPECT_FLOAT_EQ(desktop.show_cursor_time(), t0 + 2.0f);
    EXPECT_EQ(journal_count(*f.play, "system cursor hidden"), 1u);
    // The cursor comes back once the hidden time has passed.
    ASSERT_TRUE(run(*f.play, "wait 2200\n"));
    EXPECT_EQ(journal_count(*f.play, "system cursor shown"), 1u);
    EXPECT_EQ(desktop.show_cursor_time(), std::numeric_limits<float>::infinity());
}

TEST(GameDesktopFouls, BlotAndGhostFoulsStartTheirEffects)
{
    {
        FoulPlay f("blot", 0);
        f.play->desktop().do_action(logic::GameActionId::foul);
        EXPECT_EQ(f.blots, 1);
        EXPECT_EQ(f.ghosts, 0);
    }
    {
        FoulPlay f("ghosts", 0);
        core::CampaignProgressBase& progress = progress_of(*f.play);
        progress.reduce_fouls_left(0, progress.fouls_left(0));
        f.play->desktop().do_action(logic::GameActionId::foul);
        EXPECT_EQ(f.ghosts, 0);  // no foul left to the player
        progress.add_fouls_left(0, 2);
        progress.add_counter(0, 5);  // the plain counter has no say
        f.play->desktop().do_action(logic::GameActionId::foul);
        EXPECT_EQ(f.ghosts, 1);
        EXPECT_EQ(progress.fouls_left(0), 1u);
        EXPECT_EQ(progress.counter(0), 5u);
    }
}

// The desktop shows its own game's actions and its own, after every listener; the same action
// sent on the session's bus by anyone else (another level's game) passes it by.
TEST(GameDesktopActions, ShowsOnlyItsOwnGamesActionsAfterTheListeners)
{
    FoulPlay f("blot", 0);
    GameDesktop& desktop = f.play->desktop();
    logic::GamePacketSender* bus = desktop.action_bus();
    ASSERT_TRUE(bus);
    std::vector<int> blots_heard;
    logic::GamePacketClient listener(bus);
    listener.subscribe(logic::GameActionId::foul, [&](logic::GameAction&) { blots_heard.push_back(f.blots); });

    logic::GameAction foreign(logic::GameActionId::foul);
    bus->send(foreign);
    EXPECT_EQ(f.blots, 0);
    desktop.game()->post_action(logic::GameAction(logic::GameActionId::foul));
    EXPECT_EQ(f.blots, 1);
    desktop.do_action(logic::GameActionId::foul);
    EXPECT_EQ(f.blots, 2);
    // The listener, subscribed after the desktop, heard each before the desktop acted.
    EXPECT_EQ(blots_heard, (std::vector<int>{0, 0, 1}));
}

TEST(GameDesktopActions, LostLifeGoesOnOrFailsAtTheLastLife)
{
    LevelPlay play(by_title());
    GameDesktop& desktop = play.desktop();
    logic::Game& game = *desktop.game();
    bool answer = true;
    int screens = 0;
    desktop.hooks().show_lose_life = [&](const std::function<void(bool)>& answered) {
        ++screens;
        answered(answer);
    };
    game.set_lives(2);
    desktop.do_action(logic::GameActionId::obj_pointed);
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(game.mission()->state(), logic::Mission::State::in_progress);
    game.set_lives(0);
    desktop.do_action(logic::GameActionId::obj_pointed);
    EXPECT_EQ(screens, 1);  // no screen: the mission ends
    EXPECT_EQ(game.mission()->state(), logic::Mission::State::failed);

    // An action the desktop has no use for is logged and ignored.
    desktop.do_action(logic::GameActionId::cursor_over_obj);
}

TEST(GameDesktopActions, MissionFailureIsHandledOnceAndRestoresTheSnapshot)
{
    LevelPlay play(by_title());
    GameDesktop& desktop = play.desktop();
    const std::string snapshot = play.session().restart_save_path("forest");
    ASSERT_FALSE(snapshot.empty());
    EXPECT_TRUE(on_disk(snapshot));  // written as the level started
    core::CampaignProgressBase& progress = progress_of(play);
    const std::int32_t total_before = progress.score(2);
    progress.inc_score(70, 0);
    desktop.game()->mission()->fail();
    ASSERT_TRUE(run(play, "wait 100\n"));
    EXPECT_EQ(journal_count(play, "mission failed"), 1u);
    EXPECT_FALSE(on_disk(snapshot));  // put back and removed
    EXPECT_EQ(progress_of(play).score(2), total_before);  // the player record as it was
    EXPECT_FALSE(desktop.play_input_enabled() && journal_count(play, "level complete") > 0);
}

TEST(GameDesktopActions, UndefinedMissionIsReportedOnce)
{
    LevelPlay play(by_title());
    logic::testing::BytesIn in(logic::testing::Bytes().u8(0).i32(0).str());
    play.desktop().game()->mission()->load(in.stream());
    ASSERT_EQ(play.desktop().game()->mission()->state(), logic::Mission::State::undefined);
    kovra::testing::LogCapture log;
    ASSERT_TRUE(run(play, "wait 200\n"));
    EXPECT_EQ(log.expectations("Mission::undefined"), 1);
}

TEST(GameDesktopActions, LeavingARunningLevelSavesItAndComingBackResumesIt)
{
    LevelPlayOptions options = by_title();
    std::string save;
    std::size_t objects = 0;
    {
        LevelPlay play(options);
        ASSERT_TRUE(run(play, "wait 100\nfind\nwait 100\n"));
        objects = play.desktop().game()->objects().size();
        save = play.session().level_save_path("forest");
        play.desktop().save_level_if_running();
        EXPECT_TRUE(on_disk(save));
        // The next start of the level resumes it; the save stays for a run that stops in the level.
        EXPECT_TRUE(play.desktop().prepare_game());
        EXPECT_TRUE(on_disk(save));
        EXPECT_EQ(play.desktop().game()->objects().size(), objects);
        // A finished level writes no save.
        play.desktop().game()->mission()->complete();
        play.desktop().save_level_if_running();
        ASSERT_TRUE(run(play, "wait 100\n"));
        EXPECT_FALSE(on_disk(save));
    }
}

TEST(GameDesktopActions, AResumedLevelsSaveGoesWhenTheLevelEndsOrStartsAnew)
{
    const struct {
        const char* name;
        void (*end)(LevelPlay&);
    } cases[] = {
        {"completed", [](LevelPlay& play) { play.desktop().game()->mission()->complete(); }},
        {"failed", [](LevelPlay& play) { play.desktop().game()->mission()->fail(); }},
        {"restarted", [](LevelPlay& play) { play.desktop().restart_level(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelPlay play(by_title());
        ASSERT_TRUE(run(play, "wait 100\nfind\nwait 100\n"));
        const float played = play.desktop().game()->play_time();
        const std::string save = play.session().level_save_path("forest");
        play.desktop().save_level_if_running();
        ASSERT_TRUE(play.desktop().prepare_game());
        ASSERT_TRUE(on_disk(save));
        c.end(play);
        ASSERT_TRUE(run(play, "wait 100\n"));
        EXPECT_FALSE(on_disk(save));
        if (c.end == cases[2].end) {  // started anew, not from the save
            EXPECT_LT(play.desktop().game()->play_time(), played);
        }
    }
}

TEST(GameDesktopActions, ADamagedSaveIsToldToThePlayerAndTheLevelStartsAnew)
{
    std::vector<std::string> boxes;
    // Put back however the test ends: the handler holds the boxes of this test.
    struct HandlerBack {
        platform::MessageBoxHandler previous;
        ~HandlerBack() { platform::set_message_box_handler(previous); }
    } const handler_back{platform::set_message_box_handler([&](const char* text, const char*, std::uint32_t, void*) {
        boxes.push_back(text);
        return static_cast<int>(platform::id_ok);
    })};
    LevelPlay play(by_title());
    ASSERT_TRUE(run(play, "wait 100\nfind\nwait 100\n"));
    const float played = play.desktop().game()->play_time();
    std::string save = play.session().level_save_path("forest");
    play.desktop().save_level_if_running();
    std::replace(save.begin(), save.end(), '\\', '/');
    fs::resize_file(save, fs::file_size(save) / 2);
    {
        const kovra::testing::LogCapture log;
        EXPECT_TRUE(play.desktop().prepare_game());
        EXPECT_EQ(log.count("Cannot load \"" + save + "\""), 1);  // logged as well
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Some saved data could not be read.\n", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(save), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("kept as"), std::string::npos) << boxes[0];
    EXPECT_TRUE(fs::exists(save + ".bad"));
    EXPECT_LT(play.desktop().game()->play_time(), played);
}

TEST(GameDesktopInput, EscapeSpaceAndDeveloperKeys)
{
    LevelPlay play(by_title());
    corvel::ConfigStore& store = corvel::application_config();
    store.set("debug/@cheating", "1");
    (void)store.load_values();
    GameDesktop& desktop = play.desktop();
    int menus = 0;
    int pauses = 0;
    desktop.set_on_menu([&] { ++menus; });
    desktop.set_on_pause([&] { ++pauses; });
    std::vector<std::string> boxes;
    const auto previous = platform::set_message_box_handler([&](const char* text, const char*, std::uint32_t, void*) {
        boxes.emplace_back(text);
        return static_cast<int>(platform::id_ok);
    });

    ASSERT_TRUE(run(play, "key 0x1B\nkey 0x20\nkey 0x53\n"));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(boxes.empty());  // S alone does nothing
    // Ctrl+S tells what the save really did: without a skin of texts nothing was saved.
    corvel::Input input;
    input.set_key_down(0x11, true);
    const corvel::KeyPressEvent ctrl_s(&input, 0x53, false);
    (void)desktop.handle(ctrl_s);
    EXPECT_EQ(boxes, std::vector<std::string>{"Texts could not be saved."});

    ASSERT_TRUE(run(play, "key 0x43\nwait 100\n"));  // C completes the mission
    EXPECT_EQ(desktop.game()->mission()->state(), logic::Mission::State::complete);
    platform::set_message_box_handler(previous);
    store.set("debug/@cheating", "0");
    (void)store.load_values();
}

// A press reaches the game only when nothing held it: a listener of on_click (a caught fairy)
// or the desktop itself, which decides after every listener (input held by a foul, a panel
// under the pointer). The listeners hear on_click before anything the game answers.
TEST(GameDesktopInput, APressReachesTheGameUnlessHeld)
{
    using Id = logic::GameActionId;
    const struct {
        const char* what;
        bool play_input;
        bool on_panel;
        bool listener_holds;
        bool taken;
    } cases[] = {
        {"nothing holds it", true, false, false, true},
        {"a foul holds the input", false, false, false, false},
        {"the pointer is over a panel", true, true, false, false},
        {"a listener holds it", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelPlay play(by_title());
        GameDesktop& desktop = play.desktop();
        desktop.set_play_input_enabled(c.play_input);
        if (c.on_panel)
            desktop.hooks().interface_opaque_at = [](math::Point2<int>) { return true; };
        std::vector<Id> heard;
        logic::GamePacketClient listener(desktop.action_bus());
        for (const Id id : {Id::on_click, Id::take_obj, Id::bad_click})
            listener.subscribe(id, [&, id](logic::GameAction& action) {
                heard.push_back(id);
                if (id == Id::on_click && c.listener_holds)
                    action.data<Id::on_click>()->proceed = false;
            });

        ASSERT_TRUE(run(play, "wait 200\nfind\n"));
        const std::vector<Id> expected = c.taken ? std::vector<Id>{Id::on_click, Id::take_obj} : std::vector<Id>{Id::on_click};
        EXPECT_EQ(heard, expected);
    }
}

// The press of another level's game on the same bus (one paused behind a dialogue) is not this
// desktop's to hold, even while its own input is held.
TEST(GameDesktopInput, AnotherGamesPressIsNotHeld)
{
    LevelPlay play(by_title());
    GameDesktop& desktop = play.desktop();
    desktop.set_play_input_enabled(false);
    auto press = std::make_shared<logic::GameActionData_OnClick>();
    auto foreign = logic::GameAction::with<logic::GameActionId::on_click>(press);
    desktop.action_bus()->send(foreign);
    EXPECT_TRUE(press->proceed);
}

}  // namespace
}  // namespace kovra::game::gui
