/*
 * Answers questions about level objects in plain values and pictures: where an object or its
 * shadow lies, what its renderer last worked out about its light, and how its presentation looks
 * as an image. Object queries go from the desktop to the object's renderer, or straight to a
 * drawer, and fall back to a neutral value when either can't answer. The image helpers work
 * directly on the pictures they are given, each drawing call through a short-lived graphics
 * context of its own, so a clip, font or colour set there doesn't reach the next call.
 */
#include "gui/view/object_images.h"

#include "base/config/config_store.h"
#include "base/config/config_value.h"
#include "base/log/report.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/view/desktop_context.h"
#include "gui/view/level_positions.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/presentation.h"
#include "gui/view/presentation_images.h"
#include "logic/game/game.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/shadow_data.h"
#include "platform/random.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kovra::game::lib {

namespace {

// Null both when the desktop has no renderer for the object and when the renderer is of another
// type; either is reported, and callers must test the result. The pointer is borrowed, so use it
// at once and don't store it.
const gui::ObjRenderer* object_images_renderer(const gui::DesktopContext& desktop, const logic::MaterialObj& obj)
{
    const auto renderer = desktop.renderer_obj(obj);
    const auto* obj_renderer = dynamic_cast<const gui::ObjRenderer*>(renderer.get());
    KOVRA_EXPECT(obj_renderer);
    return obj_renderer;
}

Tulo::Rect object_images_clip(math::Rect2<int> clip)
{
    return {clip.left(), clip.top(), clip.width(), clip.height()};
}

}  // namespace

math::Point2<float> obj_position(const gui::obj_drawer::ObjDrawer& drawer)
{
    return drawer.obj_position();  // the drawer reports a position never set
}

math::Point2<float> obj_screen_position(const gui::obj_drawer::ObjDrawer& drawer)
{
    const gui::obj_drawer::Presentation* presentation = drawer.presentation_last();
    // The presentation is tested first, and both are needed: the shift comes from the presentation
    // drawn last, the position from the drawer.
    if (!KOVRA_EXPECT(presentation && drawer.obj_position_inited()))
        return {0.0f, 0.0f};
    return presentation->position_minus_shift(drawer.obj_position());
}

std::shared_ptr<Tulo::MemoryImage> obj_presentation_image(gui::obj_drawer::ObjDrawer& drawer)
{
    return gui::obj_drawer::obj_presentation(drawer);
}

std::shared_ptr<Tulo::MemoryImage> presentation_image(gui::obj_drawer::Presentation& presentation)
{
    return gui::obj_drawer::render_presentation_to_image(presentation);
}

int obj_renderer_index(const gui::DesktopContext& desktop, const logic::MaterialObj& obj)
{
    const gui::ObjRenderer* obj_renderer = object_images_renderer(desktop, obj);
    // -1 is also the renderer's own starting index, so a caller can't tell a missing renderer from
    // one with no animation selected yet.
    return obj_renderer ? obj_renderer->light_animation_index() : -1;
}

float obj_renderer_value(const gui::DesktopContext& desktop, const logic::MaterialObj& obj)
{
    const gui::ObjRenderer* obj_renderer = object_images_renderer(desktop, obj);
    return obj_renderer ? obj_renderer->lighting_factor() : 0.0f;
}

math::Point2<float> absolute_position(const logic::Game& game, const LevelPoint& point)
{
    return gui::absolute_position(game, point.window, point.plane, point.point);
}

math::Point2<float> shadow_position(const logic::Game& game, const LevelPoint& point,
                                    const std::string& presentation_name, math::Point2<float> offset)
{
    math::Point2<float> p = absolute_position(game, point);
    // Without object data or a shadow of that name, only the offset is applied. With a point at
    // (100, 50), a junction point of (10, 5) and an offset of (3, 4), the result is (93, 49).
    if (const auto& data = game.objs_data_manager())
        if (const auto shadow = data->shadow_data(BasicStrDup<char>(presentation_name)))
            p = {p.x() - shadow->junction_point.x(), p.y() - shadow->junction_point.y()};
    return {p.x() + offset.x(), p.y() + offset.y()};
}

math::Point2<float> random_border_point(math::Dimensions2<float> object_size)
{
    const corvel::ConfigStore& store = corvel::application_config();
    return random_border_point(object_size, {corvel::ConfigValueReadOnly<int>::read(store, "screen/@lx", 1024),
                                             corvel::ConfigValueReadOnly<int>::read(store, "screen/@ly", 768)});
}

