/*
 * Breaks a text into lines that fit the spot's width and draws them aligned, optionally revealing
 * them character by character. Layout is lazy: an empty m_lines means there is no current layout,
 * so set_text and set_font clear it, and drawing or asking for lines builds it again. layout()
 * stores each line with its offset, and measure() turns these into the extent that line_x() and
 * draw() align by. A new setting that affects line breaks must clear m_lines too, or old lines
 * stay in use.
 */
#include "corvel/controls/text_spot.h"

#include "corvel/skins/skin_value_text.h"

#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/image/rect.h"

#include <algorithm>
#include <map>

namespace kovra::corvel {

namespace {

// Characters a..b of the text (empty when b < a).
std::u16string span(const std::u16string& text, int a, int b)
{
    // Both ends are inclusive, so a single character is a == b.
    return b < a ? std::u16string() : text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a + 1));
}

}  // namespace

void TextSpot::set_text(const std::u16string& text)
{
    // The three escapes cannot make one another, so their order does not matter.
    static const std::map<std::u16string, std::u16string> escapes = {
        {u"\\n", u"\n"}, {u"&quot;", u"\""}, {u"\\t", u"    "}};
    m_text = text;
    replace_params(m_text, escapes);
    m_lines.clear();
    m_visible_chars = static_cast<int>(text.size());
    // Called last, so that a callback asking for lines gets those of the new text.
    if (m_text_changed)
        m_text_changed();
}

// Line breaks depend on the font's widths. The pointer is used in later layouts and draws, so the
// font must stay alive until then.
void TextSpot::set_font(Tulo::Font* font)
{
    m_font = font;
    m_lines.clear();
}

void TextSpot::fit_to_text()
{
    layout_if_needed();
    set_dimensions(m_extent);
}

int TextSpot::line_count()
{
    if (!m_text.empty())
        layout_if_needed();
    return static_cast<int>(m_lines.size());
}

std::u16string TextSpot::line_text(int index)
{
    // Asked first because it may fill m_lines; an index out of range gives an empty string.
    const int count = line_count();
    return index >= 0 && index < count ? m_lines[static_cast<std::size_t>(index)].text : std::u16string();
}

math::Point2i TextSpot::line_offset(int index)
{
    const int count = line_count();
    return index >= 0 && index < count ? m_lines[static_cast<std::size_t>(index)].offset : math::Point2i();
}

// With a font, a text that is not empty gives at least one line, so it is laid out once. Without a
// font or text m_lines stays empty and the layout runs again on each call, at little cost.
void TextSpot::layout_if_needed()
{
    if (m_lines.empty())
        layout();
}

void TextSpot::layout()
{
    m_lines.clear();
    m_extent = {};
    if (!m_font)
        return;
    const int width = dimensions().width();
    const int n = static_cast<int>(m_text.size());
    math::Point2i pen{m_paragraph_offset.x(), 0};
    int last_space = -1;
    int line_start = -1;  // the index just before the current line's first character
    int consumed = 0;     // characters emitted, with the line feeds and spaces dropped at breaks
    // Adds characters a..b as a line at the pen, even when empty, and returns how many there were.
    // Callers add 1 for a dropped space or line feed, which keeps consumed at the index of the
    // first character not yet in a line.
    auto emit = [&](int a, int b) {
        m_lines.push_back({span(m_text, a, b), pen});
        return std::max(0, b - a + 1);
    };
    for (int i = 0; i < n; ++i) {
        const char16_t c = m_text[static_cast<std::size_t>(i)];
        if (c == u' ')
            last_space = i;
        if (c == u'\n') {
            consumed += emit(line_start + 1, i - 1) + 1;
            pen = m_paragraph_offset;
            line_start = i;
            last_space = -1;
            continue;
        }
        // Measures the line from its start each time, as kerning makes widths more than a sum of
        // characters.
        const int w = pen.x() + m_font->TextWidth(span(m_text, line_start + 1, i));
        if (w <= width) {
            if (i + 1 == n) {
                consumed += emit(line_start + 1, i);
                pen = {};
            }
        } else if (last_space != -1) {
            // Breaks before the last space and drops it. The characters after it already belong to
            // the next line, so i is not moved back.
            consumed += emit(line_start + 1, last_space - 1) + 1;
            line_start = last_space;
            last_space = -1;
            pen = {};
        } else if (m_split_long_words) {
            // Character i starts the next line. If even the first character is too wide, this
            // emits an empty line: "abc" at width 0 gives "", "a", "b", "c".
            consumed += emit(line_start + 1, i - 1);
            line_start = i - 1;
            pen = {};
        }
    }
    // Picks up what is left when the last character did not fit. Eleven letters at ten per line
    // leave one here. After a trailing line feed consumed equals n, so no empty line follows.
    if (consumed < n)
        emit(consumed, n - 1);
    m_extent = measure();
}

