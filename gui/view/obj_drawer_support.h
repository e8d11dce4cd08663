#pragma once
// Small shared operations of the object drawer and of those that place presentations without
// drawing them: where a presentation's files lie, the natural size and anchor of its image, the
// look of the contour around a highlighted object, and a few value operations on rectangles,
// lines and vectors. (Drawing parameters compare with PositionDrawingParams' operator==.)

#include "base/math/line2.h"
#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "base/math/vector3.h"
#include "framework/image/color.h"
#include "gui/lib/image_cache.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kovra::game::logic {
class PresentationData;
}  // namespace kovra::game::logic

namespace kovra::game::gui {

// "data/@objects_images_folder" (default "data\Gui\Objects"): the folder of the object images.
[[nodiscard]] std::string objects_images_folder();
// objects_images_folder() + "/" + the data's file name.
[[nodiscard]] std::string obj_image_path(const logic::PresentationData& data);
// obj_image_path + ".a3d".
[[nodiscard]] std::string obj_a3d_path(const logic::PresentationData& data);
// The a3d animation at the path with its textures decoded by the game's image loading; empty
// when the file is missing or damaged (logged, naming it).
[[nodiscard]] std::shared_ptr<corvel::a3d::Animation> load_obj_animation(const std::string& path);

// The size of one frame of an image whose frames are its cels in num_rows rows (one row for
// fewer); the image itself is left as it is.
[[nodiscard]] math::Point2<float> frame_size(const Tulo::Image& image, int num_rows);

// The contour look of highlighted objects, read from the common skin's
// "menu/game/ObjDrawer/contour_params" at every call ("color" as "r;g;b", "width", "alpha0",
// "alpha1"); absent values read as 0.
[[nodiscard]] Tulo::Color contour_color();
[[nodiscard]] int contour_width();
[[nodiscard]] int contour_alpha0();
[[nodiscard]] int contour_alpha1();

namespace obj_drawer {

// For a usual or compound presentation whose image loads (through the caller's cache): the frame
// size (W, H) and the junction point as fractions (j.x / W, j.y / H), what
// PositionDrawingParams::set_size takes. False, with out unchanged, for the other kinds or
// without an image.
bool get_presentation_image_rect(const logic::PresentationData& data, lib::ImageCache& cache,
                                 std::array<float, 4>& out);

}  // namespace obj_drawer

// (right - left, bottom - top).
[[nodiscard]] math::Point2<float> rect_size(math::Rect2<float> r);
// (p.x, p.y, p.x + s.x, p.y + s.y).
[[nodiscard]] math::Rect2<float> rect_at(math::Point2<float> p, math::Point2<float> s);
// Grows r in place to cover q.
void unite(math::Rect2<float>& r, math::Rect2<float> q);
// The line from a towards b.
[[nodiscard]] math::Line2<float> line_through(math::Point2<float> a, math::Point2<float> b);
[[nodiscard]] float squared_length(math::Point2<float> a, math::Point2<float> b);
[[nodiscard]] float dot(math::Vector3<float> a, math::Vector3<float> b);
void add_to(math::Vector3<float>& a, math::Vector3<float> b);
[[nodiscard]] bool equal_ints3(const std::array<std::int32_t, 3>& a, const std::array<std::int32_t, 3>& b);

}  // namespace kovra::game::gui
