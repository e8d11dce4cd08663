#pragma once
// Pictures and places of level objects that the play screen, the view and the interface share:
// where an object drawer's object is on the screen, a presentation drawn into an image of its
// own, the lighting of an object's renderer, a shadow's level position, a random entry point
// just outside the screen, and small drawing shortcuts on images (an image or a text at a
// point, a text as an image, an image's corners stretched over a rectangle, a mirror in place).

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "framework/image/color.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kovra::game::gui {
class DesktopContext;
namespace obj_drawer {
class ObjDrawer;
class Presentation;
}  // namespace obj_drawer
}  // namespace kovra::game::gui

namespace kovra::game::lib {

// The drawer's object position; "m_obj_position_inited" is reported when it was never set.
[[nodiscard]] math::Point2<float> obj_position(const gui::obj_drawer::ObjDrawer& drawer);
// Where the current presentation's image has its top-left on the screen: the object position
// less the presentation's image shift. (0, 0), reported as
// "presentation && drawer.obj_position_inited()", without a presentation or a position.
[[nodiscard]] math::Point2<float> obj_screen_position(const gui::obj_drawer::ObjDrawer& drawer);
// The current presentation drawn into an image of its own; null, reported as "presentation",
// without one (the view's obj_presentation).
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> obj_presentation_image(gui::obj_drawer::ObjDrawer& drawer);
// A new image as large as the presentation's bounds (each side rounded), holding the
// presentation drawn with the bounds' top-left at (0, 0); null for a presentation that covers
// nothing or too much (the view's render_presentation_to_image).
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> presentation_image(gui::obj_drawer::Presentation& presentation);

// The light-source animation index and the lighting value of the object's renderer; -1 and 0
// (reported as "obj_renderer") when no object renderer draws it.
[[nodiscard]] int obj_renderer_index(const gui::DesktopContext& desktop, const logic::MaterialObj& obj);
[[nodiscard]] float obj_renderer_value(const gui::DesktopContext& desktop, const logic::MaterialObj& obj);

// A point in a level window's plane.
struct LevelPoint {
    std::uint32_t window = 0;
    std::int32_t plane = 0;
    math::Point2<float> point;
};
// The point carried to level coordinates through its plane and window.
[[nodiscard]] math::Point2<float> absolute_position(const logic::Game& game, const LevelPoint& point);
// Where a presentation's shadow image goes: the absolute position less the shadow's junction
// point (none without shadow data), plus the offset.
[[nodiscard]] math::Point2<float> shadow_position(const logic::Game& game, const LevelPoint& point,
                                                  const std::string& presentation_name, math::Point2<float> offset);

// A random point on the border of the screen (the configured "screen/@lx" by "screen/@ly")
// enlarged by half the object's size, so that an object centred there is just out of sight.
// Each of the four edges is taken with the same chance; two draws of the game's generator.
[[nodiscard]] math::Point2<float> random_border_point(math::Dimensions2<float> object_size);
// The same for a screen of the given size.
[[nodiscard]] math::Point2<float> random_border_point(math::Dimensions2<float> object_size,
                                                      math::Dimensions2<int> screen);

// The whole image at the point, clipped to the rectangle (x, y, width, height).
void draw_image_at(Tulo::Image& destination, math::Rect2<int> clip, Tulo::Image& image, math::Point2<float> point);
// The text with its top-left at the point, in the font and colour, clipped to the rectangle.
void draw_text_at(Tulo::Image& destination, const std::u16string& text, math::Point2<int> point, Tulo::Font& font,
                  Tulo::Color color, math::Rect2<int> clip);
// A new image exactly as large as the text in the font, holding the text at (0, 0).
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> text_image(Tulo::Font& font, const std::u16string& text,
                                                            Tulo::Color color);
// Fills the rectangle with the four corners of the image's cel, each half a side of the
// rectangle large (the right and bottom halves take the odd pixel). Nothing when the rectangle
// is wider or higher than the cel.
void draw_image_corners(Tulo::Graphics& g, Tulo::Image& image, math::Rect2<int> rect);
// Mirrors the pixels in place, left to right and/or top to bottom.
void mirror_image(Tulo::MemoryImage& image, bool horizontally, bool vertically);

}  // namespace kovra::game::lib
