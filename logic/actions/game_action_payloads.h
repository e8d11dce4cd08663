#pragma once
// The payload classes of the game actions. Each constructor takes the fields its sender fills
// ("in") in field order and gives every field that listeners answer ("out") its start value.
// Plain pointers name objects that live at least as long as the synchronous send.

#include "logic/actions/game_action.h"
#include "logic/geometry/position.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace kovra::game::logic {

class CompoundObj;
class DynamicObj;
class GamePacketSender;
class MaterialObj;
class TooltipInterface;

// One value that listeners read and may change (`interface_value_1`, `interface_value_2`, `obj_pointer`, `interface_flag`).
template <class T>
class GameActionData_Value : public GameActionData {
public:
    explicit GameActionData_Value(T value) : value(std::move(value)) {}
    T value;
};

// 3: an animated object starts the animation of one of its data entries, at the object's position.
class GameActionAnimation : public GameActionData {
public:
    GameActionAnimation(std::string file_name, Position position, float animation_time)
        : file_name(std::move(file_name)), position(std::move(position)), animation_time(animation_time)
    {
    }
    std::string file_name;     // the entry's "/animation/@file_name"
    Position position;
    float animation_time = 0;  // the entry's "/@animation_time"
};

// 4: a light source was switched by a click.
class GameActionLightSourceChange : public GameActionData {
public:
    explicit GameActionLightSourceChange(std::weak_ptr<MaterialObj> obj) : obj(std::move(obj)) {}
    std::weak_ptr<MaterialObj> obj;
};

// 7: a dynamic object starts its mini-game; on_complete gets the outcome, true unlocks it.
class GameActionRunMiniGame : public GameActionData {
public:
    GameActionRunMiniGame(std::string mini_game_type, std::string mini_game_id, std::function<void(bool)> on_complete)
        : mini_game_type(std::move(mini_game_type)), mini_game_id(std::move(mini_game_id)),
          on_complete(std::move(on_complete))
    {
    }
    std::string mini_game_type;
    std::string mini_game_id;
    std::function<void(bool)> on_complete;
    bool finished = false;
};

// 8: an object is about to be taken; a listener forbids it by clearing allowed.
class GameActionBeforeTakeObj : public GameActionData {
public:
    GameActionBeforeTakeObj(std::shared_ptr<MaterialObj> obj, std::int32_t element)
        : obj(std::move(obj)), element(element)
    {
    }
    std::shared_ptr<MaterialObj> obj;
    std::int32_t element = -1;  // the task-list element the object would cross off; -1 none
    bool allowed = true;
};

// 9: an object is taken; item: it goes into the inventory.
class GameActionTakeObj : public GameActionData {
public:
    GameActionTakeObj(MaterialObj* obj, bool item) : obj(obj), item(item) {}
    MaterialObj* obj = nullptr;
    bool item = false;
};

// 10: the score prize of a taken object; a listener that shows it itself clears show.
class GameActionData_TakeObjScorePrize : public GameActionData {
public:
    explicit GameActionData_TakeObjScorePrize(std::int32_t score) : score(score) {}
    bool show = true;
    std::int32_t score = 0;
};

// 11: a dynamic object is unlocked; while finished stays false after the send, the object
// counts its unlocking as running until on_unlocked is called.
class GameActionDynObjUnlock : public GameActionData {
public:
    GameActionDynObjUnlock(DynamicObj* obj, std::function<void()> on_unlocked)
        : obj(obj), on_unlocked(std::move(on_unlocked))
    {
    }
    DynamicObj* obj = nullptr;
    std::function<void()> on_unlocked;
    bool finished = false;
};

// 12: a dynamic object's separate-window event; 14: a dynamic object became enabled.
class GameActionData_DynObj : public GameActionData {
public:
    explicit GameActionData_DynObj(std::weak_ptr<DynamicObj> obj) : obj(std::move(obj)) {}
    std::weak_ptr<DynamicObj> obj;
};

