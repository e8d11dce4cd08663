/*
 * Resolves where an object's picture files lie, loads its a3d animation, measures one frame with
 * its anchor, and reads the contour look from the common skin. The path functions build on one
 * another: the folder comes from the configuration, the image path adds the file name, and the a3d
 * path adds its extension. Rectangle, line and vector helpers work on values only.
 */
#include "gui/view/obj_drawer_support.h"

#include "base/config/config_value.h"
#include "base/log/report.h"
#include "core/skin/skin_attributes.h"
#include "corvel/a3d/load_animation.h"
#include "corvel/a3d/texture_source.h"
#include "framework/image/image.h"
#include "core/game_lib_strings.h"
#include "logic/objects_data/presentation_data.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<std::string> objects_images_folder_value("data/@objects_images_folder",
                                                                     "data\\Gui\\Objects");

const char* const contour_params_path = "menu/game/ObjDrawer/contour_params";

int contour_int(const char* attribute)
{
    // The expectation check is also the branch condition: without a common skin the result is 0
    // and the pointer is not touched.
    const core::SkinAttributes* skin = core::common_skin_attributes();
    return KOVRA_EXPECT(skin) ? skin->int_value(contour_params_path, attribute) : 0;
}

}  // namespace

std::string objects_images_folder() { return objects_images_folder_value.value(); }

std::string obj_image_path(const logic::PresentationData& data)
{
    return objects_images_folder() + "/" + data.file_name;
}

std::string obj_a3d_path(const logic::PresentationData& data)
{
    return obj_image_path(data) + ".a3d";
}

std::shared_ptr<corvel::a3d::Animation> load_obj_animation(const std::string& path)
{
    // Built at the first call and reused by later loads; the language makes the construction of a
    // function static thread safe.
    static corvel::a3d::FileTextureSource textures([](const std::string& file) { return lib::load_image_file(file); });
    return corvel::a3d::load_animation(path, textures);
}

math::Point2<float> frame_size(const Tulo::Image& image, int num_rows)
{
    const int columns = image.GetCelColumns();
    // A row count of 0 or less becomes 1, which keeps the height division defined. Both divisions
    // are done on integers before the cast, so a remainder is dropped: 100 pixels in 3 columns
    // give 33.0.
    const int rows = std::max(num_rows, 1);
    return {static_cast<float>(image.GetWidth() / columns), static_cast<float>(image.GetHeight() / rows)};
}

Tulo::Color contour_color()
{
    const core::SkinAttributes* skin = core::common_skin_attributes();
    if (!KOVRA_EXPECT(skin))
        return Tulo::Color(0, 0, 0);
    const auto rgb = lib::str_to_rgb(skin->string_value(contour_params_path, "color"));
    return Tulo::Color(rgb.red, rgb.green, rgb.blue);
}

int contour_width()
{
    return contour_int("width");
}

int contour_alpha0()
{
    return contour_int("alpha0");
}

int contour_alpha1()
{
    return contour_int("alpha1");
}

namespace obj_drawer {

bool get_presentation_image_rect(const logic::PresentationData& data, lib::ImageCache& cache,
                                 std::array<float, 4>& out)
{
    if (data.out_type != logic::out_usual && data.out_type != logic::out_compound)
        return false;
    const auto image = lib::get_image(cache, obj_image_path(data));
    if (!image)
        return false;
    const math::Point2<float> size = frame_size(*image, data.num_rows);
    // A picture with fewer pixel rows than frame rows gets here with height 0 (4 / 5 is 0), and
    // the fractions below would divide by it.
    if (size.x() <= 0.0f || size.y() <= 0.0f)
        return false;  // no frame to anchor in
    // A 200 x 100 frame with its junction at (50, 80) gives {200, 100, 0.25, 0.8}.
    out = {size.x(), size.y(), data.junction_point.x() / size.x(), data.junction_point.y() / size.y()};
    return true;
}

}  // namespace obj_drawer

math::Point2<float> rect_size(math::Rect2<float> r)
{
    return {r.right() - r.left(), r.bottom() - r.top()};
}

math::Rect2<float> rect_at(math::Point2<float> p, math::Point2<float> s)
{
    return {p.x(), p.y(), p.x() + s.x(), p.y() + s.y()};
}

void unite(math::Rect2<float>& r, math::Rect2<float> q)
{
    // There is no empty rectangle here: growing (0, 0, 0, 0) by (10, 10, 20, 20) gives (0, 0, 20,
    // 20). Start from a real rectangle, not from a default one.
    r = {std::min(r.left(), q.left()), std::min(r.top(), q.top()), std::max(r.right(), q.right()),
         std::max(r.bottom(), q.bottom())};
}

math::Line2<float> line_through(math::Point2<float> a, math::Point2<float> b)
{
    // The second part is the direction from a, not the end point, and it is not normalised.
    return {a, b - a};
}

float squared_length(math::Point2<float> a, math::Point2<float> b)
{
    // No root is taken, so compare the result with a squared distance: offsets 3 and 4 give 25.
    const float dx = a.x() - b.x();
    const float dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

float dot(math::Vector3<float> a, math::Vector3<float> b)
{
    return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}

void add_to(math::Vector3<float>& a, math::Vector3<float> b)
{
    a = {a.x() + b.x(), a.y() + b.y(), a.z() + b.z()};
}

bool equal_ints3(const std::array<std::int32_t, 3>& a, const std::array<std::int32_t, 3>& b)
{
    return a == b;
}

}  // namespace kovra::game::gui
