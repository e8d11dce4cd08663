#pragma once
// What the level's objects ask of the game they belong to: post an action, find, add and remove
// objects, take an object, the player's items, the level's windows and planes, the dynamic
// object's window, the task list's word on dynamic objects and the play screen's answers. The
// task lists and the generators ask no more than this. The rooms above extend it; the game
// implements the widest face.

#include "base/math/point2.h"
#include "core/campaign/campaign_progress_data.h"
#include "logic/actions/game_action.h"
#include "logic/geometry/level_windows.h"
#include "logic/geometry/planes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {

class DynamicObj;
class HitMap;
class MaterialObj;
class Obj;
class ObjsDataManager;
class Shape;

class ObjContext {
public:
    using Objs = std::vector<std::shared_ptr<Obj>>;

    virtual ~ObjContext() = default;

    // Sends the action on the session's bus.
    virtual void post_action(GameAction action) = 0;

    // The level's objects: appended (then attached), marked for the next removal pass, found.
    virtual void add_obj(const std::shared_ptr<Obj>& obj) = 0;
    virtual void remove_obj(const Obj* obj) = 0;
    [[nodiscard]] virtual std::shared_ptr<Obj> obj_shared_ptr(const Obj* obj) const = 0;
    [[nodiscard]] virtual const Objs& objects() const = 0;
    [[nodiscard]] virtual std::shared_ptr<MaterialObj> material_obj(BasicStrDup<char> name) const = 0;
    [[nodiscard]] virtual const std::shared_ptr<ObjsDataManager>& objs_data_manager() const = 0;

    // Taking: take asks the listeners first, take_obj does not.
    virtual void take(MaterialObj& obj) = 0;
    virtual void take_obj(MaterialObj& obj) = 0;
    [[nodiscard]] virtual bool is_obj_accessible(const MaterialObj& obj) const = 0;

    // The dynamic object shown in a separate window.
    virtual void open_dyn_obj_window(const std::weak_ptr<DynamicObj>& obj) = 0;
    virtual void dyn_obj_window_closed(const DynamicObj* obj) = 0;
    [[nodiscard]] virtual std::weak_ptr<DynamicObj> dyn_obj_in_separate_window() const = 0;
    // The level's task list hears that the dynamic object changed its state (nothing without
    // a list).
    virtual void dyn_obj_changed_state(const std::string& dyn_obj_id) = 0;
    // The id of the dynamic object the task list's necessary action waits for; empty when the
    // level has no list or the list no necessary action.
    [[nodiscard]] virtual std::string necessary_action_dyn_obj_id() const = 0;

    // The player's items and campaign state.
    virtual bool use_item(PooledName name) = 0;
    virtual void add_item(PooledName name) = 0;
    virtual bool use_item_with_key(const std::string& key) = 0;
    [[nodiscard]] virtual bool has_item_with_key(const std::string& key) const = 0;
    [[nodiscard]] virtual CampaignProgressData* campaign_data() const = 0;

    // The level.
    [[nodiscard]] virtual LevelWindows& windows() = 0;
    [[nodiscard]] virtual const LevelWindows& windows() const = 0;
    [[nodiscard]] virtual Planes& planes() = 0;
    [[nodiscard]] virtual const Planes& planes() const = 0;
    [[nodiscard]] virtual HitMap& hash_rangers_map() = 0;
    [[nodiscard]] virtual const HitMap& hash_rangers_map() const = 0;
    [[nodiscard]] virtual std::int32_t editor_mode() const = 0;
    [[nodiscard]] virtual float play_time() const = 0;

    // The play screen's answers and the cursor objects ask for this frame.
    [[nodiscard]] virtual math::Point2f cursor_position() const = 0;
    [[nodiscard]] virtual std::shared_ptr<Shape> obj_shape(const MaterialObj& obj) const = 0;
    virtual void set_cursor_kind(std::int32_t kind) = 0;
    [[nodiscard]] virtual std::int32_t cursor_kind() const = 0;

protected:
    ObjContext() = default;
    ObjContext(const ObjContext&) = default;
    ObjContext& operator=(const ObjContext&) = default;
};

// The player's items hold the name.
[[nodiscard]] bool player_has_item(const ObjContext& game, PooledName name);

// Asks the game's bus for its registry and gives it to the client; a registry nobody filled in
// is reported as "data->game_packet_sender" and the client stays without one.
class GamePacketClient;
void connect_to_registry(ObjContext& game, GamePacketClient& client);

}  // namespace kovra::game::logic
