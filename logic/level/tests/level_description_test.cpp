/*
 * Writes small level descriptions as XML, reads them back through LevelMarking and checks the
 * values read together with the number of failed expectations in the captured log. Most cases go
 * through the fixture's load, which needs a started game; the side file paths and the first window
 * size are asked of static methods that need no loaded level. Numbered elements share one rule
 * here: counting starts at 0 and stops at the first number that is absent or incomplete. The
 * configuration and the random generator are shared by the whole process, so a test that depends
 * on either sets it just before the call.
 */
#include "logic/level/level_description.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "logic/level/level_marking.h"
#include "logic/level/level_marking_config.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/level_files.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::keys_play_params;
using testing::level_results;

// GoogleTest builds a new fixture for each test, so the game and the level files start fresh. The
// application configuration is not a member and outlives the fixture.
class LevelDescription : public ::testing::Test {
protected:
    // Runs even when an ASSERT has left the test early, so a key set by configure does not reach
    // the next test.
    void TearDown() override { testing::use_default_config(); }

    // The application configuration with these keys set, every other value at its default.
    static void configure(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        // This is a reference to the shared store, which is why the code under test sees the keys
        // without being handed anything.
        corvel::ConfigStore& store = corvel::application_config();
        (void)store.load("");
        // The keys go in after load and before load_values, so they are already in the store when
        // the values are taken from it.
        for (const auto& [key, value] : values)
            store.set(key, value);
        (void)store.load_values();
    }

    // Expects the path without its extension, the form that files.describe and files.level_path
    // return. The same path is used twice: bare as the level's path and with .xml as the file to
    // parse.
    LevelMarking load(const std::string& level_path)
    {
        LevelMarking marking;
        marking.set_level_file_path_without_ext(level_path);
        marking.load_level_xml(started.game, level_path + ".xml");
        return marking;
    }

    testing::StartedGame started{std::make_shared<ObjsDataManager>()};
    testing::LevelFiles files;
};

// Keeps the order of the records, so comparing the result checks the reading order as well as the
// modes.
std::vector<PlayMode> modes_of(const LevelMarking& marking)
{
    std::vector<PlayMode> modes;
    for (const PlayParams& params : marking.play_params())
        modes.push_back(params.play_mode);
    return modes;
}

// The element name is a parameter so that one helper makes both styles: "play_params" gives the
// unnumbered record, "play_params0" the first numbered one.
std::string play_params(const char* element, const char* mode)
{
    return std::string("<") + element + " play_mode=\"" + mode + "\" not_everpresent_objects_percentage=\"50\"/>";
}

