// The demo level "river" from the repository's data: played to its end in the play modes of one
// window by clicks that only reach the scene above the interface band, as a player's do; the
// search for differences started; every hidden object's picture lying wholly above that band;
// and the demo levels' object and group titles named in every language.

#include "gui/desktop/game_desktop.h"
#include "gui/testing/xml_element_paths.h"
#include "gui/tools/level_play.h"

#include "base/xml/xml_attributes_reader.h"
#include "framework/testing/png_reading.h"
#include "logic/game/game.h"
#include "logic/level/play_mode.h"
#include "logic/tasks/tasks_list.h"
#include "logic/testing/marking_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace kovra::game::gui {
namespace {

using demo::LevelPlay;
using demo::LevelPlayOptions;

// The top of the in-game interface's band, where the game's skin puts it: presses below it reach
// the interface, not the scene.
int interface_band_top()
{
    const corvel::XmlAttributesReader skin(std::string(KOVRA_GUI_SOURCE_DATA_DIR) + "/skin_en.xml");
    const std::string position = skin.value("game/interface/@position");
    const auto separator = position.find(';');
    return separator == std::string::npos ? -1 : std::stoi(position.substr(separator + 1));
}

std::size_t river_journal_count(const LevelPlay& play, const std::string& line)
{
    return static_cast<std::size_t>(std::count(play.journal().begin(), play.journal().end(), line));
}

TEST(RiverLevel, IsPlayedToItsEndByClicksAboveTheInterface)
{
    const int band_top = interface_band_top();
    ASSERT_GT(band_top, 0);
    // The clicks each mode's task asks for, one a find (a pair takes two).
    const struct {
        const char* name;
        logic::PlayMode mode;
        int finds;
    } modes[] = {
        {"by_title", logic::PlayMode::by_title, 10},
        {"search_pairs", logic::PlayMode::search_pairs, 4},
        {"by_image", logic::PlayMode::by_image, 8},
        {"by_keys", logic::PlayMode::by_keys, 11},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        LevelPlayOptions options = demo::default_level_play_options();
        options.level = "river";
        options.play_mode = m.name;
        LevelPlay play(options);
        ASSERT_TRUE(play.started());
        logic::Game& game = *play.desktop().game();
        EXPECT_EQ(game.play_mode(), m.mode);
        ASSERT_TRUE(play.run_line("wait 200"));
        const logic::MaterialObj* last = nullptr;
        int clicks = 0;
        for (std::size_t n = game.objects().size(); n > 0 && !game.all_tasks_done(); --n) {
            auto wanted = demo::find_wanted_point(play.desktop(), last, 1024, band_top);
            if (!wanted) {
                // The play has no interface: say for it that its entries rest, so the task list
                // shows its next ones.
                game.tasks_list()->invalidate_output_group_0();
                wanted = demo::find_wanted_point(play.desktop(), last, 1024, band_top);
            }
            if (!wanted)
                break;
            last = wanted->obj;
            ASSERT_TRUE(play.run_line("click " + std::to_string(wanted->point.x()) + " " +
                                      std::to_string(wanted->point.y())));
            ++clicks;
        }
        ASSERT_TRUE(play.run_line("wait 200"));
        EXPECT_TRUE(game.all_tasks_done()) << "after " << clicks << " clicks";
        EXPECT_EQ(clicks, m.finds);
        EXPECT_EQ(river_journal_count(play, "level-complete callback"), 1u);
        EXPECT_EQ(river_journal_count(play, "level end"), 1u);
    }
}

// The search for differences plays the riverbank at half size in two windows side by side
// (its own level), which the scripted finder's screen points do not follow: here the mode only has
// to start with its task.
TEST(RiverLevel, TheSearchForDifferencesStartsWithItsTask)
{
    LevelPlayOptions options = demo::default_level_play_options();
    options.level = "river_differences";
    options.play_mode = "search_differences";
    LevelPlay play(options);
    ASSERT_TRUE(play.started());
    logic::Game& game = *play.desktop().game();
    EXPECT_EQ(game.play_mode(), logic::PlayMode::search_differences);
    ASSERT_TRUE(game.tasks_list());
    EXPECT_FALSE(game.all_tasks_done());
}

TEST(RiverLevel, EveryHiddenObjectsPictureLiesAboveTheInterfaceBand)
{
    const int band_top = interface_band_top();
    ASSERT_GT(band_top, 0);
    const std::string levels = std::string(KOVRA_GUI_SOURCE_DATA_DIR) + "/logic/levels/";

    // The picture of each object that a place's own key "at_..." asks for.
    std::ifstream objs(levels + "river_objs.xml");
    ASSERT_TRUE(objs) << levels << "river_objs.xml";
    std::map<std::string, std::string> picture_of_key;
    const std::regex file_name(R"re(file_name="([^"]+)")re");
    const std::regex own_key(R"re(key[0-9]+="(at_[A-Za-z0-9_]+)")re");
    for (std::string line; std::getline(objs, line);) {
        std::smatch file, key;
        if (std::regex_search(line, file, file_name) && std::regex_search(line, key, own_key))
            picture_of_key[key[1]] = file[1];
    }

    int hidden = 0;
    for (const logic::Place& place : logic::testing::places_from_text(levels + "river_marking.txt")) {
        if (place.obj_everpresent())
            continue;  // scenery
        const auto key = std::find_if(place.keys().begin(), place.keys().end(),
                                      [&](const std::string& k) { return picture_of_key.contains(k); });
        ASSERT_NE(key, place.keys().end()) << "place " << place.id() << " asks for no object's own key";
        const std::string picture_path = std::string(KOVRA_GUI_BUILT_DATA_DIR) + "/Gui/Objects/" + picture_of_key[*key];
        const auto picture = Tulo::testing::ReadPng(picture_path);
        ASSERT_GT(picture.height, 0) << picture_path;
        const logic::Position at = place.positions().front();
        SCOPED_TRACE(picture_path);
        EXPECT_LE(at.point().y() + static_cast<float>(picture.height), static_cast<float>(band_top));
        EXPECT_GE(at.point().y(), 0.0f);
        EXPECT_GE(at.point().x(), 0.0f);
        EXPECT_LE(at.point().x() + static_cast<float>(picture.width), 1024.0f);
        ++hidden;
    }
    EXPECT_GE(hidden, 20);
}

// Every title an object of a demo level shows in the task list, and every group title of its
// task by keys, is a text of each language: a missing one shows its key to the player.
TEST(DemoLevelTexts, EveryObjectAndGroupTitleIsNamedInEveryLanguage)
{
    const std::string data = KOVRA_GUI_SOURCE_DATA_DIR;
    const std::regex title(R"re(title_key="([^"]+)")re");
    for (const char* language : {"en", "ru"}) {
        const std::set<std::string> texts = kovra::testing::xml_element_paths(data + "/" + language + ".xml");
        for (const std::string level : {"forest", "river", "cave"}) {
            // The objects' titles, then the level description's group titles.
            const std::pair<std::string, std::string> sources[] = {{level + "_objs.xml", "/menu/objs/"},
                                                                   {level + ".xml", "/menu/groups/"}};
            for (const auto& [file, folder] : sources) {
                std::ifstream in(data + "/logic/levels/" + file);
                ASSERT_TRUE(in) << file;
                int titles = 0;
                for (std::string line; std::getline(in, line);)
                    for (std::sregex_iterator at(line.begin(), line.end(), title), end; at != end; ++at, ++titles)
                        EXPECT_TRUE(texts.contains(folder + (*at)[1].str()))
                            << language << ".xml lacks " << folder << (*at)[1] << " (" << file << ")";
                EXPECT_GT(titles, 0) << file;
            }
        }
    }
}

}  // namespace
}  // namespace kovra::game::gui
