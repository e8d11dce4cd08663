#pragma once
// A plane: one layer of a level's picture, of its own width, placed in window coordinates. It
// scrolls sideways with the scene; object positions are kept in plane coordinates so that they
// stay put while the planes move. Planes are shared through the object stream's references.

#include "base/io/object.h"
#include "base/math/point2.h"

namespace kovra::game::logic {

class Plane : public io::Object {
public:
    Plane() = default;
    Plane(math::Point2f position, math::Point2f dimensions) : m_position(position), m_dimensions(dimensions) {}

    // u8 version 0 (ignored on reading), position (x, y), dimensions (width, height).
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Plane point -> window point.
    [[nodiscard]] math::Point2f to_global(math::Point2f point) const;
    // Window point -> plane point.
    [[nodiscard]] math::Point2f to_local(math::Point2f point) const;

    [[nodiscard]] math::Point2f position() const { return m_position; }
    void set_position(math::Point2f position) { m_position = position; }
    [[nodiscard]] math::Point2f dimensions() const { return m_dimensions; }

private:
    math::Point2f m_position;    // top-left corner in window coordinates
    math::Point2f m_dimensions;  // width, height in pixels
};

}  // namespace kovra::game::logic