TEST_F(LevelDescription, PlayParamsUnnumberedFirstThenNumberedUpToTheFirstGap)
{
    // In "both" the elements stand in the file as 1, 0, unnumbered, yet the result is unnumbered,
    // 0, 1: the names decide the order, not the position in the file. In "gap" number 1 is
    // missing, so number 2 is not read.
    const struct {
        const char* what;
        std::string body;
        std::vector<PlayMode> modes;
    } cases[] = {
        {"unnumbered only", play_params("play_params", "by_keys"), {PlayMode::by_keys}},
        {"numbered only", play_params("play_params0", "by_keys") + play_params("play_params1", "search_differences"),
         {PlayMode::by_keys, PlayMode::search_differences}},
        {"both", play_params("play_params1", "by_keys") + play_params("play_params0", "search_differences") +
                     play_params("play_params", "by_keys"),
         {PlayMode::by_keys, PlayMode::search_differences, PlayMode::by_keys}},
        {"gap", play_params("play_params0", "by_keys") + play_params("play_params2", "search_differences"),
         {PlayMode::by_keys}},
        {"no play mode", "<play_params/>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Created inside the loop so that the count below belongs to one case only.
        kovra::testing::LogCapture log;
        const LevelMarking marking = load(files.describe(R"(prize="10")", c.body + level_results));
        EXPECT_EQ(modes_of(marking), c.modes);
        // An element without a play mode gives no record, which leaves the list empty and is
        // reported once. A list with at least one record is not reported.
        EXPECT_EQ(log.expectations("!m_play_params.empty()"), c.modes.empty() ? 1 : 0) << log.text();
    }
}

TEST_F(LevelDescription, WindowsAndPlanesEndAtTheFirstIncompleteEntry)
{
    // An incomplete entry ends the list instead of being skipped: window 0 without dimensions also
    // hides the complete window 1. Planes 0 and 2 give just plane 0, because number 1 is missing.
    const struct {
        const char* what;
        const char* body;
        std::vector<WindowRect> windows;
        std::vector<math::Vector2i> planes;
    } cases[] = {
        {"two windows, three planes",
         R"(<window0 position="0;10" dimensions="512;700"/><window1 position="512;10" dimensions="512;700"/>)"
         R"(<plane0 dimensions="1024;768"/><plane1 dimensions="2048;768"/><plane2 dimensions="800;600"/>)",
         {{{0, 10}, {512, 700}}, {{512, 10}, {512, 700}}},
         {{1024, 768}, {2048, 768}, {800, 600}}},
        {"window 0 without dimensions", R"(<window0 position="0;0"/><window1 position="1;1" dimensions="5;5"/>)", {}, {}},
        {"window 1 without window 0", R"(<window1 position="1;1" dimensions="5;5"/>)", {}, {}},
        {"planes 0 and 2", R"(<plane0 dimensions="1024;768"/><plane2 dimensions="1;1"/>)", {}, {{1024, 768}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelMarking marking = load(files.describe(R"(prize="10")", std::string(keys_play_params) + level_results + c.body));
        EXPECT_EQ(marking.windows(), c.windows);
        EXPECT_EQ(marking.planes(), c.planes);
    }
}

TEST_F(LevelDescription, PrizeResultsAndPersons)
{
    // Number 2 is left out between person_1 and person_3, so two persons are read and the third
    // element is ignored.
    const std::string body = std::string(keys_play_params) + level_results +
                             R"(<persons><person_0 dialog_before_task_id="d0"><bonus_task size="3"/></person_0>)"
                             R"(<person_1 dialog_before_task_id="d1"><bonus_task size="2"/></person_1>)"
                             R"(<person_3 dialog_before_task_id="d3"><bonus_task size="2"/></person_3></persons>)";
    kovra::testing::LogCapture log;
    const LevelMarking marking = load(files.describe(R"(prize="750")", body));
    EXPECT_EQ(marking.prize(), 750);
    // The 200 and 20 come from the shared level_results text; without it both values are 0, as the
    // next test shows.
    EXPECT_EQ(marking.result_default(), 200);
    EXPECT_EQ(marking.result_default_delta(), 20);
    // ASSERT rather than EXPECT, because the next line indexes the second person and must not run
    // on a shorter list.
    ASSERT_EQ(marking.persons().size(), 2u);
    EXPECT_EQ(marking.persons()[1].dialog_before_task_id, "d1");
    // A gap in the numbering is an ordinary end of the list, so it must not leave a failed reader
    // expectation in the log.
    EXPECT_EQ(log.count("EXPECT: level_reader"), 0) << log.text();
}

TEST_F(LevelDescription, MissingPrizeAndResultsAreReportedAndZero)
{
    kovra::testing::LogCapture log;
    // The play params stay in, while the prize and the results are left out. The load still
    // finishes, and each missing value is read as 0 with one report of its own.
    const LevelMarking marking = load(files.describe("", keys_play_params));
    EXPECT_EQ(marking.prize(), 0);
    EXPECT_EQ(marking.result_default(), 0);
    EXPECT_EQ(marking.result_default_delta(), 0);
    for (const char* report : {R"(level_reader.exists("level/@prize"))",
                               R"(level_reader.exists("level/results-default/@result_default"))",
                               R"(level_reader.exists("level/results-default/@result_default_delta"))"})
        EXPECT_EQ(log.expectations(report), 1) << report << "\n" << log.text();
}

TEST_F(LevelDescription, PlaylistAndAmbientSoundsNamedAfterTheLevelWhenTheirFilesExist)
{
    files.dir.write("data/music/lev03.txt", "a.ogg\n");
    files.dir.write("data/sound/game/amb/lev03.xml", "<root/>");
    files.dir.write("music/own.txt", "b.ogg\n");
    const std::string description = std::string(keys_play_params) + level_results;
    // The paths in the cases are relative, so the working directory must be the one the files were
    // written to. The object stays in scope to the end of the test and so covers the load after
    // the loop too.
    const testing::CurrentDir in_level_dir(files.dir.path());

    // The reports column counts failed file checks. Level lev04 has neither a playlist nor a sound
    // list, hence 2. A playlist named in the description but missing gives 1 report and an empty
    // result; it does not fall back to data/music/lev03.txt, although that file exists.
    const struct {
        const char* what;
        const char* name;
        std::string body;
        const char* playlist;
        const char* sounds;
        int reports;
    } cases[] = {
        {"derived names", "levels/lev03", description, "data/music/lev03.txt", "data/sound/game/amb/lev03.xml", 0},
        {"own playlist", "levels/lev03", description + R"(<music playlist="music/own.txt"/>)", "music/own.txt",
         "data/sound/game/amb/lev03.xml", 0},
        {"no files", "levels/lev04", description, "", "", 2},
        {"missing own playlist", "levels/lev03", description + R"(<music playlist="music/none.txt"/>)", "",
         "data/sound/game/amb/lev03.xml", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Three cases share levels/lev03, so the description is rewritten before each load.
        files.dir.write(std::string(c.name) + ".xml", R"(<root><level prize="1">)" + c.body + "</level></root>");
        kovra::testing::LogCapture log;
        LevelMarking marking;
        marking.set_level_file_path_without_ext(c.name);
        marking.load_level_xml(started.game, std::string(c.name) + ".xml");
        EXPECT_EQ(marking.playlist(), c.playlist);
        EXPECT_EQ(marking.sounds_list(), c.sounds);
        EXPECT_EQ(log.count("p_FileExists"), c.reports) << log.text();
    }

    // Reuses levels/lev04.xml written by the "no files" case. That case gave 2 reports, and with
    // this key set the same level gives none.
    configure({{"debug/@skip_checking_playlists", "true"}});
    kovra::testing::LogCapture log;
    LevelMarking marking;
    marking.set_level_file_path_without_ext("levels/lev04");
    marking.load_level_xml(started.game, "levels/lev04.xml");
    EXPECT_EQ(marking.playlist(), "");
    EXPECT_EQ(log.count("p_FileExists"), 0) << log.text();
}

TEST_F(LevelDescription, UnreadableDescriptionIsFatalAndNamesTheFile)
{
    LevelMarking marking;
    const std::string path = files.level_path("missing") + ".xml";
    try {
        marking.load_level_xml(started.game, path);
        // Reached only if nothing was thrown; without it a load that wrongly succeeds would pass
        // the test.
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        // The whole message is compared, so the path has to appear in it exactly as it was passed,
        // extension included.
        EXPECT_EQ(std::string(e.what()), "Could not open: " + path);
    }
}

TEST(LevelDescriptionText, FileNameOfPathAndPointText)
{
    // Slash and backslash both separate, also when mixed, and the text after the last one is the
    // name. Without a separator the whole text is the name, and a path ending in one gives an
    // empty name.
    const struct {
        const char* path;
        const char* name;
    } names[] = {{"data/levels/lev03", "lev03"}, {"data\\levels\\lev03", "lev03"}, {"data\\levels/lev03", "lev03"},
                 {"lev03", "lev03"}, {"levels/", ""}};
    for (const auto& c : names)
        EXPECT_EQ(file_name_of_path(c.path), c.name) << c.path;

    // Numbers carry six significant digits, as C++ streams print by default: -3.0 loses its
    // fraction, and 1234567 is rounded and turns to exponent form.
    EXPECT_EQ(point_to_str({12.5f, -3.0f}), "12.5; -3");
    EXPECT_EQ(point_to_str({1234567.0f, 0.1f}), "1.23457e+06; 0.1");
}

TEST_F(LevelDescription, SideFilesFromTheKeysOrNamedAfterTheLevel)
{
    // The two descriptions get different names so that the second does not overwrite the first;
    // both are queried below.
    const std::string plain = files.describe("", "", "plain");
    const std::string own = files.describe(R"(level_marking_file_path="m/own.dat" objs_data_file_path="o.xml")"
                                           R"( shadows_data_file_path="s.xml" light_sources_data_file_path="l.xml")",
                                           "", "own");
    // No description is written under this path. The path queries still answer with names derived
    // from the level, whereas loading a missing description throws.
    const std::string absent = files.level_path("absent");

    EXPECT_EQ(LevelMarking::marking_file_path(plain), plain + ".dat");
    EXPECT_EQ(LevelMarking::marking_file_path(own), "m/own.dat");
    EXPECT_EQ(LevelMarking::marking_file_path(absent), absent + ".dat");

    const LevelDataFiles defaults = LevelMarking::level_data_files(absent);
    EXPECT_EQ(defaults.objs_data_file_path, absent + "_objs.xml");
    EXPECT_EQ(defaults.shadows_data_file_path, absent + "_shadows.xml");
    EXPECT_EQ(defaults.light_sources_data_file_path, absent + "_light_sources.xml");
    const LevelDataFiles named = LevelMarking::level_data_files(own);
    EXPECT_EQ(named.objs_data_file_path, "o.xml");
    EXPECT_EQ(named.shadows_data_file_path, "s.xml");
    EXPECT_EQ(named.light_sources_data_file_path, "l.xml");
}

TEST_F(LevelDescription, FirstWindowSizeWithoutLoadingTheLevel)
{
    // Only window 0 counts, and it needs both keys: dimensions without a position give 0, 0 just
    // as a missing window does.
    const struct {
        const char* what;
        const char* body;
        math::Vector2i size;
    } cases[] = {
        {"both keys", R"(<window0 position="10;20" dimensions="800;600"/><window1 position="0;0" dimensions="1;1"/>)",
         {800, 600}},
        {"no position", R"(<window0 dimensions="800;600"/>)", {0, 0}},
        {"no window 0", R"(<window1 position="0;0" dimensions="800;600"/>)", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kovra::testing::LogCapture log;
        EXPECT_EQ(LevelMarking::read_window(files.describe("", c.body) + ".xml"), c.size);
        // A size of 0, 0 stands for failure here, so the expected number of reports is derived
        // from it.
        EXPECT_EQ(log.expectations("Could not load window size"), c.size == math::Vector2i(0, 0) ? 1 : 0);
    }
    // A missing file is treated like a missing window: size 0, 0 and one report, with no
    // exception.
    kovra::testing::LogCapture log;
    EXPECT_EQ(LevelMarking::read_window(files.level_path("absent") + ".xml"), math::Vector2i(0, 0));
    EXPECT_EQ(log.expectations("Could not load window size"), 1);
}

TEST_F(LevelDescription, PlayParamsForANewGame)
{
    // Two of the three records share the mode by_keys, which lets the preference check below tell
    // the first match from a later one.
    const LevelMarking marking =
        load(files.describe(R"(prize="1")", play_params("play_params0", "search_differences") +
                                                 play_params("play_params1", "by_keys") +
                                                 play_params("play_params2", "by_keys") + level_results));
    const std::vector<PlayParams>& offered = marking.play_params();

    // Without a preference the C library's next number picks the record.
    for (const std::uint32_t seed : {1u, 7u, 12345u}) {
        // Seeds the shared generator that play_params_rand draws from. The separate generator
        // below gets the same seed, so its first number predicts the draw; modulo 3 it is the
        // index of the record.
        platform::srand(seed);
        platform::Random expected(seed);
        const std::size_t index = static_cast<std::size_t>(expected.next()) % offered.size();
        // Addresses are compared because two records can hold equal values; this proves which one
        // was returned.
        EXPECT_EQ(&marking.play_params_rand(), &offered[index]) << seed;
    }

    // The marking is already loaded, so the preference has to be looked up at the time of the
    // call.
    configure({{"debug/@play_mode_prefer", "by_keys"}});
    EXPECT_EQ(&marking.play_params_rand(), &offered[1]);  // the first of the mode

    configure({{"debug/@play_mode_prefer", "by_image"}});  // not offered: drawn at random
    platform::srand(5);
    platform::Random expected(5);
    EXPECT_EQ(&marking.play_params_rand(), &offered[static_cast<std::size_t>(expected.next()) % 3]);

    // A preference that names no play mode throws, unlike a valid mode that is not offered.
    configure({{"debug/@play_mode_prefer", "sideways"}});
    EXPECT_THROW((void)marking.play_params_rand(), std::runtime_error);

    // Drops the "sideways" preference first, so that the exception below can only come from the
    // empty list.
    testing::use_default_config();
    const LevelMarking none = load(files.describe(R"(prize="1")", level_results, "empty"));
    try {
        (void)none.play_params_rand();
        ADD_FAILURE() << "chose";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "LevelMarking::m_play_params.empty()");
    }
}

}  // namespace
}  // namespace kovra::game::logic
