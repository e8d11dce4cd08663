#pragma once
// The renderer family: everything the play screen draws on its field is a renderer with a
// drawing level and a plane index. The desktop keeps them in a RendererList, updates them once per
// frame, drops the finished ones, sorts the rest with draw_order_less and draws them in two passes
// around the lighting and the in-game interface. To add a kind, derive from BasicGameRenderer
// and give is_finished, draw, draw_under, update and visible_in_pause.

#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kovra::game::gui {

class DesktopContext;

namespace levels_drawing {
// Level objects never exceed this level; effects and overlays use levels above it.
inline constexpr std::int32_t obj_max = 499999999;
}  // namespace levels_drawing

class BasicRenderer {
public:
    // Plane index -1: on no plane, drawn above the in-game interface until a kind sets one.
    explicit BasicRenderer(std::int32_t level) : m_level(level) {}
    virtual ~BasicRenderer() = default;
    BasicRenderer(const BasicRenderer&) = delete;
    BasicRenderer& operator=(const BasicRenderer&) = delete;

    // True once the renderer has nothing more to show; it then gets no further update or draw.
    [[nodiscard]] virtual bool is_finished() const = 0;
    virtual void draw(Tulo::Graphics* g) = 0;
    // A pass made for every member of a group of equal plane index and level before the group's
    // draw calls (shadows go here).
    virtual void draw_under(Tulo::Graphics* g) = 0;
    // Advances by dt seconds of play time (0 while the game is paused).
    virtual void update(float dt) = 0;

    [[nodiscard]] std::int32_t level() const { return m_level; }
    // For the effects another renderer creates just above (or below) itself.
    void set_level(std::int32_t level) { m_level = level; }
    [[nodiscard]] std::int32_t plane_index() const { return m_plane_index; }

protected:
    // A larger level is drawn later (on top) within a plane.
    std::int32_t m_level = 0;
    // A larger plane index is drawn first (further back); negative: above the interface.
    std::int32_t m_plane_index = -1;
};

class BasicGameRenderer : public BasicRenderer {
public:
    // The desktop is not owned and outlives the renderers it holds.
    BasicGameRenderer(DesktopContext* desktop, std::int32_t level) : BasicRenderer(level), m_desktop(desktop) {}

    // The level object the renderer shows; empty for effects.
    [[nodiscard]] virtual std::weak_ptr<logic::MaterialObj> rendered_obj() const { return {}; }
    // Whether the desktop draws the renderer while the game is paused.
    [[nodiscard]] virtual bool visible_in_pause() const = 0;

    [[nodiscard]] DesktopContext* desktop() const { return m_desktop; }

protected:
    DesktopContext* m_desktop = nullptr;
};

struct DrawOrderEntry {
    std::int32_t plane_index = 0;
    std::int32_t level = 0;
    BasicRenderer* renderer = nullptr;
};
using DrawList = std::vector<DrawOrderEntry>;

// a before b: a's plane index is greater, or equal and a's level smaller.
[[nodiscard]] bool draw_order_less(const DrawOrderEntry& a, const DrawOrderEntry& b);
// An empty list with room for n entries.
[[nodiscard]] DrawList make_draw_list(std::size_t n);
// With sort set and a non-empty list: sorted stably by draw_order_less (equal keys keep their
// order). Returns the list.
DrawList& sort_draw_list(DrawList& list, bool sort);

}  // namespace kovra::game::gui
