/*
 * Turns an action id into a new parameter object of the matching kind, holding its defaults until
 * read_reaction fills it through read_xml. Each call makes its own object, so two reactions with
 * the same id share nothing.
 */
#include "logic/objects_data/obj_action_data.h"

#include "logic/objects_data/obj_action_data_compound_set_part.h"
#include "logic/objects_data/obj_action_data_cursor_type.h"
#include "logic/objects_data/obj_action_set_state.h"
#include "logic/objects_data/obj_action_tooltip.h"

namespace kovra::game::logic {

std::shared_ptr<ObjActionData> make_obj_action_data(ObjActionId id)
{
    switch (id) {
    case ObjActionId::set_state:
        return std::make_shared<ObjActionSetState>();
    case ObjActionId::set_cursor_type:
        return std::make_shared<ObjActionData_CursorType>();
    case ObjActionId::tooltip:
        return std::make_shared<ObjActionTooltip>();
    case ObjActionId::compound_set_part:
        return std::make_shared<ObjActionDataCompoundSetPart>();
    // Listed instead of a default label, so a compiler can warn about an id without a case; such
    // an id ends at the null return, which read_reaction tests.
    case ObjActionId::invalid:
        break;
    }
    return nullptr;
}

}  // namespace kovra::game::logic
