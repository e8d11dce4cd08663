// The play desktop's developer overlays, each behind its "debug/@" switch: the frame rate, the
// game's lives and points, the outlines or boxes of the objects' shapes, the level's folder.

#include "gui/desktop/game_desktop.h"

#include "base/debug/profiler.h"
#include "core/game_lib_strings.h"
#include "corvel/shell/app.h"
#include "corvel/skins/skin.h"
#include "corvel/utils/app_host.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "gui/desktop/desktop_config.h"
#include "gui/desktop/game_desktop_impl.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/presentation.h"
#include "logic/geometry/shape.h"

#include <array>
#include <cmath>
#include <string>

namespace kovra::game::gui {

namespace {

// Widens char by char with no decoding, which is exact for ASCII text.
std::u16string overlay_text(const std::string& text) { return {text.begin(), text.end()}; }

// Selects "DebugFont" in white; false without the font.
bool overlay_pen(Tulo::Graphics& g)
{
    // The skin or its font may be missing; callers then skip their text. On success the font and
    // the white colour stay set on g for whatever is drawn next.
    corvel::Skin* skin = corvel::Skin::instance();
    Tulo::Font* font = skin ? skin->try_font("DebugFont") : nullptr;
    if (!font)
        return false;
    g.SetFont(font);
    g.SetColor(Tulo::Color(255, 255, 255, 255));
    return true;
}

// The label at the point and the number right-aligned to the width of the sample text.
void overlay_label_and_number(Tulo::Graphics& g, const char* label, const char* sample, int number, int x, int y)
{
    // Uses the font already set on g, so overlay_pen must have returned true first.
    Tulo::Font* font = g.GetFont();
    g.DrawString(overlay_text(label), x, y);
    const std::u16string value = overlay_text(std::to_string(number));
    // With a sample 80 pixels wide and a value 20 wide, the number starts at x + 60 and ends at x
    // + 80, so its right edge holds still as digits come and go.
    g.DrawString(value, x + font->TextWidth(overlay_text(sample)) - font->TextWidth(value), y);
}

void overlay_polygon(Tulo::Graphics& g, const std::array<math::Point2f, 4>& corners)
{
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The modulo closes the outline: with four corners, i = 3 joins corner 3 back to corner 0.
        const math::Point2f a = corners[i], b = corners[(i + 1) % corners.size()];
        g.DrawLine(static_cast<int>(a.x()), static_cast<int>(a.y()), static_cast<int>(b.x()), static_cast<int>(b.y()));
    }
}

}  // namespace

// The switches are read on each call, so a change shows at the next draw. The overlays are
// independent: one that lacks its font does not stop the others.
void GameDesktop::Impl::draw_overlays(Tulo::Graphics& g)
{
    if (desktop_config::draw_fps.value()) {
        ProfileScope scope("draw_fps");
        const corvel::AppHost* host = this->host.app_host();
        const auto* app = host ? dynamic_cast<const corvel::App*>(&host->application()) : nullptr;
        const math::Vector2i at = lib::str_to_vector2i(desktop_config::fps_out_pos.value(), true);
        if (app && overlay_pen(g)) {
            overlay_label_and_number(g, "Fps:", "Fps: 999", static_cast<int>(app->fps()), at.x(), at.y());
            // One line spacing lower: at y = 10 with a spacing of 16, this row is drawn at 26.
            overlay_label_and_number(g, "fps_min:", "fps_min: 999", static_cast<int>(app->slowest_fps()), at.x(),
                                     at.y() + g.GetFont()->GetLineSpacing());
        }
    }
    if (desktop_config::draw_stats.value())
        draw_stats(g);
    // Either switch starts the one walk over the renderers; draw_shapes tests both again for each
    // object.
    if (desktop_config::draw_shapes.value() || desktop_config::draw_shapes_rects.value())
        draw_shapes(g);
    if (desktop_config::draw_level_name.value()) {
        ProfileScope scope("draw_level_name");
        if (overlay_pen(g))
            g.DrawString(overlay_text(level.base_path()), 0, 20);
    }
}

void GameDesktop::Impl::draw_stats(Tulo::Graphics& g)
{
    ProfileScope scope("GameDesktop::Impl_::draw_stats()");
    if (!overlay_pen(g))
        return;
    g.DrawString(overlay_text("Lifes: " + std::to_string(game.lives())), 30, 100);
    g.DrawString(overlay_text("Points: " + std::to_string(game.points())), 30, 120);
}

void GameDesktop::Impl::draw_shapes(Tulo::Graphics& g)
{
    ProfileScope scope("GameDesktop::Impl_::draw_shapes()");
    // Set again here because the text overlays leave the pen white.
    g.SetColor(Tulo::Color(0, 0, 0, 255));
    for (const auto& entry : renderers.renderers()) {
        auto* renderer = dynamic_cast<ObjRenderer*>(entry.get());
        // Null for a renderer of another kind and for an object with no presentation yet. A
        // non-null presentation also proves renderer non-null, which the next line relies on.
        obj_drawer::Presentation* presentation = renderer ? renderer->drawer().presentation_last() : nullptr;
        const std::shared_ptr<logic::Shape> shape = presentation ? renderer->shape() : nullptr;
        if (!shape || !shape->is_ready())
            continue;
        if (desktop_config::draw_shapes.value()) {
            // The image's frame carried to the screen as drawn: a turned or warped object shows so.
            const math::Rect2<int> r = presentation->current_frame_record().rect;
            const auto at = [&](int x, int y) {
                return shape->image_to_level({static_cast<float>(x), static_cast<float>(y)});
            };
            // The corners go round the frame in order, so the four lines form its outline and not
            // a crossed figure.
            overlay_polygon(g, {at(r.left(), r.top()), at(r.right(), r.top()), at(r.right(), r.bottom()),
                                at(r.left(), r.bottom())});
        }
        if (desktop_config::draw_shapes_rects.value()) {
            // Unlike the outline, this box stays upright for a turned object. The casts drop the
            // fraction: 10.9 is drawn at 10.
            const math::Rect2<float> box = shape->bounding_box();
            g.DrawRect(static_cast<int>(box.left()), static_cast<int>(box.top()), static_cast<int>(box.width()),
                       static_cast<int>(box.height()));
        }
    }
}

}  // namespace kovra::game::gui
