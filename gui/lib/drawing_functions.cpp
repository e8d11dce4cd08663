/*
 * Draws tinted images, snapped or sub-pixel images, outlines and frame pictures through a graphics
 * context. The overloads without a source rectangle pass the whole image to the fuller form, and
 * the snapping forms choose between the int and the float drawing call. The tinted draws share a
 * scope guard that holds the context's colour and tint flag, while the blits bypass the context's
 * state and write to its destination image. The frame's drawing and its measuring split the
 * picture into the same quarters, so a change to one split must be made in the other.
 */
#include "gui/lib/drawing_functions.h"

#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/image/memory_image.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace kovra::game::lib {

namespace {

Tulo::Rect whole(const Tulo::Image& image)
{
    return {0, 0, image.GetWidth(), image.GetHeight()};
}

// The cast drops the fraction toward zero, not downward: 2.9 gives 2 and -0.9 gives 0.
int truncated(float v)
{
    return static_cast<int>(v);
}

// Sets white with the alpha and image tinting for one draw; puts both back afterwards.
class AlphaTint {
public:
    // The initialiser list reads the colour and the tint flag before the body overwrites them.
    AlphaTint(Tulo::Graphics& g, int alpha) : m_g(g), m_color(g.GetColor()), m_tint(g.GetTintImages())
    {
        m_g.SetColor(Tulo::Color(255, 255, 255, alpha));
        m_g.SetTintImages(true);
    }
    ~AlphaTint()
    {
        m_g.SetColor(m_color);
        m_g.SetTintImages(m_tint);
    }
    // A copy would put the saved state back a second time, possibly after later changes, so
    // copying is ruled out.
    AlphaTint(const AlphaTint&) = delete;
    AlphaTint& operator=(const AlphaTint&) = delete;

private:
    Tulo::Graphics& m_g;
    Tulo::Color m_color;
    bool m_tint;
};

}  // namespace

void darken_rect(Tulo::Graphics& g, math::Rect2<int> rect, int alpha)
{
    const Tulo::Color previous = g.GetColor();
    g.SetColor(Tulo::Color(0, 0, 0, alpha));
    g.FillRect(rect.left(), rect.top(), rect.right() - rect.left(), rect.bottom() - rect.top());
    g.SetColor(previous);
}

void draw_image_alpha(Tulo::Graphics& g, Tulo::Image& image, math::Point2<int> position, int alpha,
                      const Tulo::Rect& source)
{
    // The guard needs a name: an unnamed temporary would end with this statement and undo the tint
    // before the draw.
    const AlphaTint tint(g, alpha);
    g.DrawImage(&image, position.x(), position.y(), source);
}

void draw_image_alpha(Tulo::Graphics& g, Tulo::Image& image, math::Point2<int> position, int alpha)
{
    draw_image_alpha(g, image, position, alpha, whole(image));
}

void draw_image_alpha_f(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, int alpha,
                        const Tulo::Rect& source)
{
    const AlphaTint tint(g, alpha);
    g.DrawImageFloat(&image, position.x(), position.y(), source);
}

void draw_image_alpha_f(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, int alpha)
{
    draw_image_alpha_f(g, image, position, alpha, whole(image));
}

void draw_image_alpha_at(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, int alpha, bool snap,
                         const Tulo::Rect& source)
{
    if (snap)
        draw_image_alpha(g, image, {truncated(position.x()), truncated(position.y())}, alpha, source);
    else
        draw_image_alpha_f(g, image, position, alpha, source);
}

void draw_image_alpha_at(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, int alpha, bool snap)
{
    draw_image_alpha_at(g, image, position, alpha, snap, whole(image));
}

void blit_image_alpha(Tulo::Graphics& g, Tulo::Image& image, math::Point2<int> position, int alpha)
{
    // The context must have a destination image here, as it is dereferenced at once.
    Tulo::Image& destination = *g.GetDestination();
    // The clipping to the destination is done by hand here. A 10-pixel-wide image at x = -3 is
    // placed at 0 with width 7, and its source rectangle then starts at 0 - (-3) = 3.
    const Tulo::Rect placed =
        Tulo::Intersect({position.x(), position.y(), image.GetWidth(), image.GetHeight()}, whole(destination));
    if (placed.width <= 0 || placed.height <= 0)
        return;
    const Tulo::Rect source{placed.x - position.x(), placed.y - position.y(), placed.width, placed.height};
    destination.Blit(&image, placed.x, placed.y, source, Tulo::Color(255, 255, 255, alpha), Tulo::DrawMode::normal);
}

void blit_image_alpha_f(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, int alpha)
{
    Tulo::Image& destination = *g.GetDestination();
    // The position keeps its fraction, so the placed rectangle is not cut in ints as in the int
    // form; the destination's bounds are handed to the blit as its clip instead.
    destination.BlitFloat(&image, position.x(), position.y(), whole(image), whole(destination),
                          Tulo::Color(255, 255, 255, alpha), Tulo::DrawMode::normal);
}