// The border lies half the object's size outside the screen, so an object centred on the point
// just touches the screen edge. A 100 by 60 object on a 1024 by 768 screen gives corners from
// (-50, -30) to (1074, 798).
math::Point2<float> random_border_point(math::Dimensions2<float> object_size, math::Dimensions2<int> screen)
{
    const float w2 = object_size.width() / 2;
    const float h2 = object_size.height() / 2;
    const float right = static_cast<float>(screen.width()) + w2;
    const float bottom = static_cast<float>(screen.height()) + h2;
    // The corners clockwise from the top-left, the first again at the end: edge k runs from
    // corner k to corner k + 1, and the left edge is edge 3.
    const std::array<math::Point2<float>, 5> corners = {
        math::Point2<float>{-w2, -h2}, {right, -h2}, {right, bottom}, {-w2, bottom}, {-w2, -h2}};
    // The edge is drawn before the place on it, so each edge is about equally likely whatever its
    // length. The remainder stays within 0 to 3, which keeps corner k + 1 inside the array. In the
    // example above, k = 1 and t = 0.5 give (1074, 384).
    const int k = platform::rand() % 4;
    const float t = static_cast<float>(platform::rand()) / static_cast<float>(platform::rand_max);
    const math::Point2<float> from = corners[static_cast<std::size_t>(k)];
    const math::Point2<float> to = corners[static_cast<std::size_t>(k) + 1];
    return {from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t};
}

void draw_image_at(Tulo::Image& destination, math::Rect2<int> clip, Tulo::Image& image, math::Point2<float> point)
{
    Tulo::Graphics g(&destination);
    g.SetClipRect(object_images_clip(clip));
    g.DrawImageFloat(&image, point.x(), point.y());
}

void draw_text_at(Tulo::Image& destination, const std::u16string& text, math::Point2<int> point, Tulo::Font& font,
                  Tulo::Color color, math::Rect2<int> clip)
{
    Tulo::Graphics g(&destination);
    g.SetClipRect(object_images_clip(clip));
    g.SetFont(&font);
    g.SetColor(color);
    // The point is the top left of the text while DrawString takes the baseline, hence the added
    // ascent.
    g.DrawString(text, point.x(), point.y() + font.GetAscent());
}

std::shared_ptr<Tulo::MemoryImage> text_image(Tulo::Font& font, const std::u16string& text, Tulo::Color color)
{
    auto image = std::make_shared<Tulo::MemoryImage>();
    // The measured size is also the clip, so any part of a glyph reaching past it is cut off.
    image->SetSize(std::max(font.TextWidth(text), 0), std::max(font.GetHeight(), 0));
    draw_text_at(*image, text, {0, 0}, font, color, math::Rect2<int>(0, 0, image->GetWidth(), image->GetHeight()));
    return image;
}

void draw_image_corners(Tulo::Graphics& g, Tulo::Image& image, math::Rect2<int> rect)
{
    const int w = rect.width();
    const int h = rect.height();
    const int cel_w = image.GetCelWidth();
    const int cel_h = image.GetCelHeight();
    // A rectangle larger than the cel draws nothing, as the corner pieces can't be stretched to
    // fill it.
    if (w > cel_w || h > cel_h)
        return;
    const int x0 = rect.left();
    const int y0 = rect.top();
    // An odd pixel goes to the right or bottom piece, so the two halves always add up to the full
    // size. For a width of 5 from a cel 20 wide, left is 2, right is 3, and the right piece is
    // read from x = 17.
    const int left = w / 2, right = (w + 1) / 2;
    const int top = h / 2, bottom = (h + 1) / 2;
    g.DrawImage(&image, x0, y0, Tulo::Rect{0, 0, left, top});
    g.DrawImage(&image, x0, y0 + top, Tulo::Rect{0, cel_h - bottom, left, bottom});
    g.DrawImage(&image, x0 + left, y0, Tulo::Rect{cel_w - right, 0, right, top});
    g.DrawImage(&image, x0 + left, y0 + top, Tulo::Rect{cel_w - right, cel_h - bottom, right, bottom});
}

// Works in place on the whole image, not per cel, so mirroring a strip horizontally also reverses
// the order of its cels. Rows are taken to follow each other without padding.
void mirror_image(Tulo::MemoryImage& image, bool horizontally, bool vertically)
{
    if (!horizontally && !vertically)
        return;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    std::uint32_t* bits = image.GetBits();
    if (!bits)
        return;
    if (vertically)
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(bits + y * width, bits + (y + 1) * width, bits + (height - 1 - y) * width);
    if (horizontally)
        for (int y = 0; y < height; ++y)
            std::reverse(bits + y * width, bits + (y + 1) * width);
    // The pixels were changed through the raw pointer, so the image has to be told.
    image.MarkBitsChanged();
}

}  // namespace kovra::game::lib
