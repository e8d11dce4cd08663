/*
 * Fills one object per action kind from the attributes found under a single path of the campaign
 * table. Each load first asks all_exist for the attributes it cannot do without and returns before
 * its first assignment when one is absent, so a failed load leaves the object as it was. After
 * that check the texts are copied without judging their content, and the result is true. The
 * dialog kind goes further, with an optional background and a numbered list of any length.
 */
#include "core/campaign/level_action_data.h"

#include "base/xml/xml_attributes_reader.h"

#include <initializer_list>

namespace kovra::game::core {
namespace {

// Joins each key straight onto the path, so the keys must bring their own "/@": path "a/action2"
// with key "/@id" asks for "a/action2/@id". Only existence is tested here, not the text.
bool all_exist(const corvel::XmlAttributesReader& table, const std::string& path,
               std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (!table.exists(path + key))
            return false;
    return true;
}

}  // namespace

// The base destructor is virtual, so destroying a kind through a LevelActionData pointer also
// releases that kind's strings and vector.
LevelActionData::~LevelActionData() = default;
LevelActionData_Dialog::~LevelActionData_Dialog() = default;
LevelActionData_ScenarioAction::~LevelActionData_ScenarioAction() = default;
LevelActionData_MiniGame::~LevelActionData_MiniGame() = default;
LevelActionData_Game::~LevelActionData_Game() = default;
LevelActionData_Comics::~LevelActionData_Comics() = default;
LevelActionData_animation_a3d::~LevelActionData_animation_a3d() = default;

bool LevelActionData_Dialog::load(const corvel::XmlAttributesReader& table, const std::string& path)
{
    if (!all_exist(table, path, {"/@id"}))
        return false;
    id = table.value(path + "/@id");
    const std::string background_key = path + "/@background_level";
    // Assigned in both cases, so a reused object cannot keep an earlier background, and an absent
    // attribute gives an empty text instead of the bare folder "/dialogs/".
    background_level = table.exists(background_key) ? "/dialogs/" + table.value(background_key) : std::string();
    need_for_open.clear();
    // Counts from 0 and stops at the first gap: with need_for_open_0, _1 and _3 present, two
    // values are stored and _3 is not looked at.
    for (int n = 0;; ++n) {
        const std::string key = path + "/@need_for_open_" + std::to_string(n);
        if (!table.exists(key))
            break;
        need_for_open.push_back(table.get_uint(key, 0));
    }
    return true;
}

bool LevelActionData_ScenarioAction::load(const corvel::XmlAttributesReader& table, const std::string& path)
{
    if (!all_exist(table, path, {"/@id", "/@image"}))
        return false;
    id = table.value(path + "/@id");
    image = table.value(path + "/@image");
    return true;
}

bool LevelActionData_MiniGame::load(const corvel::XmlAttributesReader& table, const std::string& path)
{
    if (!all_exist(table, path, {"/@mini_game_type", "/@id"}))
        return false;
    mini_game_type = table.value(path + "/@mini_game_type");
    id = table.value(path + "/@id");
    return true;
}

bool LevelActionData_Game::load(const corvel::XmlAttributesReader& table, const std::string& path)
{
    if (!all_exist(table, path, {"/@fname"}))
        return false;
    fname = table.value(path + "/@fname");
    return true;
}

bool LevelActionData_Comics::load(const corvel::XmlAttributesReader& table, const std::string& path)
{
    if (!all_exist(table, path, {"/@images_folder", "/@fragments_skin_path"}))
        return false;
    images_folder = table.value(path + "/@images_folder");
    fragments_skin_path = table.value(path + "/@fragments_skin_path");
    return true;
}

bool LevelActionData_animation_a3d::load(const corvel::XmlAttributesReader& table, const std::string& path)
{
    if (!all_exist(table, path, {"/@id"}))
        return false;
    id = table.value(path + "/@id");
    return true;
}

}  // namespace kovra::game::core
