/*
 * Stateless helpers for controls. The faded drawing works out the visible rectangle itself and
 * blits straight to the destination, while the stretched one goes through the drawing context.
 */
#include "corvel/utils/draw_functions.h"

#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include <algorithm>
#include <cstdio>

namespace kovra::corvel {

void draw_image_alpha(Tulo::Image* image, Tulo::Graphics* g, int x, int y, float alpha, Tulo::DrawMode draw_mode)
{
    // The negated comparison also turns away a NaN alpha, which "alpha <= 0" would let through.
    if (!image || !g || !(alpha > 0.0f))
        return;
    alpha = std::min(alpha, 1.0f);
    const int px = static_cast<int>(static_cast<float>(x) + g->GetTranslateX() + 0.5f);
    const int py = static_cast<int>(static_cast<float>(y) + g->GetTranslateY() + 0.5f);
    Tulo::Image* destination = g->GetDestination();
    const Tulo::Rect placed{px, py, image->GetWidth(), image->GetHeight()};
    const Tulo::Rect whole{0, 0, destination->GetWidth(), destination->GetHeight()};
    const Tulo::Rect drawn = Tulo::Intersect(Tulo::Intersect(placed, whole), g->GetClipRect());
    if (drawn.width <= 0 || drawn.height <= 0)
        return;
    const Tulo::Color colour(255, 255, 255, static_cast<int>(alpha * 255 + 0.5f));
    // The source part is the visible rectangle seen from the image's own corner: placed at 95 and
    // clipped from 98 on, the image is read from its column 3.
    destination->Blit(image, drawn.x, drawn.y, Tulo::Rect{drawn.x - px, drawn.y - py, drawn.width, drawn.height}, colour,
                      draw_mode);
}

void draw_image_stretched(Tulo::Image* image, Tulo::Graphics* g, int x, int y, int w, int h)
{
    if (!image || !g || w == 0 || h == 0)
        return;
    g->DrawImage(image, x, y, w, h);
}

std::string zero_padded(std::uint32_t n)
{
    // A 32-bit number has at most ten digits, so it fits with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%05u", static_cast<unsigned>(n));
    return text;
}

math::Rect2<int> intersect(math::Rect2<int> a, math::Rect2<int> b)
{
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::min(a.right(), b.right()),
            std::min(a.bottom(), b.bottom())};
}

}  // namespace kovra::corvel
