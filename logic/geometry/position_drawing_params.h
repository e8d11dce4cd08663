#pragma once
// How an object's image is drawn at one position: colour adjustments, flips, angle, scale and
// the drawing quad (four corners around the anchor) with the image's nominal size and anchor.
// Changing size, angle or scale refits the quad; the object drawer draws the image into it and
// the editors move its corners (drawing_quad.h holds the geometry of non-rectangular quads).

#include "base/math/point2.h"
#include "logic/geometry/obj_drawing_image_params.h"
#include "base/base_fwd.h"

#include <array>
#include <cstdint>

namespace kovra::game::logic {

// A frame as four distances from the anchor, in units of the current frame.
struct Margins {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

struct PositionDrawingParams {
    static constexpr std::uint8_t current_version = 7;
    static constexpr std::size_t record_size = 105;  // bytes of the current stream record
    static constexpr math::Point2f default_size{128.0f, 128.0f};
    static constexpr math::Point2f default_pivot{0.5f, 0.5f};

    // The defaults, with the corners of the default size around the default pivot.
    PositionDrawingParams();

    // Corner i (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left), relative to the
    // anchor. An i outside 0..3 is a failed expectation and gives corner 0.
    [[nodiscard]] math::Point2f& corner(int i);
    [[nodiscard]] math::Point2f corner(int i) const;

    // Marks the size as set, then refits the quad to the new size and anchor (falling back to
    // an anchor-only refit); stores the size and pivot in every case.
    void set_size(math::Point2f new_size, math::Point2f new_pivot);
    void set_size(const ObjDrawingImageParams& image) { set_size(image.size, image.pivot); }
    // False, with nothing changed, when the quad cannot be refitted.
    bool set_angle(float new_angle);
    bool set_scale(float new_scale);
    // Refits the quad to a frame scaled by (sx, sy) around the anchor at fractions q.
    bool rescale(float sx, float sy, math::Point2f q);
    // Moves the quad so that the frame `from` becomes `to`; false with the corners unchanged
    // when the new quad would have an edge shorter than 0.5 or cannot be found.
    bool reframe(Margins from, Margins to);
    // Opposite sides and diagonals equal, within 0.1.
    [[nodiscard]] bool is_rectangle() const;

    // The stream record: version 7 written; every older version read.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

    friend bool operator==(const PositionDrawingParams&, const PositionDrawingParams&) = default;

    float brightness = 0;
    float contrast = 0;
    float saturation = 0;
    float hue = 0;
    float alpha = 0;
    std::array<float, 3> extra_params{};
    bool tint = false;
    std::array<std::int32_t, 3> tint_color{};
    bool flip_horizontal = false;
    bool flip_vertical = false;
    float angle = 0;  // radians
    float scale = 1.0f;
    std::array<math::Point2f, 4> corners{};
    math::Point2f size = default_size;
    math::Point2f pivot = default_pivot;
    bool size_set = false;
};

// Where the anchor lies, as fractions, in the axis-aligned box around the size turned by
// angle about its centre.
[[nodiscard]] math::Point2f rotated_pivot(math::Point2f size, float angle, math::Point2f pivot);
// Every edge q0q1, q1q2, q2q3, q3q0 is at least 0.5 long.
[[nodiscard]] bool edges_long_enough(const std::array<math::Point2f, 4>& quad);

}  // namespace kovra::game::logic
