/*
 * Draws the small pieces of the developer display with the caller's graphics. Coordinates are
 * computed as floats and cut to whole pixels only in the draw calls.
 */
#include "minigames/walk/walk_debug_text.h"

#include "minigames/common/minigame_config.h"

#include "base/log/report.h"
#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"

#include <cmath>

namespace kovra::walk {

void draw_debug_text(Tulo::Graphics* g, const std::string& text, math::Point2i at, Tulo::Color color)
{
    corvel::Skin* skin = corvel::Skin::instance();
    Tulo::Font* font = skin ? skin->try_font("DebugFont") : nullptr;
    if (!font) {
        // Told once, not every frame: the texts are drawn each frame.
        static bool told = false;
        // Without a skin the flag stays clear, so a skin that appears later without the font is
        // still reported.
        if (skin && !told)
            told = !KOVRA_EXPECT(font);  // the skin lacks "DebugFont"
        return;
    }
    const Tulo::Color saved = g->GetColor();
    g->SetFont(font);
    g->SetColor(color);
    // Each char becomes one UTF-16 unit, with no decoding, so the text must be plain ASCII to come
    // out right.
    g->DrawString(std::u16string(text.begin(), text.end()), at.x(), at.y());
    g->SetColor(saved);
}

void fill_marker_square(Tulo::Graphics* g, math::Point2<float> p)
{
    const float r = minigames::place_radius.value();
    g->FillRect(static_cast<int>(p.x() - r), static_cast<int>(p.y() - r), static_cast<int>(2 * r),
                static_cast<int>(2 * r));
}

void draw_arrow(Tulo::Graphics* g, math::Point2<float> a, math::Point2<float> b)
{
    const float dx = b.x() - a.x();
    const float dy = b.y() - a.y();
    const float length_squared = dx * dx + dy * dy;
    // Written as a negated comparison so that a NaN length also returns here, before the division
    // below.
    if (!(length_squared > 1.0f))
        return;
    const float length = std::sqrt(length_squared);
    const float ux = dx / length;
    const float uy = dy / length;
    const float nx = uy;
    const float ny = -ux;
    const auto line = [g](float x1, float y1, float x2, float y2) {
        g->DrawLine(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
    };
    line(a.x(), a.y(), b.x(), b.y());
    // Each stroke runs 10 back along the line and 3 to one side. For a = (0, 0) and b = (20, 0)
    // they end at (10, 3) and (10, -3).
    line(b.x(), b.y(), b.x() - 10 * ux - 3 * nx, b.y() - 10 * uy - 3 * ny);
    line(b.x(), b.y(), b.x() - 10 * ux + 3 * nx, b.y() - 10 * uy + 3 * ny);
}

}  // namespace kovra::walk
