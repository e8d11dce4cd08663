// What a material object does in play: the light switch, reactions and their actions, and the
// parts installed into a compound presentation.

#include "logic/objects/material_obj.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/geometry/shape.h"
#include "logic/objects/compound_obj.h"
#include "logic/objects/material_obj_impl.h"
#include "logic/objects/material_obj_queries.h"
#include "logic/objects/obj_context.h"
#include "logic/objects_data/obj_action_data_compound_set_part.h"
#include "logic/objects_data/obj_action_data_cursor_type.h"
#include "logic/objects_data/obj_action_set_state.h"
#include "logic/objects_data/obj_action_tooltip.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"

#include <algorithm>

namespace kovra::game::logic {

namespace {
constexpr const char* tooltip_skin_path = "menu/game/objs/tooltip";
}  // namespace

// The light is settled before the reactions run, so a reaction already sees the new lit value. The
// result covers the base class and the light only: a click that merely ran reactions still returns
// what Obj::on_click gave.
bool MaterialObj::on_click()
{
    bool result = Obj::on_click();
    const std::shared_ptr<PresentationData> presentation = presentation_of(*this);
    if (presentation && presentation->light_source) {
        const presentation_data::LightSource& light = *presentation->light_source;
        const bool was_lit = lit;
        // Without a key the light turns on at once and no item is asked for; with one, a failed
        // use_item_with_key leaves it off.
        if (!lit)
            lit = light.turn_on_obj_key.empty() || game()->use_item_with_key(light.turn_on_obj_key);
        else if (light.turn_off_available)
            lit = false;
        // A refused key or a light that cannot be turned off leaves lit as it was, so no action is
        // posted for it.
        if (lit != was_lit) {
            auto self = std::dynamic_pointer_cast<MaterialObj>(game()->obj_shared_ptr(this));
            game()->post_action(
                GameAction::with<GameActionId::light_source_change>(std::make_shared<GameActionLightSourceChange>(self)));
            result = true;
        }
    }
    run_reactions({nullptr, ObjEventType::click});
    return result;
}

// Runs each matching reaction in list order. A set_state among them does not cut the run short:
// the rest still come from the state the event found.
void MaterialObj::run_reactions(const ObjEvent& event)
{
    for (const ObjReaction& reaction : state_reactions()) {  // a copy: actions may change the state
        if (reaction_matches(reaction, event))
            run_action(reaction.action_type, reaction.action_data);
    }
}

bool MaterialObj::has_reaction(const ObjEvent& event) const
{
    // Held in a local because begin and end must come from the same vector, and state_reactions
    // returns a new one per call.
    const std::vector<ObjReaction> reactions = state_reactions();
    return std::any_of(reactions.begin(), reactions.end(),
                       [&](const ObjReaction& reaction) { return reaction_matches(reaction, event); });
}

// The id picks the class the data is cast to. For set_state and compound_set_part data of another
// class is reported; for the cursor and the tooltip it is silently ignored.
void MaterialObj::run_action(ObjActionId id, const std::shared_ptr<ObjActionData>& data)
{
    switch (id) {
    case ObjActionId::set_state: {
        const auto* action = dynamic_cast<const ObjActionSetState*>(data.get());
        if (!action) {
            report_expectation("data");
            return;
        }
        std::shared_ptr<MaterialObj> target;
        // An empty obj_name means the object acts on itself; otherwise target keeps the named
        // object alive until the case ends.
        MaterialObj* obj_dst = this;
        if (!action->obj_name.empty()) {
            target = game()->material_obj(action->obj_name);
            obj_dst = target.get();
        }
        if (!KOVRA_EXPECT(obj_dst))
            return;
        // The item is asked for only once the target is known, so a missing target costs the
        // player nothing. If use_item fails, the state stays.
        if (action->item_required_obj_name.empty() || game()->use_item(action->item_required_obj_name))
            obj_dst->set_state_index(action->state_index);
        return;
    }
    case ObjActionId::set_cursor_type:
        if (const auto* action = dynamic_cast<const ObjActionData_CursorType*>(data.get()))
            game()->set_cursor_kind(static_cast<std::int32_t>(action->cursor_type));
        return;
    case ObjActionId::tooltip:
        if (const auto* action = dynamic_cast<const ObjActionTooltip*>(data.get()))
            m_impl->show_tooltip(*action);
        return;
    case ObjActionId::compound_set_part: {
        const auto* action = dynamic_cast<const ObjActionDataCompoundSetPart*>(data.get());
        if (!action) {
            report_expectation("data");
            return;
        }
        const std::shared_ptr<MaterialObj> obj_dst = game()->material_obj(action->compound_obj_name);
        if (!KOVRA_EXPECT(obj_dst))
            return;
        // A part already installed or out of turn ends the action here, and this object stays in
        // the level.
        if (!obj_dst->can_set_compound_part(action->part_index))
            return;
        obj_dst->set_compound_part(action->part_index);
        // The shared pointer is fetched before remove_obj, while the game still lists the object,
        // and the posted action carries it.
        auto self = std::dynamic_pointer_cast<MaterialObj>(game()->obj_shared_ptr(this));
        game()->post_action(GameAction::with<GameActionId::set_compound_part>(std::make_shared<GameActionData_SetCompoundPart>(std::dynamic_pointer_cast<CompoundObj>(obj_dst), self,
                                                             action->part_index,
                                                             action->need_appear_compound_part_and_disappear_obj)));
        game()->remove_obj(this);
        return;
    }
    case ObjActionId::invalid:
        break;
    }
    if (id == ObjActionId::invalid || static_cast<std::int32_t>(id) == 4)
        report_expectation("invalid action id");
}

// Tells whether the part may be installed now. With installed {true, false, false} and
// install_parts_in_order, only part 1 passes; without the order, part 2 passes as well. An
// installed part is refused without a report.
bool MaterialObj::can_set_compound_part(std::uint32_t part_index)
{
    const std::shared_ptr<PresentationData> presentation_data = presentation_of(*this);
    // The index is checked against both lists, since the parts come from the presentation data and
    // the bits from the object's own statistics; the lookup below relies on the second check.
    if (!(presentation_data && presentation_data->out_type == out_compound
          && part_index < presentation_data->compound_out_data.parts.size()
          && part_index < presentation_curr_stats().compound_parts_stats.size())) {
        report_expectation("presentation_data && presentation_data->out_type == presentation_data::out_compound && "
                           "part_index < presentation_data->compound_out_data.parts.size() && part_index < "
                           "presentation_curr_stats().compound_parts_stats.size()");
        return false;
    }
    const std::vector<bool>& installed = presentation_curr_stats().compound_parts_stats;
    if (installed[part_index])
        return false;
    if (!presentation_data->compound_out_data.install_parts_in_order)
        return true;
    // The bit of part_index is known to be false here, so the search always finds an element, at
    // part_index or before it.
    const auto first_missing = std::find(installed.begin(), installed.end(), false);
    return static_cast<std::size_t>(first_missing - installed.begin()) == part_index;
}

// Marks the part in the current state's statistics without looking at the install order;
// run_action asks can_set_compound_part first.
void MaterialObj::set_compound_part(std::uint32_t part_index)
{
    StateStats& stats = presentation_curr_stats();
    if (KOVRA_EXPECT(part_index < stats.compound_parts_stats.size()))
        stats.compound_parts_stats[part_index] = true;
}

void MaterialObj::on_animation_played(GameAction& action)
{
    const auto data = action.data<GameActionId::obj_pointer>();
    if (!data) {
        report_expectation("game_action.data<GameActionData_Value<boost::weak_ptr<logic::MaterialObj> > >()");
        return;
    }
    // The action may be about another object. An expired pointer locks to null, which never equals
    // this, so it is ignored too.
    if (data->value.lock().get() == this)
        run_reactions({nullptr, ObjEventType::animation_has_played});
}

void MaterialObj::on_obj_taken(GameAction& action)
{
    const auto data = action.data<GameActionId::take_obj>();
    if (!data) {
        report_expectation("game_action.data<GameActionTakeObj>()");
        return;
    }
    // Compared by address, so taking another object runs nothing here.
    if (data->obj == this)
        run_reactions({nullptr, ObjEventType::take});
}

// Checks the limits, counts the showing, then posts create_tooltip and keeps the interface that
// comes back in the action data. on_tooltip_closed ends the cycle by clearing tooltip_exists,
// without which the same action would not show again.
void MaterialObj::Impl::show_tooltip(const ObjActionTooltip& action)
{
    ObjContext* game = m_obj->game();
    // The first use of an action creates a zeroed record. Records are keyed by the action's
    // address, so the same action object must come back for its count to go on.
    TooltipStats& data = tooltip_stats[&action];
    if (data.tooltip_exists || data.times_num >= static_cast<std::uint32_t>(action.times_num))
        return;
    // The wait applies only after a first showing, as close_time means nothing before it. Closed
    // at 10 with a dtime of 5, the tooltip is refused at 14 and shown at 15.
    if (data.times_num > 0 && game->play_time() - data.close_time < action.dtime)
        return;
    ++data.times_num;
    data.tooltip_exists = true;

    std::int32_t x = action.position.x, y = action.position.y;
    // Centres the tooltip on the object's visible box: left 100 and right 141 give 120.5, cut to
    // 120. An object without a shape uses a default box.
    if (action.position_from_obj) {
        const math::Rect2<float> box = m_obj->shape() ? m_obj->shape()->visible_box() : math::Rect2<float>();
        x = static_cast<std::int32_t>((box.left() + box.right()) * 0.5f);
        y = static_cast<std::int32_t>((box.top() + box.bottom()) * 0.5f);
    }
    // The callback captures this, so Impl holds the only lasting owner and hands out a weak
    // pointer: once Impl is gone the callback can no longer be locked. times_num is captured after
    // the increment, which is the value on_tooltip_closed compares with.
    m_tooltip_close = std::make_shared<std::function<void()>>(
        [this, tooltip = &action, times_num = data.times_num] { on_tooltip_closed(tooltip, times_num); });
    auto action_data = std::make_shared<GameActionCreateTooltip>(tooltip_skin_path, action.lang_xml_path, x, y,
                                                                 std::weak_ptr<std::function<void()>>(m_tooltip_close));
    game->post_action(GameAction::with<GameActionId::create_tooltip>(action_data));
    // The interface is read straight after the post, so the handler has to fill it in before
    // post_action returns.
    KOVRA_EXPECT(!action_data->tooltip_intertface.expired());
    m_tooltip_interface = action_data->tooltip_intertface;
}

void MaterialObj::Impl::on_tooltip_closed(const ObjActionTooltip* action, std::uint32_t times_num)
{
    TooltipStats& data = tooltip_stats[action];
    KOVRA_EXPECT(data.times_num == times_num && data.tooltip_exists);
    data.tooltip_exists = false;
    // A detached object has no clock to read; close_time then keeps its earlier value.
    if (const ObjContext* game = m_obj->game())
        data.close_time = game->play_time();
}

}  // namespace kovra::game::logic
