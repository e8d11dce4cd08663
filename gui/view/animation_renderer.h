#pragma once
// A level animation asked for by the game (`animation`): one presentation of the level's object data
// played once at a position through the renderer's own drawer, until its animation stops.

#include "gui/view/basic_renderer.h"
#include "gui/view/obj_drawer.h"

#include "base/text/str_dup.h"
#include "logic/geometry/position.h"

#include <memory>

namespace kovra::game::logic {
class PresentationData;
}

namespace kovra::game::gui {

class AnimationRenderer : public BasicGameRenderer {
public:
    // play_time replaces the presentation's own play time for this one showing.
    AnimationRenderer(DesktopContext* desktop, BasicStrDup<char> presentation_name, const logic::Position& position,
                      float play_time);

    // No presentation for the name, or its animation no longer plays.
    [[nodiscard]] bool is_finished() const override;
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override { m_drawer.update(dt); }
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    [[nodiscard]] const obj_drawer::ObjDrawer& drawer() const { return m_drawer; }

private:
    obj_drawer::ObjDrawer m_drawer;
    logic::Position m_position;
    std::shared_ptr<logic::PresentationData> m_presentation_data;
};

}  // namespace kovra::game::gui
