// Every kind of screen a player meets, in Russian (`--lang ru`), through the program headless from
// a fresh user folder with the build's data and input as window messages at screen positions:
// the loading picture, the new player's box, the story (dialogue, campaign map, scenario, comic,
// cut-scene), the level's loading, the level with its interface and tutorial, the level complete
// box, the trophy room, the options, best results and players boxes, the galleries and a mini-game. Their
// reference pictures are regenerated on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/main/main_run_tests --gtest_filter='RussianScreensRun.*'

#include "gui/testing/reference_image.h"
#include "main/tests/demo_listing.h"
#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include "base/xml/xml_node.h"
#include "base/xml/xml_node_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct RussianRun {
    kovra::game::testing::ProgramRun run;
    // The log's errors, failed expectations, missing files and fonts.
    std::vector<std::string> troubles;
    std::map<std::string, fs::path> shots;
};

// The program in Russian in its game folder (its log is written there; its data folder leads to
// the build's) with those arguments, a picture taken at each named step.
RussianRun run_in_russian(const kovra::game::testing::GameFolder& game, const std::string& arguments,
                          std::uint64_t steps, const std::map<std::string, std::uint64_t>& marks)
{
    RussianRun run;
    std::string shots;
    for (const auto& [name, step] : marks) {
        run.shots[name] = game.path() / (name + ".png");
        shots += " --shot-at " + std::to_string(step) + " '" + run.shots[name].string() + "'";
    }
    run.run = game.run("--headless --lang ru " + arguments + " --frames " + std::to_string(steps) + shots);
    run.troubles = kovra::game::testing::log_troubles(game.log());
    return run;
}

// The recorded campaign (from a fresh user folder through the forest's story and level to the
// trophy room) up to step `until`, then the lines of `more`, closed at step `end`.
fs::path russian_campaign_demo(const fs::path& folder, int until, const std::string& more, int end)
{
    const std::string recorded = kovra::game::testing::file_bytes(std::string(KOVRA_MAIN_SOURCE_DIR) +
                                                                  "/tests/demos/campaign_forest.demo");
    const std::vector<std::uint8_t> bytes =
        kovra::game::testing::demo_from_listing(kovra::game::testing::demo_listing_cut(recorded, until, more, end));
    fs::create_directories(folder);
    const fs::path demo = folder / "campaign.dmo";
    std::ofstream(demo, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return demo;
}

std::map<std::string, int> russian_demo_markers()
{
    return kovra::game::testing::demo_listing_markers(
        kovra::game::testing::file_bytes(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/demos/campaign_forest.demo"));
}

void expect_russian_pictures(const RussianRun& run, const std::map<std::string, std::uint64_t>& marks)
{
    for (const auto& [name, step] : marks) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(run.shots.at(name))) << run.run.output;
        kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference", ("ru_" + name + ".png").c_str(),
                                         kovra::game::testing::png_picture(run.shots.at(name)));
    }
}

std::string joined_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Every text and text attribute of a language file, by its path; a text of blanks only counts
// as empty.
void collect_texts(const kovra::corvel::xml::Node& node, const std::string& path, std::map<std::string, bool>& texts)
{
    const auto blank = [](const std::u16string& text) {
        return text.find_first_not_of(u" \t\r\n\u00A0") == std::u16string::npos;
    };
    const std::string here = path + "/" + node.name();
    if (!node.value().empty() || node.children().empty())
        texts[here] = !blank(node.value());
    for (const auto& attribute : node.attributes())
        texts[here + "/@" + attribute.name()] = !blank(attribute.value());
    for (const auto& child : node.children())
        collect_texts(*child, here, texts);
}

std::map<std::string, bool> texts_of(const std::string& file)
{
    const kovra::corvel::xml::XmlNodeReader reader(file);
    std::map<std::string, bool> texts;
    for (const auto& node : reader.nodes())
        collect_texts(*node, "", texts);
    return texts;
}

