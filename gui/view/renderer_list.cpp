/*
 * Owns the renderers of a view and produces each frame from them. draw_frame first calls update,
 * which advances the renderers, removes finished ones and returns the rest as draw entries; it
 * then sorts these and draws the planes from 0 up, the lighting, blots and interface, and last the
 * negative planes on top. The entries hold plain pointers, so a draw list must be used before
 * renderers are removed from the list again.
 */
#include "gui/view/renderer_list.h"

#include "framework/image/color.h"
#include "framework/image/graphics.h"

#include <algorithm>
#include <utility>

namespace kovra::game::gui {

void RendererList::add_renderer(const std::shared_ptr<BasicGameRenderer>& renderer)
{
    if (renderer)
        m_renderers.push_back(renderer);
}

// Compares addresses and returns the first match; a renderer whose object is gone locks to null
// and so never matches.
std::shared_ptr<BasicGameRenderer> RendererList::renderer_obj(const logic::MaterialObj& obj) const
{
    for (const auto& renderer : m_renderers)
        if (renderer && renderer->rendered_obj().lock().get() == &obj)
            return renderer;
    return nullptr;
}

void RendererList::clear()
{
    // Destructors may add renderers: let them go after the list is empty.
    Renderers gone;
    gone.swap(m_renderers);
    gone.clear();
}

namespace {

bool drawn_by_filters(const BasicGameRenderer& renderer, const FrameState& state)
{
    if (state.paused && !renderer.visible_in_pause())
        return false;
    // In the editor the planes below editor_plane are hidden: with 2, planes 0 and 1 are not
    // drawn.
    if (state.editor_mode) {
        if (!state.has_editor_interface)
            return false;
        // Unsigned, so renderers on no plane (negative) are never hidden by the editor.
        if (static_cast<std::uint32_t>(renderer.plane_index()) < static_cast<std::uint32_t>(state.editor_plane))
            return false;
    }
    return true;
}

}  // namespace

DrawList RendererList::update(float dt, const FrameState& state)
{
    DrawList list = make_draw_list(m_renderers.size());
    // By index: updates and destructors may append to the list while it is walked.
    for (std::size_t i = 0; i < m_renderers.size();) {
        // Points to the object, not to its slot, because update() may append and move the slots.
        BasicGameRenderer* renderer = m_renderers[i].get();
        // Asked before and after the update, so a finished renderer is not updated again and one
        // that finishes now is not drawn.
        bool finished = !renderer || renderer->is_finished();
        if (!finished) {
            renderer->update(dt);
            finished = renderer->is_finished();
        }
        if (finished) {
            // The renderer's destructor runs after its slot is gone, so it may add renderers.
            std::shared_ptr<BasicGameRenderer> leaving = std::move(m_renderers[i]);
            m_renderers.erase(m_renderers.begin() + static_cast<std::ptrdiff_t>(i));
            leaving.reset();
            // The next renderer has moved into slot i, so the index stays.
            continue;
        }
        // The filters affect drawing only; hidden renderers have been updated above.
        if (drawn_by_filters(*renderer, state))
            list.push_back({renderer->plane_index(), renderer->level(), renderer});
        ++i;
    }
    return list;
}

// Needs a sorted range, since a group is a run of neighbours with equal plane and level. A whole
// group's draw_under comes before its first draw, so no under layer covers a neighbour.
void draw_groups(Tulo::Graphics& g, DrawList::const_iterator begin, DrawList::const_iterator end,
                 const std::function<void(BasicRenderer&)>& before_draw)
{
    while (begin != end) {
        auto group_end = begin;
        while (group_end != end && group_end->plane_index == begin->plane_index && group_end->level == begin->level)
            ++group_end;
        for (auto it = begin; it != group_end; ++it)
            it->renderer->draw_under(&g);
        for (auto it = begin; it != group_end; ++it) {
            if (before_draw)
                before_draw(*it->renderer);
            it->renderer->draw(&g);
        }
        begin = group_end;
    }
}

void RendererList::draw_frame(Tulo::Graphics& g, float dt, const FrameState& state, const FrameHooks& hooks)
{
    DrawList list = update(dt, state);
    sort_draw_list(list, true);

    // Sorted by plane index descending: the negative planes form the tail.
    const auto second_stage = std::find_if(list.cbegin(), list.cend(),
                                           [](const DrawOrderEntry& e) { return e.plane_index < 0; });
    bool lighting_drawn = false;
    auto draw_lighting = [&] {
        if (hooks.draw_lighting)
            hooks.draw_lighting(g);
        lighting_drawn = true;
    };
    // Just before the object shown in the separate window, the lighting and a dark rectangle cover
    // what is drawn so far, leaving that object and later ones undimmed. The flag keeps this to
    // once per frame.
    auto before_draw = [&](BasicRenderer& renderer) {
        if (!state.dyn_obj_in_separate_window || lighting_drawn)
            return;
        auto* game_renderer = dynamic_cast<BasicGameRenderer*>(&renderer);
        if (!game_renderer || game_renderer->rendered_obj().lock().get() != state.dyn_obj_in_separate_window)
            return;
        draw_lighting();
        const Tulo::Color previous = g.GetColor();
        g.SetColor(Tulo::Color(0, 0, 0, state.dark_alpha));
        g.FillRect(0, 0, state.width, state.height);
        g.SetColor(previous);
    };
    draw_groups(g, list.cbegin(), second_stage, before_draw);

    // Reached without lighting when no such object was drawn in the first stage.
    if (!lighting_drawn)
        draw_lighting();
    if (hooks.draw_foul_blots)
        hooks.draw_foul_blots(g);
    if (hooks.draw_interface)
        hooks.draw_interface(g);

    draw_groups(g, second_stage, list.cend());
}

}  // namespace kovra::game::gui
