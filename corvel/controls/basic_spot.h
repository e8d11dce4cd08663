#pragma once
// A spot: a light-weight drawable that is no widget. It has a rectangle and a visible flag, and
// lives inside whatever owns it (a control, a screen, a renderer), which calls update once per
// step and draw from its own drawing. Derive and override draw and advance; the two hooks tell
// of a new position and a new size.

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "framework/framework_fwd.h"

namespace kovra::corvel {

class BasicSpot {
public:
    BasicSpot() = default;
    virtual ~BasicSpot() = default;
    BasicSpot(const BasicSpot&) = delete;
    BasicSpot& operator=(const BasicSpot&) = delete;

    virtual void draw(Tulo::Graphics* g) {}
    virtual void advance(float seconds) {}
    virtual void on_position_changed() {}
    virtual void on_dimensions_changed() {}

    void set_visible(bool visible) { m_visible = visible; }
    void hide() { set_visible(false); }
    [[nodiscard]] bool is_visible() const { return m_visible; }

    // Moves the rectangle, keeping its size; on_position_changed follows every call, even
    // one to the same point.
    void set_position(math::Point2i position);
    [[nodiscard]] math::Point2i position() const { return {m_rect.left(), m_rect.top()}; }
    // Resizes from the top-left corner; on_dimensions_changed only when the size changed.
    void set_dimensions(math::Dimensions2i size);
    [[nodiscard]] math::Dimensions2i dimensions() const { return m_rect.size(); }
    // Nothing for an equal rectangle; otherwise each hook whose part changed.
    void set_rect(math::Rect2i rect);
    [[nodiscard]] math::Rect2i rect() const { return m_rect; }

    void draw_if_visible(Tulo::Graphics* g)
    {
        if (m_visible)
            draw(g);
    }
    void update(float seconds) { advance(seconds); }

private:
    math::Rect2i m_rect;
    bool m_visible = true;
};

}  // namespace kovra::corvel
