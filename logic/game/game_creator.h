#pragma once
// How the screen that plays a level hands a starting Game what it needs from outside: the
// mission, the callbacks into the screen, the bus its actions go on, the session's object data,
// the player's campaign progress and the level's path. Game::start asks for them in a fixed
// order (see game.h).

#include "base/math/point2.h"
#include "logic/actions/game_action.h"
#include "logic/geometry/obj_drawing_image_params.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::game::logic {

class CampaignProgressData;
class GamePacketSender;
class MaterialObj;
class Mission;
class Obj;
class ObjsDataManager;
class Shape;

// The callbacks a game holds, each supplied by the creator's method of the same name + "_func",
// and the bus it posts on.
struct GameCallbacks {
    using ObjAdded = std::function<void(const std::weak_ptr<Obj>&)>;
    using ObjRenderer = std::function<void(Obj&)>;
    using ObjRemoved = std::function<void(const std::weak_ptr<Obj>&)>;
    using CursorPosition = std::function<math::Point2f()>;
    using ObjShape = std::function<std::shared_ptr<Shape>(const MaterialObj&)>;
    using ImageParams = std::function<ObjDrawingImageParams(const std::string& presentation_name)>;
    using RegisterDynObjData = std::function<std::string(const std::string& level_path, const std::string& element_path)>;
    using RegisterStatePresentation = std::function<std::string(
        const std::string& obj_name, const std::string& level_path, const std::string& presentation_path)>;

    ObjAdded obj_added;                                    // a new object joined the game
    ObjRenderer obj_renderer;                              // held for the play screen only
    ObjRemoved obj_removed;                                // the removal pass dropped an object
    GamePacketSender* action_sink = nullptr;               // the bus every game action is sent on
    CursorPosition cursor_position;                        // pointer in level coordinates
    ObjShape obj_shape;                                    // a material object as drawn
    ImageParams image_params;                              // size and pivot of a presentation's image
    RegisterDynObjData register_dyn_obj_data;              // a level's dynamic-object data
    RegisterStatePresentation register_state_presentation;  // a dynamic object's state presentation
};

class GameCreator {
public:
    virtual ~GameCreator() = default;

    // the level's mission (asked only when the level is not read back from a save).
    virtual std::shared_ptr<Mission> new_mission() = 0;
    virtual GameCallbacks::ObjAdded obj_added_func() = 0;
    virtual GameCallbacks::ObjRenderer obj_renderer_func() = 0;
    virtual GameCallbacks::ObjRemoved obj_removed_func() = 0;
    // The bus the game's actions are sent on (the screen subscribes to what it shows); not
    // owned, outlives the game's start.
    virtual GamePacketSender* action_bus() = 0;
    virtual GameCallbacks::CursorPosition cursor_position_func() = 0;
    virtual GameCallbacks::ObjShape obj_shape_func() = 0;
    virtual GameCallbacks::ImageParams image_params_func() = 0;
    virtual GameCallbacks::RegisterDynObjData register_dyn_obj_data_func() = 0;
    virtual GameCallbacks::RegisterStatePresentation register_state_presentation_func() = 0;
    // The session's object and presentation data.
    virtual std::shared_ptr<ObjsDataManager> objs_data_manager() = 0;
    // the current player's campaign progress; not owned, may be null.
    virtual CampaignProgressData* campaign_data() = 0;
    // the path of the level to load.
    virtual std::string level_path() = 0;
};

}  // namespace kovra::game::logic
