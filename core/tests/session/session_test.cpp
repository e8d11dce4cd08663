/*
 * Drives a single-player session through its life over real files in temporary folders: start,
 * loading of the campaign, choice of a profile, saves, and the next start over the same folder.
 * Start loads the profiles from disk, builds the session on them and records which profile actions
 * it hears; AnnSelected goes on to the point where a player is chosen. The campaign is set up when
 * the skins_loaded action is posted, so tests that need players or progress install a campaign
 * file, build a Start, post that action and then select a profile. Expected errors are checked by
 * counting lines in a captured log.
 */
#include "core/session/session.h"

#include "base/config/config_store.h"
#include "core/campaign/campaign_file.h"
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/campaign/campaign_random_level.h"
#include "core/actions/game_actions.h"
#include "core/results/game_score_result.h"
#include "core/player/player_id.h"
#include "core/player/profiles.h"
#include "core/results/results_manager.h"
#include "core/player/save_folders.h"
#include "platform/message_box.h"
#include "platform/path_resolver.h"
#include "platform/testing/temp_dir.h"

#include "core/tests/campaign_fixture.h"
#include "core/tests/fake_skin_attributes.h"
#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace kovra::game::core {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;
// The two actions Start listens for: changing is heard when a profile is left, selected when one
// is entered, so a direct switch gives changing and then selected.
constexpr GameActionId selected = GameActionId::profile_selected;
constexpr GameActionId changing = GameActionId::profile_changing;

// A registry that keeps its handlers and the actions posted through it.
struct FakeGameActions final : GameActions {
    // Records the id before running the handlers, so actions posted from inside a handler come
    // later in the list. The handlers run on a copy, since one that subscribes to the same id
    // would otherwise grow the vector under the loop. They run synchronously, and an exception
    // from one reaches the poster.
    void post_action(GameActionId id) override
    {
        posted.push_back(id);
        const auto handlers = subscribed[id];
        for (const auto& handler : handlers)
            handler();
    }
    void subscribe_action(GameActionId id, Handler handler) override { subscribed[id].push_back(std::move(handler)); }

    std::map<GameActionId, std::vector<Handler>> subscribed;
    std::vector<GameActionId> posted;
};

// Every test binary runs in a folder of its own: the campaign file lies in "levels" there.
void install_campaign(const std::string& file_text)
{
    // The path is relative to the working directory, so tests in one process share this file and a
    // later install overwrites it. The temporary stream closes at the end of its statement, which
    // puts the whole text on disk before the configuration points there.
    fs::create_directories("levels");
    std::ofstream("levels/campaign.xml") << file_text;
    corvel::application_config().set("levels/@dir", "levels");
    corvel::application_config().load_values();
}

