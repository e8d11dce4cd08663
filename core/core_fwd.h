#pragma once
// The classes of the game data core that headers of this layer and the layers above point to
// without their definitions: one list, included where a header only names them.

namespace kovra::game::core {
class CampaignBase;
class CampaignPlayer;
class CampaignProgressBase;
struct LevelActionData_Comics;
struct LevelActionData_Dialog;
struct LevelActionData_Game;
struct LevelActionData_MiniGame;
struct LevelActionData_ScenarioAction;
struct LevelActionData_animation_a3d;
struct LevelActionDescriptor;
class Profile;
class Profiles;
class Session;
class SkinAttributes;
class StatsFile;
struct Trophy;
}  // namespace kovra::game::core
