#pragma once
// How the logic of a level asks the game view about an object as drawn: its boxes, its
// visible pixels and where a pixel of its image lands. The game view implements it per
// material object; owners hold it through a shared pointer that may be empty.
// All coordinates are level coordinates.

#include "base/math/point2.h"
#include "base/math/rect2.h"

namespace kovra::game::logic {

class Shape {
public:
    // The shape has the presentation and image data that the other operations need.
    [[nodiscard]] virtual bool is_ready() const = 0;
    // The box of the object as drawn now; all four values 0 when there is nothing to measure.
    [[nodiscard]] virtual math::Rect2<float> bounding_box() const = 0;
    // The box of the non-transparent pixels of the current frame.
    [[nodiscard]] virtual math::Rect2<float> visible_box() const = 0;
    // The point falls on a visible pixel of the object as drawn now.
    [[nodiscard]] virtual bool contains(math::Point2f point) const = 0;
    // The level point at which a pixel of the object's image (in image pixels) is drawn.
    [[nodiscard]] virtual math::Point2f image_to_level(math::Point2f image_point) const = 0;
    // Forgets the presentation: is_ready is false and the boxes are empty afterwards.
    virtual void release() = 0;

protected:
    // Owners delete the implementation through its own shared pointer, never through Shape.
    ~Shape() = default;
};

}  // namespace kovra::game::logic
