// The demo level "river" from the repository's data: played to its end in the play modes of one
// window by clicks that only reach the scene above the interface band, as a player's do; the
// search for differences started; every hidden object of the demo levels lying clear of that band
// and of the bonus task's panel; what stands in front of each scene showing whole above the band;
// and the demo levels' object and group titles named in every language.

#include "gui/desktop/game_desktop.h"
#include "gui/testing/xml_element_paths.h"
#include "gui/tools/level_play.h"
#include "gui/view/obj_renderer.h"

#include "base/xml/xml_attributes_reader.h"
#include "framework/testing/png_reading.h"
#include "logic/game/game.h"
#include "logic/level/play_mode.h"
#include "logic/objects/material_obj_queries.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/tasks_list.h"
#include "logic/testing/marking_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>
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
        {"search_pairs", logic::PlayMode::search_pairs, 10},
        {"by_image", logic::PlayMode::by_image, 12},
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

// Where a rectangle of the skin lies: "x;y" at the attribute of an element path.
math::Point2i skin_point(const std::string& file, const std::string& key)
{
    const corvel::XmlAttributesReader skin(std::string(KOVRA_GUI_SOURCE_DATA_DIR) + "/" + file);
    const std::string text = skin.value(key);
    const auto separator = text.find(';');
    if (separator == std::string::npos)
        return {-1, -1};
    return {std::stoi(text.substr(0, separator)), std::stoi(text.substr(separator + 1))};
}

// Where the in-game interface covers the scene: the band along the bottom, which takes the
// presses there, and the bonus task's panel, which slides in over the scene while a bonus task
// runs (in a level that gives one).
struct InterfaceCover {
    int band_top = -1;
    math::Rect2i panel;

    // What of the box [left, right) x [top, bottom) the player cannot see or press: empty when
    // it lies whole on the screen, above the band and, with_panel, clear of the panel.
    [[nodiscard]] std::string trouble(float left, float top, float right, float bottom, bool with_panel) const
    {
        if (left < 0.0f || top < 0.0f || right > 1024.0f)
            return "off the screen";
        if (bottom > static_cast<float>(band_top))
            return "under the interface's band";
        if (with_panel && left < static_cast<float>(panel.right()) && right > static_cast<float>(panel.left()) &&
            top < static_cast<float>(panel.bottom()) && bottom > static_cast<float>(panel.top()))
            return "under the bonus task's panel";
        return {};
    }
};

InterfaceCover interface_cover()
{
    InterfaceCover cover;
    cover.band_top = interface_band_top();
    const math::Point2i panel_at = skin_point("common_skin.xml", "game/interface/BonusTask/@position");
    const auto panel = Tulo::testing::ReadPng(std::string(KOVRA_GUI_BUILT_DATA_DIR) + "/Gui/Images/bonus_task.png");
    if (panel.width > 0)
        cover.panel = math::Rect2i(panel_at.x(), panel_at.y(), panel_at.x() + panel.width, panel_at.y() + panel.height);
    return cover;
}