// 15: the parts of a compound object changed.
class GameActionCompoundObjChanged : public GameActionData {
public:
    explicit GameActionCompoundObjChanged(CompoundObj* obj) : obj(obj) {}
    CompoundObj* obj = nullptr;
};

// 25: a click found nothing; listeners decide whether it counts and how a foul resets.
class GameActionData_BadClick : public GameActionData {
public:
    bool count_error = true;
    bool reset_after_foul = true;
};

// 26: a press on the playing field; it reaches the game only while proceed stays true.
class GameActionData_OnClick : public GameActionData {
public:
    bool proceed = true;
};

// 29: may the completed mission be handled now; 33: the player's take confirmation.
class GameActionData_Bool : public GameActionData {
public:
    explicit GameActionData_Bool(bool value) : value(value) {}
    bool value = false;
};

// 30: the bonus task was completed.
class GameActionData_BonusTaskComplete : public GameActionData {
public:
    explicit GameActionData_BonusTaskComplete(std::int32_t score_prize) : score_prize(score_prize) {}
    std::int32_t score_prize = 0;
};

// 34: a level object asks for the registry; the play screen fills it in.
class GameActionData_GamePacketSender : public GameActionData {
public:
    GamePacketSender* game_packet_sender = nullptr;
};

// 35: an element left an output group of the task list (0 the tasks shown, 1 the bonus group).
class GameActionData_EraseFromTask : public GameActionData {
public:
    GameActionData_EraseFromTask(std::uint32_t group, std::uint32_t element) : group(group), element(element) {}
    std::uint32_t group = 0;
    std::uint32_t element = 0;
};

// 36: the bonus for good clicks is due; its listener fills in the prize.
class GameActionData_BonusGoodClicks : public GameActionData {
public:
    std::int32_t prize = 0;
};

// 37: the bonus for play without hints is due; its listener fills in the prize.
class GameActionData_BonusWithoutTips : public GameActionData {
public:
    std::int32_t prize = 0;
};

// 58: an object asks for a tooltip; the play screen shows it and fills tooltip_intertface.
class GameActionCreateTooltip : public GameActionData {
public:
    GameActionCreateTooltip(std::string skin_path, std::string text_key, std::int32_t x, std::int32_t y,
                            std::weak_ptr<std::function<void()>> on_closed)
        : skin_path(std::move(skin_path)), text_key(std::move(text_key)), x(x), y(y), on_closed(std::move(on_closed))
    {
    }
    std::string skin_path;
    std::string text_key;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::weak_ptr<TooltipInterface> tooltip_intertface;
    std::weak_ptr<std::function<void()>> on_closed;  // the requester's record; called when the tooltip closes
};

// 62: an object became a part of a compound object.
class GameActionData_SetCompoundPart : public GameActionData {
public:
    GameActionData_SetCompoundPart(std::weak_ptr<CompoundObj> compound_obj, std::weak_ptr<MaterialObj> obj,
                                   std::uint32_t part_index, bool need_appear_compound_part_and_disappear_obj)
        : compound_obj(std::move(compound_obj)), obj(std::move(obj)), part_index(part_index),
          need_appear_compound_part_and_disappear_obj(need_appear_compound_part_and_disappear_obj)
    {
    }
    std::weak_ptr<CompoundObj> compound_obj;
    std::weak_ptr<MaterialObj> obj;
    std::uint32_t part_index = 0;
    bool need_appear_compound_part_and_disappear_obj = false;
};

// 64: a person starts a dialogue; on_closed runs when it closes.
class GameActionData_StartDialog : public GameActionData {
public:
    GameActionData_StartDialog(std::string dialog_id, std::function<void()> on_closed)
        : dialog_id(std::move(dialog_id)), on_closed(std::move(on_closed))
    {
    }
    std::string dialog_id;
    std::function<void()> on_closed;
};

}  // namespace kovra::game::logic
