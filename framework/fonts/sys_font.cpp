/*
 * Measures and draws text with glyphs that FreeType renders from a font file. Both constructors
 * end in Open, which stores m_face only when the file was found, opened and sized; measuring and
 * drawing do nothing while it is null. TextWidth and DrawText take their glyphs from GlyphOf,
 * which renders a character once and keeps it in m_glyphs, so measuring a text also prepares it
 * for drawing. DrawText merges glyphs and underline into one coverage buffer and hands it to the
 * destination image in a single fill.
 */
#include "framework/fonts/sys_font.h"

#include "framework/fonts/drawn_text.h"
#include "framework/fonts/font_face_lookup.h"
#include "framework/image/color.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace Tulo {

namespace {

constexpr int kPixelsPerInch = 96;

// MulDiv(points, 96, 72), rounded half away from zero as MulDiv does.
int PixelsForPoints(int points)
{
    const long long product = static_cast<long long>(points) * kPixelsPerInch;
    // Adding or taking 36, half of 72, before the division rounds to the nearest: 10 points give
    // 960, then 996 / 72 = 13 pixels.
    const long long rounded = product >= 0 ? (product + 36) / 72 : (product - 36) / 72;
    // A negative size counts by its magnitude, and zero becomes 1, so the result is at least one
    // pixel.
    return static_cast<int>(std::max<long long>(1, std::llabs(rounded)));
}

bool IsLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

}  // namespace

// One FreeType library per font, so that fonts on different threads never share one.
struct SysFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FontFaceSource source;  // keeps the bytes of a face read from a pack file alive
    bool emboldenSynthetically = false;
    bool slantSynthetically = false;
    int underlineOffset = 0;  // pixels below the baseline to the underline's top
    int underlineThickness = 1;

    ~Face()
    {
        // The face goes before the library that owns it; source is destroyed only after this body,
        // so the bytes behind a memory face outlive the FT_Done_Face call.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

SysFont::SysFont(const std::string& faceName, int pointSize, bool bold, bool italic, bool underline)
    : m_faceName(faceName), m_pointSize(pointSize), m_bold(bold), m_italic(italic), m_underline(underline)
{
    Open();
}

SysFont::SysFont(const SysFont& other)
    : Font(other),
      m_faceName(other.m_faceName),
      m_pointSize(other.m_pointSize),
      m_bold(other.m_bold),
      m_italic(other.m_italic),
      m_underline(other.m_underline)
{
    Open();
}

SysFont::~SysFont() = default;

std::unique_ptr<Font> SysFont::Clone() const
{
    return std::make_unique<SysFont>(*this);
}

bool SysFont::HasFace() const
{
    return m_face != nullptr;
}

void SysFont::Open()
{
    m_pixelSize = PixelsForPoints(m_pointSize);
    mAscent = mHeight = 0;
    auto face = std::make_unique<Face>();
    // Each early return drops the local Face, whose destructor frees whatever was opened, and
    // leaves m_face null with zero metrics.
    if (!FindFontFace(m_faceName, m_bold, m_italic, face->source) || FT_Init_FreeType(&face->library) != 0)
        return;
    const FontFaceSource& source = face->source;
    const FT_Error error =
        source.bytes ? FT_New_Memory_Face(face->library, source.bytes->data(), static_cast<FT_Long>(source.bytes->size()),
                                          source.faceIndex, &face->face)
                     : FT_New_Face(face->library, source.path.c_str(), source.faceIndex, &face->face);
    if (error != 0 || FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(m_pixelSize)) != 0)
        return;
    FT_Face f = face->face;
    face->emboldenSynthetically = m_bold && !(f->style_flags & FT_STYLE_FLAG_BOLD);
    face->slantSynthetically = m_italic && !(f->style_flags & FT_STYLE_FLAG_ITALIC);
    // Line metrics as the Windows text metrics give them: the OS/2 "win" extents at the em size.
    const double perUnit = f->units_per_EM > 0 ? static_cast<double>(m_pixelSize) / f->units_per_EM : 0;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 && perUnit > 0) {
        // Both extents round up to whole pixels: at 16 pixels and 2048 units per em, an ascent of
        // 1854 gives 14.48, so 15, and a descent of 434 gives 3.39, so 4, for a height of 19.
        mAscent = static_cast<int>(std::ceil(os2->usWinAscent * perUnit));
        mHeight = mAscent + static_cast<int>(std::ceil(os2->usWinDescent * perUnit));
    } else {
        // FreeType's scaled metrics count 64ths of a pixel, so adding 63 before the shift rounds
        // up; the descender is negative below the baseline and is negated first.
        mAscent = static_cast<int>((f->size->metrics.ascender + 63) >> 6);
        mHeight = mAscent + static_cast<int>((-f->size->metrics.descender + 63) >> 6);
    }
    face->underlineOffset = static_cast<int>(std::lround(-f->underline_position * perUnit));
    face->underlineThickness = std::max(1, static_cast<int>(std::lround(f->underline_thickness * perUnit)));
    m_face = std::move(face);
}

