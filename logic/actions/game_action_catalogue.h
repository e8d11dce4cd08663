#pragma once
// The catalogue's payload bindings: for every game action that carries data, the one payload
// class it carries (the ids themselves are in core/actions/game_action_id.h). An id not listed here
// carries no payload. The screens' own payload classes (`fairy`; the trophies,
// `trophy_appears` and `trophy_shown`) are bound where those classes are defined.

#include "logic/actions/game_action.h"
#include "logic/actions/game_action_payloads.h"

#include <memory>

namespace kovra::game::logic {

template <GameActionId Id>
struct ActionPayload {
    using type = void;
};

#define KOVRA_ACTION_PAYLOAD(id, payload)        \
    template <>                                  \
    struct ActionPayload<GameActionId::id> {     \
        using type = payload;                    \
    }

KOVRA_ACTION_PAYLOAD(animation, GameActionAnimation);
KOVRA_ACTION_PAYLOAD(light_source_change, GameActionLightSourceChange);
KOVRA_ACTION_PAYLOAD(level_objs_created, GameActionData);
KOVRA_ACTION_PAYLOAD(run_mini_game, GameActionRunMiniGame);
KOVRA_ACTION_PAYLOAD(before_take_obj, GameActionBeforeTakeObj);
KOVRA_ACTION_PAYLOAD(take_obj, GameActionTakeObj);
KOVRA_ACTION_PAYLOAD(take_obj_score_prize, GameActionData_TakeObjScorePrize);
KOVRA_ACTION_PAYLOAD(dyn_obj_unlock, GameActionDynObjUnlock);
KOVRA_ACTION_PAYLOAD(dyn_obj_new_state, GameActionData_DynObj);
KOVRA_ACTION_PAYLOAD(dyn_obj_enabled, GameActionData_DynObj);
KOVRA_ACTION_PAYLOAD(compound_obj_changed, GameActionCompoundObjChanged);
KOVRA_ACTION_PAYLOAD(bad_click, GameActionData_BadClick);
KOVRA_ACTION_PAYLOAD(on_click, GameActionData_OnClick);
KOVRA_ACTION_PAYLOAD(may_complete_mission, GameActionData_Bool);
KOVRA_ACTION_PAYLOAD(bonus_task_complete, GameActionData_BonusTaskComplete);
KOVRA_ACTION_PAYLOAD(take_obj_confirmed, GameActionData_Bool);
KOVRA_ACTION_PAYLOAD(game_packet_sender_request, GameActionData_GamePacketSender);
KOVRA_ACTION_PAYLOAD(erase_from_task, GameActionData_EraseFromTask);
KOVRA_ACTION_PAYLOAD(bonus_good_clicks_due, GameActionData_BonusGoodClicks);
KOVRA_ACTION_PAYLOAD(bonus_without_tips_due, GameActionData_BonusWithoutTips);
KOVRA_ACTION_PAYLOAD(interface_value_1, GameActionData_Value<int>);
KOVRA_ACTION_PAYLOAD(interface_value_2, GameActionData_Value<int>);
KOVRA_ACTION_PAYLOAD(obj_pointer, GameActionData_Value<std::weak_ptr<MaterialObj>>);
KOVRA_ACTION_PAYLOAD(create_tooltip, GameActionCreateTooltip);
KOVRA_ACTION_PAYLOAD(interface_flag, GameActionData_Value<bool>);
KOVRA_ACTION_PAYLOAD(set_compound_part, GameActionData_SetCompoundPart);
KOVRA_ACTION_PAYLOAD(start_dialog, GameActionData_StartDialog);

#undef KOVRA_ACTION_PAYLOAD

template <GameActionId Id>
using ActionPayload_t = typename ActionPayload<Id>::type;

}  // namespace kovra::game::logic
