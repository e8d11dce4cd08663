#pragma once
// Shapes for hit tests: the visible pixels fill a closed rectangle.

#include "logic/geometry/shape.h"

#include <memory>

namespace kovra::game::logic::testing {

// A shape whose visible pixels fill a closed rectangle (edges included), so that the strict box
// tests of the map, not the pixel test, decide on the edges.
class PixelShape final : public Shape {
public:
    PixelShape(math::Rect2f bounding, math::Rect2f visible, math::Rect2f pixels)
        : bounding(bounding), visible(visible), pixels(pixels)
    {
    }
    bool is_ready() const override { return ready; }
    math::Rect2f bounding_box() const override { return bounding; }
    math::Rect2f visible_box() const override { return visible; }
    bool contains(math::Point2f p) const override
    {
        return pixels.left() <= p.x() && p.x() <= pixels.right() && pixels.top() <= p.y() && p.y() <= pixels.bottom();
    }
    math::Point2f image_to_level(math::Point2f p) const override { return p; }
    void release() override {}
    void move_by(float dx, float dy)
    {
        for (math::Rect2f* r : {&bounding, &visible, &pixels})
            *r = {r->left() + dx, r->top() + dy, r->right() + dx, r->bottom() + dy};
    }

    math::Rect2f bounding, visible, pixels;
    bool ready = true;
};

inline std::shared_ptr<PixelShape> solid(math::Rect2f box)
{
    return std::make_shared<PixelShape>(box, box, box);
}

}  // namespace kovra::game::logic::testing