// A text the Russian file lacks shows its path, or nothing, where the player reads Russian; a
// text emptied in either file shows nothing.
TEST(RussianScreensRun, EveryEnglishTextHasItsRussian)
{
    const std::map<std::string, bool> english = texts_of(std::string(KOVRA_BUILD_DATA_DIR) + "/en.xml");
    const std::map<std::string, bool> russian = texts_of(std::string(KOVRA_BUILD_DATA_DIR) + "/ru.xml");
    ASSERT_GT(english.size(), 100u);
    for (const auto& [path, written] : english) {
        EXPECT_TRUE(russian.contains(path)) << path;
        EXPECT_TRUE(!russian.contains(path) || russian.at(path) == written)
            << path << (written ? ": empty in Russian" : ": empty in English");
    }
}

TEST(RussianScreensRun, TheStoryTheForestAndTheTrophyRoom)
{
    // The recorded campaign, played in Russian: its clicks fall on the same places.
    // The steps after the level follow the demo's marks, since the level's length is the player's.
    const auto markers = russian_demo_markers();
    ASSERT_TRUE(markers.contains("map after the level") && markers.contains("trophy room"));
    const int trophy_room = markers.at("trophy room") + 45;
    const std::map<std::string, std::uint64_t> marks = {
        {"loading", 100},       {"new_player", 200},     {"dialogue", 660},        {"map", 945},
        {"scenario", 1045},     {"comic", 1295},         {"cut_scene", 1495},      {"level_loading", 1695},
        {"level_tutorial", 1770}, {"level_complete", markers.at("map after the level") - 165},
        {"trophy_room", trophy_room},
    };
    const kovra::game::testing::GameFolder game;
    const fs::path demo = russian_campaign_demo(game.path(), trophy_room, "", trophy_room + 5);
    const RussianRun run = run_in_russian(game, "--play '" + demo.string() + "'", trophy_room + 10, marks);
    ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_NE(run.run.output.find("(shown: logos, loading, main menu, new player, comic, dialogue, scenario, cut-scene, "
                              "level, level complete, level end, map, trophy room)"),
              std::string::npos)
        << run.run.output;
    EXPECT_TRUE(run.troubles.empty()) << joined_lines(run.troubles);
    expect_russian_pictures(run, marks);
}

TEST(RussianScreensRun, TheOptionsAndBestResultsBoxes)
{
    // A new player "Ann", then Options, closed by Escape, then Best results.
    const std::map<std::string, std::uint64_t> marks = {{"options", 400}, {"best_results", 600}};
    const kovra::game::testing::GameFolder game;
    const fs::path script = game.path() / "run.script";
    std::ofstream(script) << "wait 7000\ntype Ann\nkey 13\nwait 3000\nclick 216 306\nwait 3000\nkey 27\nwait 2000\n"
                             "click 216 368\nwait 6000\n";
    const RussianRun run = run_in_russian(game, "--script '" + script.string() + "'", 610, marks);
    ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_NE(run.run.output.find("(shown: logos, loading, main menu, new player, options, best results)"), std::string::npos)
        << run.run.output;
    EXPECT_TRUE(run.troubles.empty()) << joined_lines(run.troubles);
    expect_russian_pictures(run, marks);
}

// The inner columns of each button in the row, with the columns of its text: a button is a run
// of its fill between two strokes of its frame.
struct ButtonInRow {
    int left = 0;   // the first column inside the frame
    int right = 0;  // the last
    int text_left = -1;
    int text_right = -1;
};

