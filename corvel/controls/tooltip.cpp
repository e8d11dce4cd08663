/*
 * Draws a resizable frame around one content control and keeps the tooltip's size equal to the
 * content plus padding. The frame image is cut into nine pieces, and drawing keeps the corners at
 * their own size while stretching the edges and the centre. Borders and padding come from the skin
 * and must be known before the image is cut. Mirroring swaps them, cuts a flipped copy of the
 * source and lays out again, so a tooltip should be mirrored before place_at() reads its size and
 * direction.
 */
#include "corvel/controls/tooltip.h"

#include "corvel/controls/control_impl.h"
#include "corvel/skins/skin.h"
#include "corvel/utils/app_host.h"
#include "corvel/utils/image_flip.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/widgets/widget_manager.h"

#include <algorithm>

namespace kovra::corvel {

namespace {

// The piece of the source image as a picture of its own; null when the rectangle is empty.
std::unique_ptr<Tulo::MemoryImage> cut_piece(Tulo::Image& source, Tulo::Rect r)
{
    // Rectangles clipped to nothing arrive here with a zero or negative size, which must not reach
    // SetSize().
    if (r.width <= 0 || r.height <= 0)
        return nullptr;
    auto piece = std::make_unique<Tulo::MemoryImage>();
    piece->SetSize(r.width, r.height);
    // Only a memory image offers its pixels for copying; another kind is drawn into a cleared
    // piece instead. The copy does no clipping, so r must lie inside the source.
    auto* memory = dynamic_cast<Tulo::MemoryImage*>(&source);
    const std::uint32_t* from = memory ? memory->GetBits() : nullptr;
    std::uint32_t* to = piece->GetBits();
    if (from && to) {
        // A copy, not a draw: translucent pixels keep their values.
        const int stride = source.GetWidth();
        for (int y = 0; y < r.height; ++y)
            std::copy_n(from + static_cast<std::ptrdiff_t>(r.y + y) * stride + r.x, r.width,
                        to + static_cast<std::ptrdiff_t>(y) * r.width);
        // The pixels were written through a raw pointer, so the image has to be told that they
        // changed.
        piece->MarkBitsChanged();
    } else {
        piece->ClearToTransparent();
        Tulo::Graphics g(piece.get());
        g.DrawImage(&source, 0, 0, r);
    }
    return piece;
}

}  // namespace

// Defined here, where MemoryImage is a complete type, as destroying the pieces requires.
TooltipFrame::TooltipFrame() = default;
TooltipFrame::~TooltipFrame() = default;

int Tooltip::application_width() const
{
    return m_app ? m_app->window_size().width() : Skin::screen_dimensions().width();
}

Tooltip::Tooltip(const std::string& skin_path, const AppHost* app)
    : m_frame(std::make_unique<TooltipFrame>()), m_app(app)
{
    read_frame(skin_path);
    widget()->SetSeeThrough(true);  // the frame may have transparent parts
}

Tooltip::Tooltip(const std::string& skin_path, std::shared_ptr<Control> content) : Tooltip(skin_path)
{
    set_content(std::move(content));
}

Tooltip::~Tooltip()
{
    hide();
    // The content is a child: it leaves before this control goes.
    if (m_frame->content)
        m_frame->content->detach();
}

void Tooltip::read_frame(const std::string& skin_path)
{
    TooltipFrame& f = *m_frame;
    f.skin_path = skin_path;
    // Without this skin the frame keeps its initial values and has no pieces to draw.
    Skin* common = Skin::second_instance();
    if (!common)
        return;
    const std::string border = skin_path + "/border";
    const std::string padding = skin_path + "/padding";
    f.border_left = common->int_value(border, "left", 0);
    f.border_top = common->int_value(border, "top", 0);
    f.border_right = common->int_value(border, "right", 0);
    f.border_bottom = common->int_value(border, "bottom", 0);
    // The borders are read first because they are the defaults: a left border of 8 with no left
    // padding given makes the padding 8.
    f.padding_left = common->int_value(padding, "left", f.border_left);
    f.padding_top = common->int_value(padding, "top", f.border_top);
    f.padding_right = common->int_value(padding, "right", f.border_right);
    f.padding_bottom = common->int_value(padding, "bottom", f.border_bottom);
    // The pieces are copies, but mirroring reads the source again, so the image has to stay alive
    // for that.
    f.source = common->try_image(skin_path);
    if (f.source)
        slice_frame(f.source);
}

void Tooltip::slice_frame(Tulo::Image* image)
{
    TooltipFrame& f = *m_frame;
    const int l = f.border_left, t = f.border_top, r = f.border_right, b = f.border_bottom;
    const int w = image->GetWidth(), h = image->GetHeight();
    // Borders larger than the image leave the pieces between them empty rather than negative.
    const int middle_w = std::max(0, w - l - r);
    const int middle_h = std::max(0, h - t - b);
    // The order must match TooltipFrame::Piece, by which draw() picks the pieces. For a 30 x 20
    // image with borders of 8 left and right and 6 top and bottom, the centre is {8, 6, 14, 8} and
    // the right edge starts at x 22.
    const Tulo::Rect rects[9] = {
        {0, t, l, middle_h},         // left edge
        {l, 0, middle_w, t},         // top edge
        {w - r, t, r, middle_h},     // right edge
        {l, h - b, middle_w, b},     // bottom edge
        {0, 0, l, t},                // top-left corner
        {w - r, 0, r, t},            // top-right corner
        {0, h - b, l, b},            // bottom-left corner
        {w - r, h - b, r, b},        // bottom-right corner
        {l, t, middle_w, middle_h},  // centre
    };
    for (int i = 0; i < 9; ++i) {
        Tulo::Rect rect = rects[i];
        // Only what lies inside the image is cut.
        const int right = std::min(rect.x + rect.width, w);
        const int bottom = std::min(rect.y + rect.height, h);
        rect.x = std::max(rect.x, 0);
        rect.y = std::max(rect.y, 0);
        // The far edges are already fixed, so a rectangle starting outside is shortened, not
        // shifted. With an image 10 wide and a right border of 12, x goes from -2 to 0 and the
        // width from 12 to 10.
        rect.width = right - rect.x;
        rect.height = bottom - rect.y;
        f.pieces[static_cast<std::size_t>(i)] = cut_piece(*image, rect);
    }
}

void Tooltip::set_content(std::shared_ptr<Control> content)
{
    if (content)
        attach_to(content.get());
    m_frame->content = std::move(content);
    // The base version is named on purpose: TextTooltip::update_layout() calls set_content(), so
    // reaching it from here would recurse without end.
    Tooltip::update_layout();
}

void Tooltip::set_frame_image(Tulo::Image* image)
{
    m_frame->source = image;
    // A null image cuts nothing, so the pieces from before stay in use.
    if (image)
        slice_frame(image);
}

void Tooltip::update_layout()
{
    Control* content = m_frame->content.get();
    if (!content)
        return;
    const TooltipFrame& f = *m_frame;
    content->set_position({f.padding_left, f.padding_top});
    const math::Dimensions2i size = content->dimensions();
    set_dimensions({f.padding_left + size.width() + f.padding_right, f.padding_top + size.height() + f.padding_bottom});
}

// The same sum as in update_layout(), but nothing is moved or resized; with no content only the
// padding is left.
math::Dimensions2i Tooltip::preferred_dimensions() const
{
    const TooltipFrame& f = *m_frame;
    const math::Dimensions2i size = f.content ? f.content->dimensions() : math::Dimensions2i{0, 0};
    return {size.width() + f.padding_left + f.padding_right, size.height() + f.padding_top + f.padding_bottom};
}

void Tooltip::mirror_horizontally()
{
    TooltipFrame& f = *m_frame;
    // Swapped before the cut, because slice_frame() measures the flipped picture with these
    // borders. Borders of 4 left and 12 right become 12 and 4, matching where the flip puts them;
    // a second call restores the first state.
    std::swap(f.padding_left, f.padding_right);
    std::swap(f.border_left, f.border_right);
    f.mirrored_horizontally = !f.mirrored_horizontally;
    recut_mirrored();
}

void Tooltip::mirror_vertically()
{
    TooltipFrame& f = *m_frame;
    std::swap(f.padding_top, f.padding_bottom);
    std::swap(f.border_top, f.border_bottom);
    f.mirrored_vertically = !f.mirrored_vertically;
    recut_mirrored();
}

void Tooltip::recut_mirrored()
{
    TooltipFrame& f = *m_frame;
    // The source stays as it is; a flipped copy is cut and dropped.
    if (f.source)
        if (auto copy = cut_piece(*f.source, {0, 0, f.source->GetWidth(), f.source->GetHeight()})) {
            // The copy starts unflipped each time, so both flags are applied, not just the one
            // that has changed.
            if (f.mirrored_horizontally)
                flip_image_horizontally(*copy);
            if (f.mirrored_vertically)
                flip_image_vertically(*copy);
            slice_frame(copy.get());
        }
    // The padding may have changed sides, so the content has to move even when there is no image
    // to cut.
    if (f.content)
        update_layout();
}

bool Tooltip::is_shown() const
{
    // A widget outside any manager cannot be shown, hence the null test before the popup is
    // compared.
    const Tulo::WidgetManager* manager = widget()->Manager();
    return manager && manager->Popup() == widget();
}

void Tooltip::hide()
{
    if (Tulo::WidgetManager* manager = widget()->Manager())
        manager->DismissPopup();
}

void Tooltip::place_at(const std::shared_ptr<Tooltip>& tooltip, math::Point2i anchor, int gap)
{
    if (!tooltip)
        return;
    const math::Dimensions2i size = tooltip->dimensions();
    // Unmirrored, the tooltip lies above the anchor and reaches gap past it on the right; mirrored
    // both ways, it lies below and starts gap to the left. For anchor (100, 50), size 80 x 30 and
    // gap 10 that gives (30, 20) or (90, 50).
    const int x = tooltip->is_mirrored_horizontally() ? anchor.x() - gap : anchor.x() - size.width() + gap;
    const int y = tooltip->is_mirrored_vertically() ? anchor.y() : anchor.y() - size.height();
    tooltip->set_position({x, y});
}

void Tooltip::draw(Tulo::Graphics* g)
{
    const TooltipFrame& f = *m_frame;
    const math::Dimensions2i size = dimensions();
    const int w = size.width(), h = size.height();
    const auto piece_width = [&](TooltipFrame::Piece p) { return f.pieces[p] ? f.pieces[p]->GetWidth() : 0; };
    const auto piece_height = [&](TooltipFrame::Piece p) { return f.pieces[p] ? f.pieces[p]->GetHeight() : 0; };
    // The real width and height of the cut corners, not the borders: where clipping made a corner
    // smaller than its border, it still ends flush with the tooltip's right or bottom side.
    const int cw = piece_width(TooltipFrame::top_right);
    const int ch = piece_height(TooltipFrame::bottom_left);
    const int l = f.border_left, t = f.border_top, r = f.border_right, b = f.border_bottom;

    const struct { TooltipFrame::Piece piece; int x, y; } corners[] = {
        {TooltipFrame::top_left, 0, 0},
        {TooltipFrame::top_right, w - cw, 0},
        {TooltipFrame::bottom_left, 0, h - ch},
        {TooltipFrame::bottom_right, w - cw, h - ch},
    };
    for (const auto& c : corners)
        if (Tulo::MemoryImage* image = f.pieces[c.piece].get())
            g->DrawImage(image, c.x, c.y);

    // These fill what the borders leave free: in a 100 x 40 tooltip with borders of 8 left and
    // right and 6 top and bottom, the centre is drawn 84 x 28 at (8, 6).
    const struct { TooltipFrame::Piece piece; int x, y, width, height; } stretched[] = {
        {TooltipFrame::left_edge, 0, t, l, h - t - b},
        {TooltipFrame::top_edge, l, 0, w - l - r, t},
        {TooltipFrame::right_edge, w - r, t, r, h - t - b},
        {TooltipFrame::bottom_edge, l, h - b, w - l - r, b},
        {TooltipFrame::centre, l, t, w - l - r, h - t - b},
    };
    // A tooltip smaller than its borders gives zero or negative sizes; those pieces are left out,
    // as are the ones that were never cut.
    for (const auto& s : stretched)
        if (Tulo::MemoryImage* image = f.pieces[s.piece].get(); image && s.width > 0 && s.height > 0)
            g->DrawImage(image, s.x, s.y, s.width, s.height);
}

}  // namespace kovra::corvel
