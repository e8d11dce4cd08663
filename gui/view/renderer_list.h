#pragma once
// The desktop's list of renderers and the frame that drives them: every renderer is updated once
// (finished ones leave before or after their update), the pause and editor filters choose what is
// drawn, the draw list is sorted stably by plane and level, and the renderers on planes are drawn
// before the lighting, the foul blots and the in-game interface, the others after them.

#include "gui/view/basic_renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kovra::game::gui {

// What the frame needs to know of the game and the desktop.
struct FrameState {
    bool paused = false;              // renderers not visible in pause are updated, not drawn
    bool editor_mode = false;         // the level editor drives the desktop
    bool has_editor_interface = false;
    std::int32_t editor_plane = 0;    // the plane the editor works on; planes in front are hidden
    // The dynamic object shown in a separate window (null when none): the lighting and a dark veil
    // go just under its renderer.
    const logic::MaterialObj* dyn_obj_in_separate_window = nullptr;
    int dark_alpha = 150;             // "draw/@dyn_obj_in_separate_window__dark_alpha"
    int width = 0, height = 0;        // the desktop control's size, for the veil
};

// The desktop's own drawing between the two stages; any may be empty.
struct FrameHooks {
    std::function<void(Tulo::Graphics&)> draw_lighting;
    std::function<void(Tulo::Graphics&)> draw_foul_blots;
    std::function<void(Tulo::Graphics&)> draw_interface;
};

class RendererList {
public:
    using Renderers = std::vector<std::shared_ptr<BasicGameRenderer>>;

    // Appends at the end; a renderer added during a walk is visited by that walk.
    void add_renderer(const std::shared_ptr<BasicGameRenderer>& renderer);
    [[nodiscard]] const Renderers& renderers() const { return m_renderers; }
    [[nodiscard]] std::size_t size() const { return m_renderers.size(); }
    // The first renderer whose rendered object is obj; empty when none.
    [[nodiscard]] std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj& obj) const;
    void clear();

    // Updates every renderer with dt, removes the finished ones and returns the draw list of the
    // ones the filters let through, in list order (unsorted).
    [[nodiscard]] DrawList update(float dt, const FrameState& state);
    // Steps 3 to 7 of the frame: update, stable sort, first stage, lighting, foul blots,
    // interface, second stage.
    void draw_frame(Tulo::Graphics& g, float dt, const FrameState& state, const FrameHooks& hooks);

private:
    Renderers m_renderers;
};

// Draws sorted entries [begin, end) group by group: draw_under of every member of a group of
// equal plane index and level, then draw of every member. before_draw runs before each draw.
void draw_groups(Tulo::Graphics& g, DrawList::const_iterator begin, DrawList::const_iterator end,
                 const std::function<void(BasicRenderer&)>& before_draw = {});

}  // namespace kovra::game::gui