// Needs an open face, which both callers check first. The returned reference stays valid while the
// cache grows, since std::map does not move its elements; DrawText keeps pointers to several
// glyphs and relies on that.
const SysFont::Glyph& SysFont::GlyphOf(char16_t c)
{
    const auto known = m_glyphs.find(c);
    if (known != m_glyphs.end())
        return known->second;
    // The entry is made before loading, so a character that fails is kept as an empty glyph and
    // not tried again.
    Glyph& glyph = m_glyphs[c];
    if (c < 32)
        return glyph;  // control characters neither draw nor advance
    FT_Face f = m_face->face;
    if (FT_Load_Char(f, c, FT_LOAD_DEFAULT) != 0)
        return glyph;
    FT_GlyphSlot slot = f->glyph;
    // Slant and weight alter the outline, so they come before rendering; emboldening can also
    // widen the advance, which is therefore read after it.
    if (m_face->slantSynthetically)
        FT_GlyphSlot_Oblique(slot);
    if (m_face->emboldenSynthetically)
        FT_GlyphSlot_Embolden(slot);
    // Rounds 64ths to the nearest pixel: 480, or 7.5 pixels, becomes 512 >> 6 = 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (int row = 0; row < glyph.rows; ++row) {
        // Rows in FreeType's bitmap lie pitch bytes apart, which may exceed the width, so each is
        // copied on its own into the tightly packed coverage.
        const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(from, from + glyph.width, glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
    return glyph;
}

int SysFont::TextWidth(const std::u16string& text)
{
    if (!m_face)
        return 0;
    int widest = 0;
    int line = 0;
    for (char16_t c : text) {
        if (IsLineBreak(c)) {
            line = 0;
            continue;
        }
        line += GlyphOf(c).advance;
        // The maximum is updated with each character, so the last line needs no step after the
        // loop: "ab\nc" with advances 5, 6 and 4 gives 11.
        widest = std::max(widest, line);
    }
    return widest;
}

void SysFont::DrawText(Graphics* g, int x, int y, const std::u16string& text, const Color& color, const Rect& clip)
{
    Image* dest = g ? g->GetDestination() : nullptr;
    if (!m_face || !dest || text.empty())
        return;
    // Noted before any clipping, so text that falls wholly outside the clip is noted too.
    NoteDrawnText(g, x, y, text, m_faceName + " " + std::to_string(m_pointSize));
    const Rect area = Intersect(clip, Rect{0, 0, dest->GetWidth(), dest->GetHeight()});
    if (area.width <= 0 || area.height <= 0)
        return;
    const int left = static_cast<int>(x + static_cast<double>(g->GetTranslateX()));
    const int top = static_cast<int>((y - mAscent + 1) + static_cast<double>(g->GetTranslateY()));
    const int baseline = top + mAscent;

    struct Placed {
        const Glyph* glyph;
        int x;
        int y;
    };
    std::vector<Placed> placed;
    int pen = left;
    int x0 = left, y0 = top, x1 = left, y1 = top + mHeight;
    // Line breaks are below 32, so GlyphOf gives them no bitmap and no advance: the whole text is
    // placed on one line.
    for (char16_t c : text) {
        const Glyph& glyph = GlyphOf(c);
        if (glyph.width > 0 && glyph.rows > 0) {
            placed.push_back({&glyph, pen + glyph.left, baseline - glyph.top});
            x0 = std::min(x0, pen + glyph.left);
            y0 = std::min(y0, baseline - glyph.top);
            x1 = std::max(x1, pen + glyph.left + glyph.width);
            y1 = std::max(y1, baseline - glyph.top + glyph.rows);
        }
        pen += glyph.advance;
    }
    const Rect underline{left, baseline + m_face->underlineOffset - m_face->underlineThickness / 2, pen - left,
                         m_face->underlineThickness};
    if (m_underline) {
        x1 = std::max(x1, underline.x + underline.width);
        y1 = std::max(y1, underline.y + underline.height);
    }
    const Rect region = Intersect(area, Rect{x0, y0, x1 - x0, y1 - y0});
    if (region.width <= 0 || region.height <= 0)
        return;

    // The coverage of the whole string within the region, then one weighted span per row.
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(region.width) * region.height);
    const auto cover = [&](int px, int py, std::uint8_t value) {
        // px and py must lie within region, which the clamped loops below see to. Where glyphs
        // overlap the stronger coverage wins, so shared pixels are not counted twice.
        std::uint8_t& at = coverage[static_cast<std::size_t>(py - region.y) * region.width + (px - region.x)];
        at = std::max(at, value);
    };
    for (const Placed& p : placed) {
        const Glyph& glyph = *p.glyph;
        const int fromY = std::max(p.y, region.y), toY = std::min(p.y + glyph.rows, region.y + region.height);
        const int fromX = std::max(p.x, region.x), toX = std::min(p.x + glyph.width, region.x + region.width);
        for (int py = fromY; py < toY; ++py)
            for (int px = fromX; px < toX; ++px)
                cover(px, py, glyph.coverage[static_cast<std::size_t>(py - p.y) * glyph.width + (px - p.x)]);
    }
    if (m_underline) {
        const Rect line = Intersect(region, underline);
        for (int py = line.y; py < line.y + line.height; ++py)
            for (int px = line.x; px < line.x + line.width; ++px)
                cover(px, py, 255);
    }
    std::vector<Span> spans(static_cast<std::size_t>(region.height));
    for (int row = 0; row < region.height; ++row)
        spans[static_cast<std::size_t>(row)] = {region.y + row, region.x, region.width};
    // GDI text ignores the colour's alpha: the text is opaque.
    const Color opaque(color.GetRed(), color.GetGreen(), color.GetBlue(), 255);
    dest->FillSpansWeighted(spans.data(), region.height, opaque, DrawMode::normal, coverage.data(), region.x, region.y,
                            region.width, 0);
}

}  // namespace Tulo
