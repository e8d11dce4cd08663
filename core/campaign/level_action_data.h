#pragma once
// The data of one level action, one class per kind, read from the campaign file's attribute
// table under the action's key ("campaign/chapter0/level1/action2"). Read-only once loaded;
// consumers downcast by the descriptor's type.

#include "base/base_fwd.h"

#include <string>
#include <vector>

namespace kovra::game::core {

// The kinds, numbered as the campaign flow dispatches them.
enum LevelActionType : int {
    level_action_dialog = 0,
    level_action_scenario_action = 1,
    level_action_mini_game = 2,
    level_action_game = 3,
    level_action_comics = 4,
    level_action_animation_a3d = 5,
};

struct LevelActionData {
    virtual ~LevelActionData();
    // True when the action's required attributes are present; then they are stored. With one
    // missing nothing is stored.
    virtual bool load(const corvel::XmlAttributesReader& table, const std::string& path) = 0;
};

struct LevelActionData_Dialog : LevelActionData {
    ~LevelActionData_Dialog() override;
    bool load(const corvel::XmlAttributesReader& table, const std::string& path) override;
    std::string id;
    std::string background_level;  // "/dialogs/" + the attribute, or empty
    std::vector<unsigned int> need_for_open;
};

struct LevelActionData_ScenarioAction : LevelActionData {
    ~LevelActionData_ScenarioAction() override;
    bool load(const corvel::XmlAttributesReader& table, const std::string& path) override;
    std::string id;
    std::string image;
};

struct LevelActionData_MiniGame : LevelActionData {
    ~LevelActionData_MiniGame() override;
    bool load(const corvel::XmlAttributesReader& table, const std::string& path) override;
    std::string mini_game_type;
    std::string id;
};

struct LevelActionData_Game : LevelActionData {
    ~LevelActionData_Game() override;
    bool load(const corvel::XmlAttributesReader& table, const std::string& path) override;
    std::string fname;
};

struct LevelActionData_Comics : LevelActionData {
    ~LevelActionData_Comics() override;
    bool load(const corvel::XmlAttributesReader& table, const std::string& path) override;
    std::string images_folder;
    std::string fragments_skin_path;
};

struct LevelActionData_animation_a3d : LevelActionData {
    ~LevelActionData_animation_a3d() override;
    bool load(const corvel::XmlAttributesReader& table, const std::string& path) override;
    std::string id;
};

}  // namespace kovra::game::core
