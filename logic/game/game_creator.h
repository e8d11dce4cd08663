#pragma once
// How the screen that plays a level hands a starting Game what it needs from outside: the
// mission, the callbacks into the screen, the session's object data, the player's campaign
// progress and the level's path. Game::start asks for them in a fixed order (see game.h).

#include "base/math/point2.h"
#include "logic/actions/game_action.h"
#include "logic/objects_data/obj_drawing_image_params.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::game::logic {

class CampaignProgressData;
class MaterialObj;
class Mission;
class Obj;
class ObjsDataManager;
class Shape;

// The callbacks a game holds, in the order the creator's slots 2 to 10 supply them.
struct GameCallbacks {
    using ObjAdded = std::function<void(const std::weak_ptr<Obj>&)>;
    using ObjRenderer = std::function<void(Obj&)>;
    using ObjRemoved = std::function<void(const std::weak_ptr<Obj>&)>;
    using ActionSink = std::function<void(const std::shared_ptr<GameAction>&)>;
    using CursorPosition = std::function<math::Point2f()>;
    using ObjShape = std::function<std::shared_ptr<Shape>(const MaterialObj&)>;
    using ImageParams = std::function<ObjDrawingImageParams(const std::string& presentation_name)>;
    using RegisterDynObjData = std::function<std::string(const std::string& level_path, const std::string& element_path)>;
    using RegisterStatePresentation = std::function<std::string(
        const std::string& obj_name, const std::string& level_path, const std::string& presentation_path)>;

    ObjAdded obj_added;                                    // 2: a new object joined the game
    ObjRenderer obj_renderer;                              // 3: held for the play screen only
    ObjRemoved obj_removed;                                // 4: the removal pass dropped an object
    ActionSink action_sink;                                // 5: every game action goes through it
    CursorPosition cursor_position;                        // 6: pointer in level coordinates
    ObjShape obj_shape;                                    // 7: a material object as drawn
    ImageParams image_params;                              // 8: size and pivot of a presentation's image
    RegisterDynObjData register_dyn_obj_data;              // 9: a level's dynamic-object data
    RegisterStatePresentation register_state_presentation;  // 10: a dynamic object's state presentation
};

class GameCreator {
public:
    virtual ~GameCreator() = default;

    // 1: the level's mission (asked only when the level is not read back from a save).
    virtual std::shared_ptr<Mission> new_mission() = 0;
    virtual GameCallbacks::ObjAdded obj_added_func() = 0;                                     // 2
    virtual GameCallbacks::ObjRenderer obj_renderer_func() = 0;                               // 3
    virtual GameCallbacks::ObjRemoved obj_removed_func() = 0;                                 // 4
    virtual GameCallbacks::ActionSink action_sink_func() = 0;                                 // 5
    virtual GameCallbacks::CursorPosition cursor_position_func() = 0;                         // 6
    virtual GameCallbacks::ObjShape obj_shape_func() = 0;                                     // 7
    virtual GameCallbacks::ImageParams image_params_func() = 0;                               // 8
    virtual GameCallbacks::RegisterDynObjData register_dyn_obj_data_func() = 0;               // 9
    virtual GameCallbacks::RegisterStatePresentation register_state_presentation_func() = 0;  // 10
    // 11: the session's object and presentation data.
    virtual std::shared_ptr<ObjsDataManager> objs_data_manager() = 0;
    // 12: the current player's campaign progress; not owned, may be null.
    virtual CampaignProgressData* campaign_data() = 0;
    // 13: the path of the level to load.
    virtual std::string level_path() = 0;
};

}  // namespace kovra::game::logic
