#pragma once
// The image cache of a still presentation drawn rotated, resized or deformed: an image just large
// enough for the drawn quad, into which every quad of the division is drawn as two triangles,
// clipped to the texture in texel space and resampled with the area-exact rasteriser. The image
// cache shift puts the image's junction point on the object position.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "gui/view/area_exact_rasteriser.h"
#include "gui/view/quad_division.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::obj_drawer {

struct WarpedCache {
    std::shared_ptr<Tulo::MemoryImage> image;
    // Where the junction point lies in the image: the image is drawn at the object position minus it.
    math::Point2<float> shift;
};

// A frame of the presentation's animation: its offset in the full frame and its rectangle in
// the image (a trimmed frame is smaller than the full frame).
struct FrameRecord {
    math::Point2<int> offset;
    math::Rect2<int> rect;
};

// Neither side of a warped cache grows beyond this, whatever the corners say.
inline constexpr int max_cache_side = 16384;

// The whole drawn quad: pixel positions at the parameters' corners, texture coordinates of the
// full frame (dimensions W by H) as fractions of the frame's rectangle.
[[nodiscard]] Quad make_quad_total(const logic::PositionDrawingParams& params, FrameRecord frame,
                                   math::Point2<float> dimensions);

// The texture's turn inside the bounding box of the turned frame.
struct TextureBox {
    float angle = 0;      // radians
    float cu = 0, cv = 0;  // centre, texture coordinates
    float w = 0, h = 0;   // texture size in pixels
    float turned_w = 0, turned_h = 0;
};
// Reports quad_total's texture coordinates that do not form an upright rectangle.
[[nodiscard]] TextureBox texture_box(const Quad& quad_total, float angle, float w, float h);
// A texture point of the quad mapped into the turned texture; unchanged at angle 0.
[[nodiscard]] math::Point2<float> rotate_texture_point(const TextureBox& box, math::Point2<float> uv);

// The triangle clipped to the texture's square [0, 1] x [0, 1] in texel space, as a fan.
[[nodiscard]] std::vector<PixelTexelTriangle> clip_to_texture(const PixelTexelTriangle& triangle);

// Draws the quads (in key order) of a presentation drawn with these parameters into a new image.
// dimensions and junction are the full frame's size and junction point; image_orig is the
// (possibly shrunk) texture. Logs the build on "Tamrel.ObjDrawer".
[[nodiscard]] WarpedCache draw_quads_in_cache(const std::string& presentation_name, const QuadList& quads,
                                              const Quad& quad_total, const logic::PositionDrawingParams& params,
                                              math::Point2<float> dimensions, math::Point2<float> junction,
                                              Tulo::MemoryImage& image_orig);

// A whole warped build of a single-frame still image: the total quad, divided unless the
// parameters' quad is a rectangle, drawn into the cache.
[[nodiscard]] WarpedCache warp_still_image(const std::string& presentation_name,
                                           const logic::PositionDrawingParams& params, FrameRecord frame,
                                           math::Point2<float> dimensions, math::Point2<float> junction,
                                           Tulo::MemoryImage& image_orig);

}  // namespace kovra::game::gui::obj_drawer
