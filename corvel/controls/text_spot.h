#pragma once
// A spot that shows wrapped multi-line text inside its rectangle: the text is broken into
// lines that fit the spot's width (at spaces, or inside a word too long for a line), the lines
// or the whole block are aligned, and a reveal can draw only the first characters in full
// colour followed by a few faded ones (a typewriter effect). The laid-out lines are a cache
// that a new text, font or size drops; the next reader lays the text out again.

#include "corvel/controls/basic_spot.h"

#include "framework/image/color.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <string>
#include <vector>

namespace kovra::corvel {

class TextSpot : public BasicSpot {
public:
    struct Line {
        std::u16string text;  // without the line feed or the space it was broken at
        math::Point2i offset; // x added to the line's left edge, y to the pen before the line
    };

    TextSpot() = default;

    // Stores the text with "\n" (backslash, n) turned into a line feed, "&quot;" into a
    // quotation mark and "\t" into four spaces; everything becomes visible, nothing fades.
    void set_text(const std::u16string& text);
    [[nodiscard]] const std::u16string& text() const { return m_text; }
    // Not owned.
    void set_font(Tulo::Font* font);
    [[nodiscard]] Tulo::Font* font() const { return m_font; }
    void set_color(const Tulo::Color& color) { m_color = color; }
    [[nodiscard]] const Tulo::Color& color() const { return m_color; }
    // 1 centres every line, 2 right-aligns every line; other values place the block by the
    // horizontal rectangle alignment (0 left, 1 centre, 2 right).
    void set_alignment(int alignment) { m_line_alignment = alignment; }
    void set_rect_alignment_hor(int alignment) { m_rect_alignment_hor = alignment; }
    // 0 top, 1 centre, 2 bottom.
    void set_rect_alignment_ver(int alignment) { m_rect_alignment_ver = alignment; }
    [[nodiscard]] int alignment() const { return m_line_alignment; }
    [[nodiscard]] int rect_alignment_hor() const { return m_rect_alignment_hor; }
    [[nodiscard]] int rect_alignment_ver() const { return m_rect_alignment_ver; }
    // Both take effect at the next layout.
    void set_split_long_words(bool split) { m_split_long_words = split; }
    // x indents the first line of every paragraph; y adds space above every line after a line feed.
    void set_paragraph_offset(math::Point2i offset) { m_paragraph_offset = offset; }
    // Characters drawn in full colour from the start, then count more with alpha x factor.
    void set_visible_chars(int count) { m_visible_chars = count; }
    void set_fading_chars(int count, float alpha_factor)
    {
        m_fading_chars = count;
        m_fade_factor = alpha_factor;
    }
    [[nodiscard]] int visible_chars() const { return m_visible_chars; }
    [[nodiscard]] int fading_chars() const { return m_fading_chars; }
    // Called at the end of every set_text.
    void set_text_changed_callback(std::function<void()> callback) { m_text_changed = std::move(callback); }

    // Lays out when needed and takes the size of the laid-out text.
    void fit_to_text();
    // The size of the laid-out text, as the last layout left it.
    [[nodiscard]] math::Dimensions2i extent() const { return m_extent; }
    [[nodiscard]] int line_count();
    // Empty and (0, 0) past the last line.
    [[nodiscard]] std::u16string line_text(int index);
    [[nodiscard]] math::Point2i line_offset(int index);

    void draw(Tulo::Graphics* g) override;
    void on_dimensions_changed() override { m_lines.clear(); }

private:
    void layout_if_needed();
    void layout();
    [[nodiscard]] math::Dimensions2i measure() const;
    [[nodiscard]] int line_x(const std::u16string& line) const;

    std::u16string m_text;
    Tulo::Font* m_font = nullptr;
    Tulo::Color m_color{0, 0, 0, 255};
    int m_line_alignment = 0;
    int m_rect_alignment_hor = 0;
    int m_rect_alignment_ver = 0;
    int m_visible_chars = 0;
    int m_fading_chars = 0;
    float m_fade_factor = 0.5f;
    math::Dimensions2i m_extent;
    bool m_split_long_words = true;
    math::Point2i m_paragraph_offset;
    std::function<void()> m_text_changed;
    std::vector<Line> m_lines;
};

}  // namespace kovra::corvel
