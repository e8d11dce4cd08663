#pragma once
// The panels of the in-game interface that the play desktop draws as renderers, above the scene
// and under the renderers of plane -20000: the base of the panels and the simplest one, a single
// picture at the interface's position.

#include "base/math/point2.h"
#include "gui/view/basic_renderer.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>

namespace kovra::game::gui {

class InterfaceElementBasicRenderer : public BasicGameRenderer {
public:
    InterfaceElementBasicRenderer(DesktopContext* desktop, std::int32_t plane_index, std::int32_t level)
        : BasicGameRenderer(desktop, level)
    {
        m_plane_index = plane_index;
    }
};

// One image drawn at a position while the interface is shown; finished when it has no image.
class InterfaceUpper final : public InterfaceElementBasicRenderer {
public:
    // is_shown: the interface's own question; empty counts as shown.
    InterfaceUpper(DesktopContext* desktop, std::int32_t plane_index, std::int32_t level,
                   std::shared_ptr<Tulo::Image> image, math::Point2<int> position,
                   std::function<bool()> is_shown = {});

    [[nodiscard]] bool is_finished() const override { return !m_image; }
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float) override {}
    [[nodiscard]] bool visible_in_pause() const override { return true; }

private:
    std::shared_ptr<Tulo::Image> m_image;
    math::Point2<int> m_position;
    std::function<bool()> m_is_shown;
};

}  // namespace kovra::game::gui