// A level gives a bonus task through a person's request or its progress's bonus groups.
bool level_gives_bonus_task(const std::string& level)
{
    std::ifstream description(std::string(KOVRA_GUI_SOURCE_DATA_DIR) + "/logic/levels/" + level + ".xml");
    const std::string text((std::istreambuf_iterator<char>(description)), std::istreambuf_iterator<char>());
    return std::regex_search(text, std::regex(R"re(<bonus_task |groups_num="[1-9])re"));
}

// What a press on the object can do or a task list can ask of it, empty for scenery: a list can
// name it (a title, or the list takes it now), it is an item, its light switches, a click sets
// off a reaction, opens it, plays its animation or sets a part in it.
std::string what_a_player_can_do_with(logic::Game& game, logic::MaterialObj& obj)
{
    if (game.tasks_list() && game.tasks_list()->is_takeable(obj))
        return "taken now";
    if (!logic::title_key_of(obj).empty())
        return "named by a list";
    const std::shared_ptr<logic::ObjData> data = obj.obj_data();
    if (data && data->item)
        return "an item";
    if (const auto presentation = logic::presentation_of(obj); presentation && presentation->light_source)
        return "a light switched by a click";
    if (obj.has_reaction(logic::ObjEvent{nullptr, logic::ObjEventType::click}))
        return "a click's reaction";
    if (data && (data->kind == logic::ObjData::dynamic_kind || data->kind == logic::ObjData::animated_kind))
        return "opened or played by a click";
    if (logic::is_compound_part_obj(obj))
        return "a part of a compound";
    return {};
}

// Every object a task of a demo level can name, in every play mode, lies where the player sees
// it: within the screen, above the in-game interface's band (which takes the presses there) and,
// in a level that gives a bonus task, clear of the bonus task's panel, which slides in over the
// scene while the task runs.
// Each hidden object has a place of its own (its key "at_..."); the search for differences shows
// its level's places in both of its windows. Then each level is played in each of its modes, and
// every object in it that a player can press to some end, the everpresent ones too (the forest's
// lamp, the river's note), is held to the same covers where the game draws it.
TEST(DemoLevels, EveryObjectATaskCanNameLiesClearOfTheInterface)
{
    const InterfaceCover cover = interface_cover();
    ASSERT_GT(cover.band_top, 0);
    ASSERT_GT(cover.panel.width(), 0);
    const std::string levels = std::string(KOVRA_GUI_SOURCE_DATA_DIR) + "/logic/levels/";

    const struct {
        const char* level;
        const char* objects;  // the file of its objects' pictures
        int hidden;           // at least so many
        std::vector<const char*> modes;
    } cases[] = {
        {"forest", "forest", 20, {"by_title", "search_pairs", "by_image", "by_keys"}},
        {"river", "river", 20, {"by_title", "search_pairs", "by_image", "by_keys"}},
        {"cave", "cave", 15, {"by_title", "search_pairs", "by_image", "by_keys"}},
        {"forest_differences", "forest", 20, {"search_differences"}},
        {"river_differences", "river", 20, {"search_differences"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const bool with_panel = level_gives_bonus_task(c.level);
        // The picture of each object that a place's own key "at_..." asks for.
        std::ifstream objs(levels + c.objects + "_objs.xml");
        ASSERT_TRUE(objs) << c.objects << "_objs.xml";
        std::map<std::string, std::string> picture_of_key;
        const std::regex file_name(R"re(file_name="([^"]+)")re");
        const std::regex own_key(R"re(key[0-9]+="(at_[A-Za-z0-9_]+)")re");
        for (std::string line; std::getline(objs, line);) {
            std::smatch file, key;
            if (std::regex_search(line, file, file_name) && std::regex_search(line, key, own_key))
                picture_of_key[key[1]] = file[1];
        }
        // The level's windows on the screen.
        std::vector<math::Point2i> windows;
        for (int w = 0;; ++w) {
            const math::Point2i at = skin_point("logic/levels/" + std::string(c.level) + ".xml",
                                                "level/window" + std::to_string(w) + "/@position");
            if (at.x() < 0)
                break;
            windows.push_back(at);
        }
        ASSERT_FALSE(windows.empty());

        int hidden = 0;
        for (const logic::Place& place : logic::testing::places_from_text(levels + c.level + "_marking.txt")) {
            if (place.obj_everpresent())
                continue;  // scenery, or pressed to some end: held below where the game draws it
            const auto key = std::find_if(place.keys().begin(), place.keys().end(),
                                          [&](const std::string& k) { return picture_of_key.contains(k); });
            ASSERT_NE(key, place.keys().end()) << "place " << place.id() << " asks for no object's own key";
            const logic::Position& at = place.positions().front();
            math::Point2f size = at.drawing_params(0).size;
            if (!at.drawing_params(0).size_set) {
                const std::string picture_path =
                    std::string(KOVRA_GUI_BUILT_DATA_DIR) + "/Gui/Objects/" + picture_of_key[*key];
                const auto picture = Tulo::testing::ReadPng(picture_path);
                ASSERT_GT(picture.height, 0) << picture_path;
                size = {static_cast<float>(picture.width), static_cast<float>(picture.height)};
            }
            for (const math::Point2i window : windows) {
                const float left = static_cast<float>(window.x()) + at.point().x();
                const float top = static_cast<float>(window.y()) + at.point().y();
                const float right = left + size.x(), bottom = top + size.y();
                EXPECT_EQ(cover.trouble(left, top, right, bottom, with_panel), "")
                    << *key << " at " << left << ";" << top << " size " << size.x() << "x" << size.y();
            }
            ++hidden;
        }
        EXPECT_GE(hidden, c.hidden);

        for (const char* mode : c.modes) {
            SCOPED_TRACE(mode);
            LevelPlayOptions options = demo::default_level_play_options();
            options.level = c.level;
            options.play_mode = mode;
            LevelPlay play(options);
            ASSERT_TRUE(play.started());
            ASSERT_TRUE(play.run_line("wait 100"));
            logic::Game& game = *play.desktop().game();
            int held = 0;
            for (const auto& any : game.objects()) {
                const auto obj = std::dynamic_pointer_cast<logic::MaterialObj>(any);
                if (!obj)
                    continue;
                const std::string use = what_a_player_can_do_with(game, *obj);
                const auto renderer = std::dynamic_pointer_cast<ObjRenderer>(play.desktop().renderer_obj(*obj));
                if (use.empty() || !renderer || !renderer->shape())
                    continue;
                const math::Rect2f box = renderer->shape()->bounding_box();
                EXPECT_EQ(cover.trouble(box.left(), box.top(), box.right(), box.bottom(), with_panel), "")
                    << obj->name.c_str() << " (" << use << ") at " << box.left() << ";" << box.top() << " to "
                    << box.right() << ";" << box.bottom();
                ++held;
            }
            EXPECT_GT(held, 0);
        }
    }
}

// What stands in front of each level's scene (its front plane's strip: the river's reeds, the
// forest's plank, the cave's rocks) shows whole: it stands on the band's top edge, not behind it,
// where it would be hidden or only its top would peek out.
TEST(DemoLevels, WhatStandsInFrontShowsWholeAboveTheBand)
{
    const int band_top = interface_band_top();
    ASSERT_GT(band_top, 0);
    const struct {
        const char* level;
        const char* obj;
        const char* picture;
    } fronts[] = {
        {"river", "river_front", "river/front.png"},
        {"forest", "hut_front", "forest/front.png"},
        {"cave", "cave_front", "cave/front.png"},
    };
    for (const auto& f : fronts) {
        SCOPED_TRACE(f.level);
        const auto front = Tulo::testing::ReadPng(std::string(KOVRA_GUI_BUILT_DATA_DIR) + "/Gui/Objects/" + f.picture);
        ASSERT_GT(front.height, 0);
        const auto places = logic::testing::places_from_text(std::string(KOVRA_GUI_SOURCE_DATA_DIR) + "/logic/levels/" +
                                                             f.level + "_marking.txt");
        const auto place = std::find_if(places.begin(), places.end(),
                                        [&](const logic::Place& p) { return std::string(p.obj_name().c_str()) == f.obj; });
        ASSERT_NE(place, places.end());
        const logic::Position& at = place->positions().front();
        const float height =
            at.drawing_params(0).size_set ? at.drawing_params(0).size.y() : static_cast<float>(front.height);
        EXPECT_LT(at.point().y(), static_cast<float>(band_top)) << "behind the band";
        EXPECT_LE(at.point().y() + height, static_cast<float>(band_top)) << "cut by the band";
    }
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