void install_graph_campaign()
{
    // Stream buffer iterators copy the raw characters, whitespace included; formatted reading
    // would drop it.
    std::ifstream in(testing::fixture_path("graph_campaign.xml"));
    install_campaign(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// Creates the parent folders first, because an output stream makes a file but not its folder.
// Binary mode keeps the bytes as given, which matters when an edited profiles file is written
// back.
void write_file(const std::string& path, const std::string& text)
{
    const fs::path file = platform::normalize_separators(path);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string read_file(const fs::path& file)
{
    return TempDir::read(file);
}

// A started session over the profiles of the home, with its registry in view.
struct Start {
    // The folder must end in a slash, as file names are appended to it directly. Profiles are
    // loaded before the session is built, so it starts with the players of the previous run
    // already present.
    explicit Start(const std::string& folder)
    {
        profiles.load(folder + kProfilesFileName);
        auto owned = std::make_unique<FakeGameActions>();
        // The raw pointer is taken before ownership moves into the session; afterwards the
        // unique_ptr here is empty.
        actions = owned.get();
        session = std::make_unique<SingleSession>(profiles, folder, std::move(owned));
        // The handlers hold this, so a Start has to stay at the address where it was built.
        for (const GameActionId id : {GameActionId::profile_selected, GameActionId::profile_changing})
            actions->subscribe_action(id, [this, id] { heard.push_back(id); });
    }
    // Stands for the moment the skins are ready. The session reacts within this call: it reads the
    // campaign and fits the loaded players to it, and a campaign error is thrown from here.
    void skins_loaded() { actions->post_action(GameActionId::skins_loaded); }
    std::shared_ptr<Profile> add(const std::string& name)
    {
        // Looks the profile up again by name, so callers work with the object that the collection
        // finds under that name.
        profiles.add(std::make_shared<Profile>(name));
        return profiles.find(name);
    }

    // Declared before the session so that it is destroyed after it.
    Profiles profiles;
    // Owned by the session, so it dangles once the session is reset.
    FakeGameActions* actions = nullptr;
    std::unique_ptr<SingleSession> session;
    std::vector<GameActionId> heard;
};

// A session started in a folder of its own, the skins loaded and the profile "Ann" selected.
struct AnnSelected {
    // Members are initialised in declaration order: the folder, the Start over it, then ann, whose
    // initialiser uses start. Moving ann up would run select_ann on an unbuilt Start.
    const TempDir home;
    Start start{home.path().string() + "/"};
    std::shared_ptr<Profile> ann = select_ann();

    std::shared_ptr<Profile> select_ann()
    {
        // The campaign has to be there before the selection, so that Ann gets a campaign player
        // with progress.
        start.skins_loaded();
        auto profile = start.add("Ann");
        start.session->select_profile(profile);
        return profile;
    }
};

// Each inner block is one run of the program: the first session is gone before the second one
// reads what it left in the folder.
TEST(Session, FirstStartCreatesThePlayerAndASecondStartRestoresIt)
{
    install_graph_campaign();
    const TempDir home;
    const std::string folder = home.path().string() + "/";
    const LevelId first(std::string("0;0"));
    std::string id, autosave;
    {
        Start start(folder);
        start.skins_loaded();
        ASSERT_NE(start.session->campaign(), nullptr);
        EXPECT_NE(dynamic_cast<const CampaignGraph*>(start.session->campaign()), nullptr);

        const auto ann = start.add("Ann");
        const auto bob = start.add("Bob");
        start.session->select_profile(ann);
        EXPECT_EQ(start.heard, (std::vector<GameActionId>{selected}));
        // The file is on disk by now although the test has not called save.
        EXPECT_TRUE(fs::exists(home / "saves/profiles.dat"));
        EXPECT_EQ(start.session->last_logged_profile_name(), "Ann");
        start.session->select_profile(ann);  // the same again: nothing
        EXPECT_EQ(start.heard, (std::vector<GameActionId>{selected}));
        start.session->select_profile(bob);
        start.session->select_profile(ann);
        // Trace: Ann enters (selected), Bob replaces her (changing, selected), Ann returns
        // (changing, selected). The first entry has no changing because nobody was being left.
        EXPECT_EQ(start.heard, (std::vector<GameActionId>{selected, changing, selected, changing, selected}));

        const auto player = ann->property<CampaignPlayer>();
        ASSERT_TRUE(player && player->progress());
        EXPECT_EQ(player->game_actions(), start.actions);
        testing::play_level(*player->progress(), *start.session->campaign(), first);
        EXPECT_EQ(start.actions->posted.back(), GameActionId::score_changed);
        // Puts a file where the session would keep the save of level 0;1, for the second run to
        // find and remove.
        write_file(start.session->level_save_path("0;1"), "saved game");
        id = player->id();
        autosave = start.session->player_autosave_path();
        EXPECT_EQ(autosave, folder + "saves/autosave/" + id);
        // Progress made since the selection has to reach the disk, as the second run knows the
        // players from the file alone.
        EXPECT_TRUE(start.profiles.save());
    }
    {
        Start start(folder);
        ASSERT_EQ(start.profiles.count(), 2u);
        start.skins_loaded();
        const auto ann = start.profiles.find("Ann");
        ASSERT_TRUE(ann);
        const auto player = ann->property<CampaignPlayer>();
        ASSERT_TRUE(player && player->progress());
        EXPECT_EQ(player->stored_id(), id);
        EXPECT_EQ(player->game_actions(), start.actions);
        // Both actions of level 0;0, indexes 0 and 1, survive the restart. They complete the
        // level, which in turn opens 0;1.
        EXPECT_EQ(player->progress()->completed_actions(),
                  (std::vector<CompletedAction>{{first, 0}, {first, 1}}));
        EXPECT_TRUE(player->progress()->level_info(first).complete);
        EXPECT_EQ(testing::texts(player->progress()->available_levels()), std::vector<std::string>{"0;1"});

        start.session->select_profile(ann);
        EXPECT_EQ(start.session->player_autosave_path(), autosave);
        EXPECT_TRUE(start.session->has_level_save("0;1"));
        EXPECT_FALSE(start.session->has_level_save("0;2"));
        start.session->remove_level_save("0;1");
        EXPECT_FALSE(start.session->has_level_save("0;1"));
    }
}

TEST(Session, ANewPlayersIdIsStoredBeforeAFolderIsNamedAfterIt)
{
    install_graph_campaign();
    // Each way a player's folder is first named; what a run killed right after it leaves on disk
    // must lead the next run to the same folder.
    const struct {
        const char* name;
        std::function<std::string(Session&)> path;
    } cases[] = {
        {"level save", [](Session& s) { return s.level_save_path("0;0"); }},
        {"restart save", [](Session& s) { return s.restart_save_path("0;0"); }},
        {"autosave folder", [](Session& s) { return s.player_autosave_path(); }},
        {"level save test", [](Session& s) { return std::to_string(s.has_level_save("0;0")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir home;
        const std::string folder = home.path().string() + "/";
        Start start(folder);
        start.skins_loaded();
        start.session->select_profile(start.add("Ann"));
        const auto player = start.profiles.find("Ann")->property<CampaignPlayer>();
        ASSERT_TRUE(player);
        // Selecting a new player stores no id yet; the call below has to do it. Without this check
        // the test could pass on an id stored earlier.
        ASSERT_TRUE(player->stored_id().empty());
        // The returned text is irrelevant here; the call is made for its effect on the stored id.
        static_cast<void>(c.path(*start.session));
        ASSERT_FALSE(player->stored_id().empty());

        // Reads the file while the first session is still alive and without any save from the
        // test, which is what a run killed at this point would leave behind.
        Profiles next_run;
        next_run.load(folder + kProfilesFileName);
        const auto found = next_run.find("Ann");
        ASSERT_TRUE(found);
        ASSERT_TRUE(found->property<CampaignPlayer>());
        EXPECT_EQ(found->property<CampaignPlayer>()->stored_id(), player->stored_id());
        EXPECT_EQ(start.session->player_autosave_path(), folder + "saves/autosave/" + player->stored_id());
    }
}

TEST(Session, LeavingAProfileAndLoggingOut)
{
    install_graph_campaign();
    AnnSelected session;
    Start& start = session.start;
    const auto& ann = session.ann;
    // A marker in place of "Ann": if leaving a profile rewrote the last logged name, the marker
    // would be lost.
    corvel::user_config().set("profiles/@last_logged", "someone");
    start.session->select_profile(nullptr);
    EXPECT_EQ(start.heard, (std::vector<GameActionId>{selected, changing}));
    EXPECT_FALSE(start.session->logged_in());
    EXPECT_EQ(start.session->last_logged_profile_name(), "someone");
    start.session->logout();  // nobody: nothing
    EXPECT_EQ(start.heard.size(), 2u);

    start.session->select_profile(ann);
    start.session->logout();
    EXPECT_EQ(start.heard, (std::vector<GameActionId>{selected, changing, selected, changing}));

    // Capture begins after the logout, so the two reports counted below come from the two calls
    // made without a player, one each.
    const kovra::testing::LogCapture log;
    EXPECT_EQ(start.session->player_autosave_path(), "");
    start.session->remove_player_autosave();
    EXPECT_EQ(log.count("EXPECT: player"), 2);
}

TEST(Session, TheEndOfASessionLetsItsPlayersGoWithoutAReport)
{
    install_graph_campaign();
    AnnSelected session;
    Start& start = session.start;
    const auto& ann = session.ann;
    // This pointer keeps the player alive past the session, so the session's end has to release a
    // player that still exists and has progress.
    const auto player = ann->property<CampaignPlayer>();
    ASSERT_TRUE(player && player->progress());
    ASSERT_NE(player->progress()->campaign(), nullptr);

    const kovra::testing::LogCapture log;
    start.session.reset();
    EXPECT_EQ(log.count("EXPECT:"), 0) << "the program's every exit logged an error";
}

// Cid carries progress from a random-level campaign while a graph campaign is installed; Dan's
// progress comes from the same graph fixture. Both are attached before the skins load, because
// that is when progress is matched to the campaign.
TEST(Session, APlayerWhoseProgressDoesNotFitStartsAnew)
{
    install_graph_campaign();
    const TempDir home;
    const std::string folder = home.path().string() + "/";
    const CampaignRandomLevel random(testing::fixture_table("random_level_campaign.xml"));
    const CampaignGraph graph(testing::fixture_table("graph_campaign.xml"));

    Start start(folder);
    const auto misfit = std::make_shared<CampaignPlayer>();
    misfit->set_progress(random.create_progress());
    misfit->remember_text("kept until the new campaign");
    const auto fitting = std::make_shared<CampaignPlayer>();
    fitting->set_progress(graph.create_progress());
    start.add("Cid")->set_property(misfit);
    start.add("Dan")->set_property(fitting);
    start.add("Eve");  // no campaign player: left alone
    // Nobody is selected yet, so the save paths are built from the player ids directly and not
    // through the session.
    const SaveFolders folders(folder);
    write_file(folders.level_save_path(misfit->id(), "0;0"), "x");
    write_file(folders.level_save_path(fitting->id(), "0;0"), "y");

    const kovra::testing::LogCapture log;
    start.skins_loaded();
    EXPECT_EQ(log.count("EXPECT: Unsuccess player->init_campaign. Shall be new campaign"), 1);
    EXPECT_EQ(log.count("Cid"), 1);
    // The old saves go along with the old progress, while Dan's folder keeps its file.
    EXPECT_FALSE(fs::exists(home / ("saves/autosave/" + misfit->id())));
    EXPECT_TRUE(fs::exists(home / ("saves/autosave/" + fitting->id() + "/level_0;0")));
    // The same player object goes on with fresh progress of the right type, and its remembered
    // texts are cleared.
    ASSERT_TRUE(misfit->progress());
    EXPECT_TRUE(misfit->progress()->campaign_type_matches());
    EXPECT_TRUE(misfit->remembered_texts().empty());
    EXPECT_FALSE(start.profiles.find("Eve")->has_property<CampaignPlayer>());
}

// Every file and link below the root with its contents.
std::map<std::string, std::string> session_snapshot(const fs::path& root)
{
    // Sorted by relative path, so two snapshots compare with a plain ==. Folders are not recorded;
    // the removal of an empty one has to be checked separately.
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().lexically_relative(root).string();
        // Links are tested first because is_regular_file follows them and would record a link as
        // the contents of its target.
        if (it->is_symlink())
            files[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            files[name] = read_file(it->path());
    }
    return files;
}

TEST(Session, AStoredIdThatWouldEscapeTheSavesIsRepairedAndNothingOutsideIsTouched)
{
    install_graph_campaign();
    const TempDir home;
    const std::string folder = (home / "data").string() + "/";
    std::string stored;
    {
        Start start(folder);
        start.skins_loaded();
        start.session->select_profile(start.add("Mal"));
        stored = start.profiles.find("Mal")->property<CampaignPlayer>()->id();
    }
    // The id in the file is changed to one that climbs out of the autosave folder.
    // From "data/saves/autosave" it names "outside/victim/xxxxxxxx" in the home.
    const std::string escape = "../../../outside/victim/xxxxxxxx";
    // Both are 32 characters long, so the replacement shifts no other byte of the file and leaves
    // the id as the sole change.
    ASSERT_EQ(escape.size(), stored.size());
    std::string file = read_file(home / "data/saves/profiles.dat");
    // Also guards the replace below, which throws if the position is npos.
    ASSERT_NE(file.find(stored), std::string::npos);
    file.replace(file.find(stored), stored.size(), escape);
    write_file((home / "data/saves/profiles.dat").string(), file);
    // Three witnesses: one in the folder the altered id points to, one directly in the autosave
    // folder, and one in the saves folder above it. A removal that reaches too far would lose at
    // least one.
    write_file((home / "outside/victim/xxxxxxxx/keep").string(), "keep");
    write_file((home / "data/saves/autosave/keep").string(), "keep");
    write_file((home / "data/saves/stats.dat").string(), "stats");

    const kovra::testing::LogCapture log;
    Start start(folder);
    start.skins_loaded();
    const auto mal = start.profiles.find("Mal");
    ASSERT_TRUE(mal);
    const auto player = mal->property<CampaignPlayer>();
    ASSERT_TRUE(player);
    EXPECT_EQ(log.count("Refused the stored player id"), 1);
    EXPECT_TRUE(is_stored_player_id(player->stored_id()));
    start.session->select_profile(mal);
    write_file(start.session->level_save_path("0;0"), "mine");
    // Taken after the player's own save is written, so that file is the one difference the two
    // removals may make.
    const auto before = session_snapshot(home.path());

    start.session->remove_level_save("0;0");
    start.session->remove_player_autosave();
    auto expected = before;
    expected.erase("data/saves/autosave/" + player->stored_id() + "/level_0;0");
    auto after = session_snapshot(home.path());
    EXPECT_EQ(after, expected);
    EXPECT_FALSE(fs::exists(home / ("data/saves/autosave/" + player->stored_id())));
}

// The skin table is changed before each selection, and the settings are expected to follow at that
// selection.
TEST(Session, FoulSettingsFollowTheCommonSkin)
{
    install_graph_campaign();
    const TempDir home;
    testing::FakeSkinAttributes common;
    const testing::SkinAttributesScope skins(nullptr, &common);
    Start start(home.path().string() + "/");
    start.skins_loaded();
    EXPECT_EQ(start.session->foul().foul_type(), fouls_empty);

    common.values = {{"menu/game/fouls/@type", "blot"}};
    start.session->select_profile(start.add("A"));
    EXPECT_EQ(start.session->foul().foul_type(), fouls_blot);
    EXPECT_EQ(start.session->foul().foul_params(), nullptr);

    common.values = {{"menu/game/fouls/@type", "cursor_hide"}, {"menu/game/fouls/@value", "0.75"}};
    start.session->select_profile(start.add("B"));
    EXPECT_EQ(start.session->foul().foul_type(), fouls_cursor_hide);
    const auto* params = dynamic_cast<const FoulCursorHideParams*>(start.session->foul().foul_params());
    ASSERT_NE(params, nullptr);
    // 0.75 is exact in binary floating point, so the equality needs no tolerance.
    EXPECT_EQ(params->value, 0.75f);
}

// Default players are numbered from 1 and read until a number is missing. Here 3 is absent, so Dan
// at 4 is not reached although his 900 would lead the table.
TEST(Session, DefaultBestResultsStopAtTheFirstMissingPlayer)
{
    install_graph_campaign();
    const TempDir home;
    testing::FakeSkinAttributes main;
    const testing::SkinAttributesScope skins(&main, nullptr);
    Start start(home.path().string() + "/");
    start.session->fill_default_best_results();
    EXPECT_TRUE(start.session->best_results(10).empty());

    const std::string base = "menu/best-results/default/player";
    main.values = {{base + "1/@score", "300"}, {base + "1", "Ann"}, {base + "2/@score", "500"},
                   {base + "2", "Bob"},        {base + "4/@score", "900"}, {base + "4", "Dan"}};
    start.session->fill_default_best_results();
    const auto best = start.session->best_results(10);
    ASSERT_EQ(best.size(), 2u);
    // Results come highest score first: Bob's 500 before Ann's 300, the reverse of their order in
    // the skin.
    EXPECT_EQ(best[0].name(), "Bob");
    EXPECT_EQ(best[1].name(), "Ann");
}

TEST(Session, TheCampaignTypeEmptyIsFatal)
{
    // The campaign file is held once per process. If an earlier test has loaded it, the file
    // installed below would not be read, so the test can run only in a fresh process.
    if (process_campaign_file().loaded())
        GTEST_SKIP() << "the campaign file of this process is read already";
    install_campaign("<k><campaign type=\"empty\"/></k>");
    const TempDir home;
    Start start(home.path().string() + "/");
    try {
        start.skins_loaded();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "campaign_empty");
    }
    const kovra::testing::LogCapture log;
    // The failed load leaves no campaign behind; asking for it gives null and one report.
    EXPECT_EQ(start.session->campaign(), nullptr);
    EXPECT_EQ(log.count("EXPECT: m_campaign"), 1);
}

TEST(Session, DamagedPlayerFilesAreShownOnceInOneBox)
{
    std::vector<std::string> boxes;
    // Collects the texts in place of showing boxes and answers OK at once. The handler refers to
    // the local vector, so the previous one is put back before the test returns.
    const auto previous = platform::set_message_box_handler([&](const char* text, const char*, std::uint32_t, void*) {
        boxes.push_back(text);
        return static_cast<int>(platform::id_ok);
    });
    const TempDir home;
    const std::string folder = home.path().string() + "/";
    {
        Start fine(folder);  // nothing to say
    }
    EXPECT_TRUE(boxes.empty());
    write_file(folder + "saves/profiles.dat", "cut short");
    write_file(folder + "saves/results.bin", "cut short");
    {
        // Building a Start is enough to bring up the box; the skins need not be loaded.
        Start damaged(folder);
    }
    ASSERT_EQ(boxes.size(), 1u);
    // The single box has to name both files by full path and say that they were kept under another
    // name.
    for (const char* name : {"saves/profiles.dat", "saves/results.bin"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(boxes[0].find(folder + name), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("kept as"), std::string::npos) << boxes[0];
    }
    {
        Start after(folder);  // kept aside: the next start has nothing more to say
    }
    EXPECT_EQ(boxes.size(), 1u);
    platform::set_message_box_handler(previous);
}

}  // namespace
}  // namespace kovra::game::core
