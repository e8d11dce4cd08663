#pragma once
// Shows a marking place of the level while the level editor runs: the place's object with its
// shadow as it would stand there, an outline around the place the editor selected first, and
// the object image's natural size written into the place's drawing parameters. The editor makes
// one per place and detaches them when it lets them go; they finish by themselves once the
// editor mode is off.

#include "gui/view/basic_renderer.h"
#include "gui/view/obj_drawer.h"

#include "logic/geometry/position.h"
#include "logic/logic_fwd.h"

#include <cstdint>

namespace kovra::game::gui {

// What the place renderers ask of the level editor that made them.
class PlaceEditorView {
public:
    virtual ~PlaceEditorView() = default;
    // Whether places whose position is not placed are drawn (true when the editor starts).
    [[nodiscard]] virtual bool draw_unplaced_places() const = 0;
    // The first place of the editor's selection; null when nothing is selected.
    [[nodiscard]] virtual const logic::Place* first_selected_place() const = 0;
};

class PlaceRenderer : public BasicGameRenderer {
public:
    // The place belongs to the level marking and the editor outlives its renderers; neither is
    // owned. The level is the place's current position's.
    PlaceRenderer(DesktopContext* desktop, logic::Place* place, const PlaceEditorView* editor);
    ~PlaceRenderer() override;

    // Without editor mode, or once detached.
    [[nodiscard]] bool is_finished() const override;
    void draw(Tulo::Graphics* g) override;
    // The place's shadow.
    void draw_under(Tulo::Graphics* g) override;
    // Takes the place's plane and level, fits its drawing size to the object's image.
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    // The editor lets the renderer go: it finishes at once and touches the place no more.
    void detach_place() { m_place = nullptr; }
    [[nodiscard]] const logic::Place* place() const { return m_place; }
    // The drawer of the place's object (the level editor hit-tests and measures it).
    [[nodiscard]] obj_drawer::ObjDrawer& drawer() { return m_drawer; }

private:
    // The place's position shown now (the one of its parent's current state).
    [[nodiscard]] logic::Position& current_position();
    // Through its plane and window, on the screen.
    [[nodiscard]] math::Point2<float> place_position(const logic::Position& position) const;

    logic::Place* m_place = nullptr;
    obj_drawer::ObjDrawer m_drawer;
    const PlaceEditorView* m_editor = nullptr;
    logic::Position m_no_position;
};

}  // namespace kovra::game::gui