// Needs a font. Line spacing counts between lines, not after the last: two lines of 20 with
// spacing 2 give 42.
math::Dimensions2i TextSpot::measure() const
{
    int width = 0;
    int height = 0;
    for (const Line& line : m_lines) {
        width = std::max(width, line.offset.x() + m_font->TextWidth(line.text));
        height += line.offset.y() + m_font->GetHeight() + m_font->GetLineSpacingOffset();
    }
    if (!m_lines.empty())
        height -= m_font->GetLineSpacingOffset();
    return {width, height};
}

// A line alignment of 1 or 2 places each line by its own width and overrides the horizontal block
// alignment, which moves all lines alike by the widest one. The line's own offset is added by the
// caller.
int TextSpot::line_x(const std::u16string& line) const
{
    const int x = rect().left();
    const int width = dimensions().width();
    switch (m_line_alignment) {
    case 1:
        return x + (width - m_font->TextWidth(line)) / 2;
    case 2:
        return x + width - m_font->TextWidth(line);
    default:
        if (m_rect_alignment_hor == 1)
            return x + (width - m_extent.width()) / 2;
        if (m_rect_alignment_hor == 2)
            return x + width - m_extent.width();
        return x;
    }
}

void TextSpot::draw(Tulo::Graphics* g)
{
    if (m_text.empty() || !m_font)
        return;
    layout_if_needed();
    const math::Rect2i area = rect();
    // The pen is at the baseline, hence the ascent.
    int pen_y = area.top() + m_font->GetAscent();
    if (m_rect_alignment_ver == 1)
        pen_y += (area.height() - m_extent.height()) / 2;
    else if (m_rect_alignment_ver == 2)
        pen_y += area.height() - m_extent.height();

    int visible = m_visible_chars;
    int fading = m_fading_chars;
    Tulo::Color faded = m_color;
    faded.SetAlpha(static_cast<int>(static_cast<float>(m_color.GetAlpha()) * m_fade_factor));
    // The clip includes the graphics' translation, while the positions passed to DrawText do not.
    const Tulo::Rect clip{static_cast<int>(static_cast<float>(area.left()) + g->GetTranslateX()),
                          static_cast<int>(static_cast<float>(area.top()) + g->GetTranslateY()), area.width() + 1,
                          area.height() + 1};

    // Both counts run on from line to line, over the characters in the lines; spaces and line
    // feeds dropped at breaks are not counted.
    for (const Line& line : m_lines) {
        if (visible == 0 && fading == 0)
            break;
        std::u16string s = line.text;
        int x = line.offset.x() + line_x(s);
        pen_y += line.offset.y();
        if (visible > 0) {
            if (visible >= static_cast<int>(s.size())) {
                m_font->DrawText(g, x, pen_y, s, m_color, clip);
                visible -= static_cast<int>(s.size());
                s.clear();
            } else {
                const std::u16string head = s.substr(0, static_cast<std::size_t>(visible));
                std::u16string rest = s.substr(static_cast<std::size_t>(visible));
                m_font->DrawText(g, x, pen_y, head, m_color, clip);
                // Moves past the full part and adds the kerning across the cut, as the two parts
                // are drawn separately: 50 + 7 - 10 = 47 for a kerning of -3. Neither part is
                // empty here, since 0 < visible < s.size().
                x += m_font->TextWidth(head) + m_font->CharAdvanceAfter(rest.front(), head.empty() ? 0 : head.back()) -
                     m_font->CharAdvance(rest.front());
                s = std::move(rest);
                visible = 0;
            }
        }
        // Fading starts once the full characters are used up, on the same line if some of it is
        // left, otherwise on the next.
        if (visible == 0 && fading > 0 && !s.empty()) {
            if (fading >= static_cast<int>(s.size())) {
                m_font->DrawText(g, x, pen_y, s, faded, clip);
                fading -= static_cast<int>(s.size());
            } else {
                m_font->DrawText(g, x, pen_y, s.substr(0, static_cast<std::size_t>(fading)), faded, clip);
                fading = 0;
            }
        }
        pen_y += m_font->GetHeight() + m_font->GetLineSpacingOffset();
    }
}

}  // namespace kovra::corvel
