/*
 * Treats the pending steps as a queue whose front is the next one: set_data fills it, a click that
 * uses up the front step's item takes that step off and shows its presentation, and on_update
 * hints at the possible click through the cursor. Saving writes only what is left of the queue, so
 * a loaded object resumes at the step it had reached.
 */
#include "logic/objects/compound_obj.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/objects/candles_info.h"
#include "logic/objects/dynamic_obj_lookups.h"
#include "logic/objects/obj_context.h"
#include "logic/objects_data/cursor_type.h"
#include "logic/objects_data/objs_data_manager.h"

namespace kovra::game::logic {

namespace {
const Factory<CompoundObj, 3> compound_obj_factory("class kovra::game::logic::CompoundObj");

constexpr std::uint8_t compound_obj_version = 0;
constexpr std::size_t min_stored_step_size = 4 + 4;  // two empty texts
}  // namespace

void CompoundObj::save(io::OStream& out) const
{
    MaterialObj::save(out);
    io::write_pod<1>(out, compound_obj_version);
    io::write_container(out, m_steps, [](io::OStream& o, const CompoundObjStep& step) {
        io::write_string(o, step.item_obj_name.str());
        io::write_string(o, step.presentation.str());
    });
    io::write_string(out, m_presentation.str());
}

void CompoundObj::load(io::IStream& in)
{
    MaterialObj::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);  // every version reads alike
    io::read_container(
        in, m_steps,
        [](io::IStream& i) {
            CompoundObjStep step;
            io::read_pooled_string(i, step.item_obj_name);
            io::read_pooled_string(i, step.presentation);
            return step;
        },
        min_stored_step_size);
    io::read_pooled_string(in, m_presentation);
}

void CompoundObj::set_data(const CompoundObjData& data)
{
    if (&m_steps != &data.steps)
        m_steps = data.steps;
    m_presentation = data.first_presentation_id;
}

bool CompoundObj::on_click()
{
    const bool result = MaterialObj::on_click();
    if (m_steps.empty() || !game()->use_item(m_steps.front().item_obj_name))
        return result;
    // Copied before the erase, which destroys the step. With steps A and B, a click with A's item
    // shows A's presentation and leaves B in front; after B the list is empty and clicks give just
    // the material object's result.
    m_presentation = m_steps.front().presentation;
    m_steps.erase(m_steps.begin());
    // Posted last, so a listener that looks at the object finds the new presentation and the
    // shortened list.
    game()->post_action(GameAction::with<GameActionId::compound_obj_changed>(std::make_shared<GameActionCompoundObjChanged>(this)));
    return true;
}

void CompoundObj::on_update(float dt)
{
    MaterialObj::on_update(dt);
    ObjContext* g = game();
    if (m_steps.empty() || !g || !g->is_obj_accessible(*this))
        return;
    const BasicStrDup<char> item = m_steps.front().item_obj_name;
    if (!player_has_item(*g, item) || !is_top_obj_under_cursor(*g, *this))
        return;
    const bool candle = g->objs_data_manager() && candles_info(*g->objs_data_manager()).item_obj_name == item;
    g->set_cursor_kind(static_cast<std::int32_t>(candle ? cursor_type::candle : cursor_type::attach));
}

}  // namespace kovra::game::logic