void draw_image_at(Tulo::Graphics& g, Tulo::Image& image, math::Point2<float> position, bool snap)
{
    if (snap)
        g.DrawImage(&image, truncated(position.x()), truncated(position.y()));
    else
        g.DrawImageFloat(&image, position.x(), position.y());
}

void draw_circle(Tulo::Graphics& g, Circle circle, Tulo::Color color, unsigned n)
{
    const Tulo::Color previous = g.GetColor();
    g.SetColor(color);
    constexpr float pi = std::numbers::pi_v<float>;
    // The division by n is reached only from the loop, which does not run for n = 0. With n = 4
    // the corners lie at 0, a quarter, a half and three quarters of the turn.
    const auto angle = [n](unsigned i) {
        return static_cast<float>(2.0 * static_cast<double>(pi) * static_cast<double>(i) / static_cast<double>(n));
    };
    for (unsigned i = 0; i < n; ++i) {
        const float a = angle(i);
        // The modulo makes the last segment end at angle 0 itself, so it meets the first corner
        // exactly instead of a rounded full turn.
        const float b = angle((i + 1) % n);
        const float px = circle.x + std::cos(a) * circle.radius;
        const float py = circle.y + std::sin(a) * circle.radius;
        const float qx = circle.x + std::cos(b) * circle.radius;
        const float qy = circle.y + std::sin(b) * circle.radius;
        g.DrawLine(truncated(px), truncated(py), truncated(qx), truncated(qy));
    }
    g.SetColor(previous);
}

void draw_triangle_outline(Tulo::Graphics& g, const std::array<TexturedVertex, 3>& vertices, Tulo::Color color)
{
    g.SetColor(color);
    for (int i = 0; i < 3; ++i) {
        const TexturedVertex& a = vertices[i];
        // The modulo joins the last vertex back to the first: edges 0-1, 1-2 and 2-0.
        const TexturedVertex& b = vertices[(i + 1) % 3];
        g.DrawLine(truncated(a.x), truncated(a.y), truncated(b.x), truncated(b.y));
    }
}

ImageRegion image_region(int width, int height)
{
    return {{0, 0}, {0, 0, width, height}};
}

void draw_frame(Tulo::Graphics& g, Tulo::Image& frame, const Tulo::Rect& rect)
{
    const int w = frame.GetWidth();
    const int h = frame.GetHeight();
    // In a rectangle larger than the picture the quarters would not meet and would leave a gap
    // between them.
    if (rect.width > w || rect.height > h)
        return;
    // For an odd size the right and bottom quarters take the extra pixel: a width of 5 splits into
    // 2 and 3.
    const int left = w / 2;
    const int top = h / 2;
    const int right = w - left;
    const int bottom = h - top;
    // The right quarters are aligned to the rectangle's right edge. A picture 100 wide over a
    // rectangle 60 wide at 0 gives x1 = 0 + 60 - 50 = 10, so the quarters overlap from 10 to 50,
    // and those drawn later lie on top.
    const int x1 = rect.x + rect.width - right;
    const int y1 = rect.y + rect.height - bottom;
    g.DrawImage(&frame, rect.x, rect.y, Tulo::Rect{0, 0, left, top});
    g.DrawImage(&frame, x1, rect.y, Tulo::Rect{left, 0, right, top});
    g.DrawImage(&frame, rect.x, y1, Tulo::Rect{0, top, left, bottom});
    g.DrawImage(&frame, x1, y1, Tulo::Rect{left, top, right, bottom});
}

math::Rect2<int> frame_inside(Tulo::MemoryImage& frame, const Tulo::Rect& rect)
{
    const int w = frame.GetWidth();
    const int h = frame.GetHeight();
    // A picture under 2 pixels in either direction has an empty quarter, and the scans below would
    // read row or column -1.
    if (rect.width > w || rect.height > h || w < 2 || h < 2)
        return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    const std::uint32_t* bits = frame.GetBits();
    // Pixels are stored row by row with the alpha in the top byte, so even a faint pixel counts as
    // covered.
    const auto covers = [&](int x, int y) { return (bits[y * w + x] >> 24) != 0; };
    // Across the left and right bands at the quarters' last and first rows, across the top and
    // bottom bands at their last and first columns.
    int left = 0, top = 0, right = 0, bottom = 0;
    // Each scan walks inward from the picture's edge and stops at its quarter's limit, so a
    // picture without a clear middle cannot lead it out of the buffer.
    while (left < w / 2 && covers(left, h / 2 - 1))
        ++left;
    while (top < h / 2 && covers(w / 2 - 1, top))
        ++top;
    while (right < w - w / 2 && covers(w - 1 - right, h / 2))
        ++right;
    while (bottom < h - h / 2 && covers(w / 2, h - 1 - bottom))
        ++bottom;
    // The bands are measured in the picture's pixels and apply unchanged, because the quarters are
    // drawn unscaled.
    return {rect.x + left, rect.y + top, rect.x + rect.width - right, rect.y + rect.height - bottom};
}

}  // namespace kovra::game::lib