std::vector<ButtonInRow> buttons_in_row(Tulo::MemoryImage& picture, int y)
{
    const auto channel = [](std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
    const auto near = [&](std::uint32_t pixel, int r, int g, int b) {
        return std::abs(channel(pixel, 16) - r) + std::abs(channel(pixel, 8) - g) + std::abs(channel(pixel, 0) - b) < 40;
    };
    const std::uint32_t* row = picture.GetBits() + static_cast<std::size_t>(y) * picture.GetWidth();
    std::vector<ButtonInRow> buttons;
    for (int x = 0; x < picture.GetWidth(); ++x) {
        // The demo's button: a light frame (#d8e4ff) round a blue fill (#3f6fb5).
        if (!near(row[x], 0xD8, 0xE4, 0xFF) || x + 1 >= picture.GetWidth() || near(row[x + 1], 0xD8, 0xE4, 0xFF))
            continue;
        if (!near(row[x + 1], 0x3F, 0x6F, 0xB5))
            continue;
        ButtonInRow button{x + 1, x + 1};
        int inside = x + 1;
        while (inside < picture.GetWidth() && !near(row[inside], 0xD8, 0xE4, 0xFF)) {
            // The text: what is darker than the fill.
            if (channel(row[inside], 0) < 0x90) {
                if (button.text_left < 0)
                    button.text_left = inside;
                button.text_right = inside;
            }
            ++inside;
        }
        button.right = inside - 1;
        buttons.push_back(button);
        x = inside;
    }
    return buttons;
}

TEST(RussianScreensRun, ThePlayersBoxGivesItsButtonsRoom)
{
    // A new player "Ann", then "Сменить игрока": the box with the players and its three buttons.
    const std::map<std::string, std::uint64_t> marks = {{"select_player", 400}};
    const kovra::game::testing::GameFolder game;
    const fs::path script = game.path() / "run.script";
    std::ofstream(script) << "wait 7000\ntype Ann\nkey 13\nwait 3000\nclick 850 64\nwait 3000\n";
    const RussianRun run = run_in_russian(game, "--script '" + script.string() + "'", 410, marks);
    ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_NE(run.run.output.find("(shown: logos, loading, main menu, new player, players)"), std::string::npos)
        << run.run.output;
    EXPECT_TRUE(run.troubles.empty()) << joined_lines(run.troubles);
    expect_russian_pictures(run, marks);

    // Through the middle of the buttons' row: each text keeps a margin inside its button.
    const auto picture = kovra::game::testing::png_picture(run.shots.at("select_player"));
    const std::vector<ButtonInRow> buttons = buttons_in_row(*picture, 164 + 360 + 16);
    ASSERT_EQ(buttons.size(), 3u);
    for (const ButtonInRow& button : buttons) {
        SCOPED_TRACE("the button from column " + std::to_string(button.left) + " to " + std::to_string(button.right));
        ASSERT_GE(button.text_left, 0) << "no text";
        EXPECT_GE(button.text_left - button.left, 12);
        EXPECT_GE(button.right - button.text_right, 12);
    }
}

TEST(RussianScreensRun, TheGalleriesAfterTheForest)
{
    // The recorded campaign as far as the main menu after the forest (its Escape on the map comes
    // a little after the map's mark), then the Gallery button and the first chapter's.
    const auto markers = russian_demo_markers();
    ASSERT_TRUE(markers.contains("map after the level"));
    const int menu = markers.at("map after the level") + 75;
    const auto at = [menu](int later) { return "at " + std::to_string(menu + later) + " "; };
    const std::map<std::string, std::uint64_t> marks = {{"gallery_chapters", menu + 45}, {"gallery", menu + 190}};
    const kovra::game::testing::GameFolder game;
    const fs::path demo = russian_campaign_demo(game.path(), menu,
                                                at(10) + "move_to 216 492\n" + at(11) + "button down 1\n" + at(14) +
                                                    "button up 1\n" + at(50) + "move_to 488 316\n" + at(51) +
                                                    "button down 1\n" + at(54) + "button up 1\n" + at(70) +
                                                    "move_to 1000 20\n",
                                                menu + 200);
    const RussianRun run = run_in_russian(game, "--play '" + demo.string() + "'", menu + 205, marks);
    ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_TRUE(run.troubles.empty()) << joined_lines(run.troubles);
    expect_russian_pictures(run, marks);
}

TEST(RussianScreensRun, AMiniGameWithItsTip)
{
    // The associations of words, started on its host from the command line; its tip shows.
    const std::map<std::string, std::uint64_t> marks = {{"mini_game", 400}};
    const kovra::game::testing::GameFolder game;
    const RussianRun run = run_in_russian(game, "--minigame associations:associations_demo", 410, marks);
    ASSERT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_NE(run.run.output.find("mini-game associations:associations_demo)"), std::string::npos) << run.run.output;
    EXPECT_TRUE(run.troubles.empty()) << joined_lines(run.troubles);
    expect_russian_pictures(run, marks);
}

}  // namespace
