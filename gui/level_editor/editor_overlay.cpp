// The overlay drawn over the level: place squares, the selection frame, the texture quad, the
// brush and the texts; also the per-frame drag steps and the mask painting, which need the mouse
// point of the frame being drawn.

#include "gui/level_editor/editor_interface.h"

#include "base/debug/profiler.h"
#include "core/session/session.h"
#include "corvel/skins/skin.h"
#include "framework/image/color.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/editor_config.h"
#include "gui/level_editor/moveable_point.h"
#include "gui/lib/brush_mask.h"
#include "gui/view/level_positions.h"
#include "logic/game/game.h"
#include "logic/objects_data/mask_data.h"
#include "logic/objects_data/objs_data_reader.h"
#include "platform/text.h"

#include <cmath>
#include <string>

namespace kovra::game::gui {

namespace {

// The cursor kind the brush shows in place of the pointer.
constexpr int overlay_brush_cursor_kind = 11;

constexpr const char* overlay_font_id = "DebugFont";

// The cast drops the fraction toward zero, so 7.9 gives 7 and both -0.5 and 0.5 give 0.
int overlay_pixel(float v) { return static_cast<int>(v); }

// A black 6 by 6 square with a white 2 by 2 centre: for (100, 50) the black starts at (97, 47) and
// the white at (99, 49). The colour is left white, and draw_texture_quad relies on that for the
// corner digit it draws next.
void overlay_fill_handle(Tulo::Graphics& g, math::Point2f at)
{
    g.SetColor(Tulo::Color(0, 0, 0));
    g.FillRect(overlay_pixel(at.x() - 3.0f), overlay_pixel(at.y() - 3.0f), 6, 6);
    g.SetColor(Tulo::Color(255, 255, 255));
    g.FillRect(overlay_pixel(at.x() - 1.0f), overlay_pixel(at.y() - 1.0f), 2, 2);
}

}  // namespace

// show_brush_cursor() needs both functions, since it must read the old cursor kind before
// replacing it; restore_cursor() needs only the setter.
void EditorInterface::set_cursor_access(std::function<int()> cursor_kind, std::function<void(int)> set_cursor_kind)
{
    m_cursor_kind = std::move(cursor_kind);
    m_set_cursor_kind = std::move(set_cursor_kind);
}

void EditorInterface::on_draw(Tulo::Graphics& g)
{
    ProfileScope scope("EditorInterface::on_draw()");
    if (logic::Game* game = m_desktop->game(); game && game->editor_mode() == 1)
        draw_overlay(g, *game);
    // Stored after the drawing, because paint_mask() still needs the previous frame's point as the
    // start of its stroke. It is also kept up to date outside editor mode, so a first stroke does
    // not start from an old point.
    m_last_mouse = m_desktop->mouse_position();
}

// A hidden editor covers nothing, so painting then works over its area as well.
bool EditorInterface::mouse_over_interface(math::Point2<int> mouse) const
{
    return is_visible() && contains(mouse);
}

void EditorInterface::draw_overlay(Tulo::Graphics& g, logic::Game& game)
{
    const math::Point2<int> mouse = m_desktop->mouse_position();
    const math::Point2f mouse_f = m_desktop->mouse_position_f();
    const bool over_interface = mouse_over_interface(mouse);

    // Over the editor's own panel the brush gives way to the normal pointer, and the painting test
    // below uses the same condition.
    if (m_mode == mode_mask_paint && !over_interface) {
        show_brush_cursor();
        draw_brush(g);
    } else {
        restore_cursor();
    }
    if (m_mode == mode_mask_paint && !over_interface && (m_select_held || m_context_held))
        paint_mask(game, mouse);

    Tulo::Font* font = overlay_font();
    g.SetFont(font);
    g.SetColor(Tulo::Color(0, 0, 0));
    g.DrawString(platform::ansi_to_utf16(std::to_string(m_places.places().size())), 600, 500);

    logic::Place* selected = selected_place();
    // The handle moves first, so the parameters copied next hold the point after this frame's step
    // and apply_params() runs with the new values.
    if (m_handle) {
        m_handle->drag_to(mouse_f);
        if (selected)
            if (const logic::Position* position = current_position(*selected)) {
                m_callbacks.param_x = position->point().x();
                m_callbacks.param_y = position->point().y();
            }
        apply_params();
    }
    // The shift is worked out from the stored start values, not added up frame by frame, so
    // rounding does not build up. With a start offset of (5, 5) and the mouse moved by (10, -3),
    // the shift becomes (15, 2).
    if (m_shadow_drag && !game.is_paused() && selected) {
        const math::Vector2f moved = mouse_f - m_shadow_drag_mouse;
        selected->obj_creation_data().shadow_shift =
            math::Vector2f(m_shadow_drag_offset.x() + moved.x(), m_shadow_drag_offset.y() + moved.y());
    }

    draw_place_squares(g, game);
    if (selected)
        if (logic::Position* position = current_position(*selected);
            position && position_on_plane(*position, m_plane_index)) {
            // The frame starts two pixels outside the filled square: with a radius of 5 and p.x()
            // at 100, the square starts at 95 with width 10 and the frame at 93 with width 13.
            const float r = editor_config::place_radius.value();
            const math::Point2f p = absolute_position(game, *position);
            g.SetColor(Tulo::Color(0, 0, 0));
            g.DrawRect(overlay_pixel(p.x() - r - 2.0f), overlay_pixel(p.y() - r - 2.0f), overlay_pixel(2.0f * r + 3.0f),
                       overlay_pixel(2.0f * r + 3.0f));
            if (m_mode == mode_texture)
                draw_texture_quad(g, *selected, *position, p);
        }

    // The squares, the frame and the quad above are drawn even when the editor is hidden; only the
    // texts depend on it being visible.
    if (!is_visible())
        return;
    draw_planes_info(g);
    if (selected && (m_mode == mode_mask_paint || m_mode == mode_mask_create)) {
        // Stays empty when the selected place has no mask, and the label is then drawn without a
        // name.
        std::string name;
        if (const auto mask = mask_of(*selected))
            name = mask->name();
        draw_overlay_text(g, "Mask name = " + name, "menu/editor-interface/mask_source");
    }
}

// Draws one square for each place whose current position lies on the edited plane; places without
// a position are skipped. The radius is half the side.
void EditorInterface::draw_place_squares(Tulo::Graphics& g, logic::Game& game)
{
    const float r = editor_config::place_radius.value();
    for (logic::Place& place : m_places.places()) {
        const logic::Position* position = current_position(place);
        if (!position || !position_on_plane(*position, m_plane_index))
            continue;
        const math::Point2f p = absolute_position(game, *position);
        // Blue marks a place that has no object name yet, red one that has.
        g.SetColor(place.obj_name().empty() ? Tulo::Color(0, 0, 255) : Tulo::Color(255, 0, 0));
        g.FillRect(overlay_pixel(p.x() - r), overlay_pixel(p.y() - r), overlay_pixel(2.0f * r), overlay_pixel(2.0f * r));
    }
}

// Corners of drawing block 0 are stored relative to the image's origin, so each is added to the
// level point less the image offset. Every pass draws one corner with its digit, the edge to the
// next corner and the middle handle of the edge before it, so four passes cover all eight handles.
void EditorInterface::draw_texture_quad(Tulo::Graphics& g, const logic::Place& place, const logic::Position& position,
                                        math::Point2f level_point)
{
    static const Tulo::Color edge_colors[4] = {Tulo::Color(255, 255, 255), Tulo::Color(255, 0, 0),
                                               Tulo::Color(0, 255, 0), Tulo::Color(0, 0, 255)};
    const logic::PositionDrawingParams& block = position.drawing_params(0);
    const math::Point2f base = level_point - image_offset(place);
    const auto at = [&](math::Point2f corner) { return base + math::Vector2f(corner.x(), corner.y()); };
    for (int i = 0; i < 4; ++i) {
        const math::Point2f c = at(block.corner(i));
        overlay_fill_handle(g, c);
        g.DrawString(std::u16string(1, static_cast<char16_t>(u'0' + i)), overlay_pixel(c.x()), overlay_pixel(c.y()));
        const math::Point2f next = at(block.corner((i + 1) % 4));
        g.SetColor(edge_colors[i]);
        g.DrawLine(overlay_pixel(c.x()), overlay_pixel(c.y()), overlay_pixel(next.x()), overlay_pixel(next.y()));
        // Adding 3 modulo 4 steps back one corner without going negative: corner 0 pairs with
        // corner 3. With those at (0, 0) and (0, 40), the handle sits at (0, 20) from the base.
        const math::Point2f prev = block.corner((i + 3) % 4);
        const math::Point2f own = block.corner(i);
        overlay_fill_handle(g, at({(prev.x() + own.x()) * 0.5f, (prev.y() + own.y()) * 0.5f}));
    }
}

void EditorInterface::draw_brush(Tulo::Graphics& g)
{
    const math::Point2<int> mouse = m_desktop->mouse_position();
    const auto brush = make_brush();
    if (!brush)
        return;
    for (const lib::BrushMask::Point& dot : brush->points) {
        g.SetColor(Tulo::Color(255, 255, 255, dot.alpha));
        g.DrawRect(mouse.x() + dot.dx, mouse.y() + dot.dy, 1, 1);
    }
}

// Built anew on each call from the current brush size, so a changed size shows in the next frame.
// Callers must test the result for null.
std::shared_ptr<const lib::BrushMask> EditorInterface::make_brush() const
{
    lib::BrushParams params;
    params.size = m_callbacks.param_brush_size;
    params.alpha_max = 255.0f;
    params.smooth_len = 0.0f;
    return lib::create_brush_mask(params);
}

// Paints the selected place's mask along the mouse's path since the last frame. It does nothing
// without a selected place, its mask, the data manager or a brush.
void EditorInterface::paint_mask(logic::Game& game, math::Point2<int> mouse)
{
    logic::Place* selected = selected_place();
    const auto mask = selected ? mask_of(*selected) : nullptr;
    const auto& manager = game.objs_data_manager();
    if (!mask || !manager)
        return;
    const auto brush = make_brush();
    if (!brush)
        return;
    // One step per pixel from last frame's point to this one, ending exactly on this one.
    const math::Point2f from(static_cast<float>(m_last_mouse.x()), static_cast<float>(m_last_mouse.y()));
    const math::Vector2f stroke(static_cast<float>(mouse.x() - m_last_mouse.x()),
                                static_cast<float>(mouse.y() - m_last_mouse.y()));
    const float length = stroke.length();
    // A resting mouse gives length 0; the zero vector avoids dividing by it, and the loop still
    // runs once, so a press without movement leaves one dab.
    const math::Vector2f unit = length > 0.0f ? stroke / length : math::Vector2f(0.0f, 0.0f);
    // The bound of length + 1 with the clamp below adds the end point: a length of 2.5 gives steps
    // at 0, 1, 2 and 2.5.
    for (float t = 0.0f; t < length + 1.0f; t += 1.0f) {
        const math::Point2f p = from + unit * std::min(t, length);
        const int px = overlay_pixel(p.x());
        const int py = overlay_pixel(p.y());
        for (const lib::BrushMask::Point& dot : brush->points) {
            // Each dot is converted from level to plane coordinates on its own, in window 0 and on
            // the edited plane, because the mask is painted by cells of that plane.
            const math::Point2f q = plane_local_position(
                game, 0, static_cast<std::int32_t>(m_plane_index),
                {static_cast<float>(px + dot.dx), static_cast<float>(py + dot.dy)});
            const math::Point2i cell(overlay_pixel(q.x()), overlay_pixel(q.y()));
            // The select button raises cells and the context button lowers them. A dot of alpha
            // 200 passes 200 when raising and 55 when lowering; with both held, both calls are
            // made in this order.
            if (m_select_held)
                mask->paint_cell(*manager, cell, static_cast<std::uint8_t>(dot.alpha), core::MaskData::raise_only);
            if (m_context_held)
                mask->paint_cell(*manager, cell, static_cast<std::uint8_t>(255 - dot.alpha),
                                 core::MaskData::lower_only);
        }
    }
}

// The mask is found by the place's object name; without a session or a reader the result is null.
std::shared_ptr<core::MaskData> EditorInterface::mask_of(const logic::Place& place) const
{
    core::Session* session = m_desktop->session();
    core::ObjsDataReader* reader = session ? session->objs_data_reader() : nullptr;
    return reader ? reader->mask_data(place.obj_name().str()) : nullptr;
}

void EditorInterface::show_brush_cursor()
{
    if (!m_cursor_kind || !m_set_cursor_kind)
        return;
    // The kind shown before the brush came is kept once, so leaving the paint mode gives it back.
    if (!m_cursor_before_brush)
        m_cursor_before_brush = m_cursor_kind();
    m_set_cursor_kind(overlay_brush_cursor_kind);
}

// Called in every overlay frame without the brush. Clearing the saved kind makes the later calls
// do nothing and lets the next use of the brush save a fresh one.
void EditorInterface::restore_cursor()
{
    if (!m_cursor_before_brush || !m_set_cursor_kind)
        return;
    m_set_cursor_kind(*m_cursor_before_brush);
    m_cursor_before_brush.reset();
}

Tulo::Font* EditorInterface::overlay_font() const
{
    corvel::Skin* skin = corvel::Skin::instance();
    return skin ? skin->font(overlay_font_id) : nullptr;
}

void EditorInterface::draw_overlay_text(Tulo::Graphics& g, const std::string& text, const std::string& skin_path)
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (!skin)
        return;
    const math::Point2i at = skin->position(skin_path);
    Tulo::Font* font = overlay_font();
    const std::u16string wide = platform::ansi_to_utf16(text);
    // The level under the panel may be as dark as the text: a light band keeps it readable.
    if (font) {
        constexpr int margin = 2;
        g.SetColor(Tulo::Color(236, 233, 216, 230));
        // The text's y is its baseline, so the band starts an ascent higher. With y 100, ascent 10
        // and height 13, it starts at 88 and is 17 tall.
        g.FillRect(at.x() - margin, at.y() - font->GetAscent() - margin, font->TextWidth(wide) + 2 * margin,
                   font->GetHeight() + 2 * margin);
    }
    g.SetColor(Tulo::Color(0, 0, 0));
    g.SetFont(font);
    g.DrawString(wide, at.x(), at.y());
}

// The plane index counts from 0 but is shown from 1: index 0 of five planes reads "Plane: 1 of 5".
// Without a game the total is 0.
void EditorInterface::draw_planes_info(Tulo::Graphics& g)
{
    const logic::Game* game = m_desktop->game();
    const std::size_t planes = game ? game->planes().size() : 0;
    draw_overlay_text(g, "Plane: " + std::to_string(m_plane_index + 1) + " of " + std::to_string(planes),
                      "menu/editor-interface/planes_info");
}

}  // namespace kovra::game::gui
