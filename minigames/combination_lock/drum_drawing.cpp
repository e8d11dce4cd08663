/*
 * Builds the bands of a picture bent round the drum and paints them. drum_triangles is pure
 * geometry with texture coordinates from 0 to 1; draw_on_drum fits those to the first cel, clips
 * and draws. Both depend on the same layout of six vertices a band, which the outline indexes
 * directly.
 */
#include "minigames/combination_lock/drum_drawing.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include <algorithm>
#include <cmath>

namespace kovra::combination_lock {

std::vector<Tulo::TriVertex> drum_triangles(int cel_width, int cel_height, float angle, float radius, int rows,
                                           math::Rect2i drum_rect)
{
    std::vector<Tulo::TriVertex> out;
    const int n = std::clamp(rows, 0, max_drum_rows);
    // The radius divides below; the negated test stops NaN as well as zero and negative values.
    if (n == 0 || !(radius > 0.0f))
        return out;
    const float cx = static_cast<float>(drum_rect.left() + drum_rect.right()) / 2.0f;
    const float cy = static_cast<float>(drum_rect.top() + drum_rect.bottom()) / 2.0f;
    const float left = cx - static_cast<float>(cel_width) / 2.0f;
    const float right = cx + static_cast<float>(cel_width) / 2.0f;
    // The picture's height is laid along the rim, so it spans height / radius radians: 30 on
    // radius 40 in 4 bands gives 0.1875 a band.
    const float d = (static_cast<float>(cel_height) / radius) / static_cast<float>(n);
    out.reserve(static_cast<std::size_t>(n) * 6);
    for (int k = 0; k < n; ++k) {
        // With centre 50, radius 40 and angle 1.196 the first edge is at 50 - 40 * 0.366, about
        // 35.35. A band's lower edge uses the same expression as the next one's upper edge, so no
        // gap opens between them.
        const float y0 = cy - radius * std::cos(angle + static_cast<float>(k) * d);
        const float y1 = cy - radius * std::cos(angle + static_cast<float>(k + 1) * d);
        const float v0 = static_cast<float>(k) / static_cast<float>(n);
        const float v1 = static_cast<float>(k + 1) / static_cast<float>(n);
        const Tulo::TriVertex top_left{left, y0, 0.0f, v0, 0};
        const Tulo::TriVertex top_right{right, y0, 1.0f, v0, 0};
        const Tulo::TriVertex bottom_left{left, y1, 0.0f, v1, 0};
        const Tulo::TriVertex bottom_right{right, y1, 1.0f, v1, 0};
        // Two triangles share the diagonal. Offsets 0 and 4 are the top left and bottom right
        // corners, which the outline needs, so keep the order.
        out.insert(out.end(), {top_left, top_right, bottom_left, top_right, bottom_right, bottom_left});
    }
    return out;
}

void draw_on_drum(Tulo::Graphics* g, Tulo::Image* image, float angle, float radius, int rows, math::Rect2i drum_rect,
                  bool outline)
{
    if (!image || image->GetCelWidth() <= 0 || image->GetCelHeight() <= 0)
        return;
    std::vector<Tulo::TriVertex> triangles =
        drum_triangles(image->GetCelWidth(), image->GetCelHeight(), angle, radius, rows, drum_rect);
    if (triangles.empty())
        return;
    // Texture coordinates span the whole picture; keep them inside the first cel.
    const float u_scale = static_cast<float>(image->GetCelWidth()) / static_cast<float>(image->GetWidth());
    // A picture 240 tall with cels of 60 gives 0.25; a picture of a single cel gives 1.
    const float v_scale = static_cast<float>(image->GetCelHeight()) / static_cast<float>(image->GetHeight());
    for (Tulo::TriVertex& vertex : triangles) {
        vertex.u *= u_scale;
        vertex.v *= v_scale;
    }
    // Clip and outline colour are set on a copy, since the caller goes on drawing other layers
    // with g.
    Tulo::Graphics clipped(*g);
    clipped.IntersectClip(drum_rect.left(), drum_rect.top(), drum_rect.width(), drum_rect.height());
    clipped.DrawTrianglesTex(image, triangles.data(), static_cast<int>(triangles.size() / 3));
    if (!outline)
        return;
    clipped.SetColor(Tulo::Color(255, 0, 0, 100));
    for (std::size_t t = 0; t < triangles.size(); t += 6) {
        const Tulo::TriVertex& a = triangles[t];
        const Tulo::TriVertex& b = triangles[t + 4];
        // Beyond the top or bottom of the drum the projection folds back and b can lie above a, so
        // the smaller y and the absolute height are taken.
        clipped.DrawRect(static_cast<int>(a.x), static_cast<int>(std::min(a.y, b.y)), static_cast<int>(b.x - a.x),
                         static_cast<int>(std::fabs(b.y - a.y)));
    }
}

}  // namespace kovra::combination_lock
