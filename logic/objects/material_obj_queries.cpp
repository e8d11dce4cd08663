/*
 * Answers questions about material objects by joining three sources: the object's own state, the
 * level's data manager and the level's object list. presentation_of is the common step that the
 * title and completeness checks build on. Nothing here changes an object, and absent data gives a
 * fallback answer, in some cases with a report.
 */
#include "logic/objects/material_obj_queries.h"

#include "base/log/report.h"
#include "logic/objects/compound_obj.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj_context.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"

#include <algorithm>

namespace kovra::game::logic {

std::shared_ptr<PresentationData> presentation_of(MaterialObj& obj)
{
    // Callers get an empty pointer for a detached object, so they must test the result before use.
    if (!obj.game() || !obj.game()->objs_data_manager())
        return {};
    return obj.game()->objs_data_manager()->presentation_data(obj.presentation_curr_name());
}

BasicStrDup<char> title_key_of(MaterialObj& obj)
{
    const auto presentation = presentation_of(obj);
    return presentation ? presentation->title_key : BasicStrDup<char>();
}

bool is_dynamic_obj(const MaterialObj& obj)
{
    const auto data = obj.obj_data();
    return data && data->kind == ObjData::dynamic_kind;
}

void for_each_material_obj(const std::vector<std::shared_ptr<Obj>>& objs,
                           const std::function<void(const std::shared_ptr<MaterialObj>&)>& function)
{
    for (const auto& obj : objs) {
        if (auto material = std::dynamic_pointer_cast<MaterialObj>(obj))
            function(material);
    }
}

// Without a game or a presentation the object is reported but counts as complete, whereas a bit
// list whose size differs from the part list counts as incomplete.
bool obj_is_complete(MaterialObj& obj)
{
    if (!obj.game() || !obj.game()->objs_data_manager()) {
        (void)report_expectation("obj.game()");
        return true;
    }
    const auto presentation_data = presentation_of(obj);
    if (!presentation_data) {
        (void)report_expectation("obj.game()->objs_data_manager().presentation_exists(obj.presentation_curr_name())");
        return true;
    }
    if (presentation_data->out_type != out_compound)
        return true;
    const std::vector<bool>& parts = obj.presentation_curr_stats().compound_parts_stats;
    if (parts.size() != presentation_data->compound_out_data.parts.size()) {
        (void)report_expectation(
            "obj.presentation_curr_stats().compound_parts_stats.size() == presentation_data->compound_out_data.parts.size()");
        return false;
    }
    // A compound presentation with no parts passes, as all_of is true for an empty list.
    return std::all_of(parts.begin(), parts.end(), [](bool set) { return set; });
}

// Looks first at the click reactions of the current state, which needs no game, and only then, for
// items, searches the level's compound objects.
bool is_compound_part_obj(MaterialObj& obj)
{
    for (const ObjReaction& reaction : obj.state_reactions()) {
        if (reaction.event_type == ObjEventType::click && reaction.action_type == ObjActionId::compound_set_part)
            return true;
    }
    const auto data = obj.obj_data();
    if (!data || !data->item)
        return false;
    if (!obj.game()) {
        (void)report_expectation("obj.game()");
        return false;
    }
    for (const auto& level_obj : obj.game()->objects()) {
        const auto* compound = dynamic_cast<const CompoundObj*>(level_obj.get());
        // Only the front step counts: an item that a later step needs is not yet a part.
        if (compound && !compound->steps().empty() && compound->steps().front().item_obj_name == obj.name)
            return true;
    }
    return false;
}

}  // namespace kovra::game::logic
