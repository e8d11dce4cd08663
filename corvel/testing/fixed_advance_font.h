#pragma once
// A font for layout tests: every character advances the same number of pixels (the space
// too), one kerning pair can be set, and every draw is recorded instead of painted.
// Header-only, for corvel_tests.

#include "framework/image/color.h"
#include "framework/image/font.h"
#include "framework/image/rect.h"

#include <string>
#include <vector>

namespace kovra::corvel::testing {

class FixedAdvanceFont final : public Tulo::Font {
public:
    struct Draw {
        int x = 0;
        int y = 0;
        std::u16string text;
        Tulo::Color color;
        Tulo::Rect clip;
    };

    explicit FixedAdvanceFont(int advance = 10, int height = 20, int line_spacing_offset = 2, int ascent = 15)
        : m_advance(advance)
    {
        mHeight = height;
        mLineSpacingOffset = line_spacing_offset;
        mAscent = ascent;
    }

    // c after previous advances by advance + delta.
    void set_kerning(char16_t previous, char16_t c, int delta)
    {
        m_kern_previous = previous;
        m_kern_char = c;
        m_kern_delta = delta;
    }

    int TextWidth(const std::u16string& text) override
    {
        int width = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            width += CharAdvanceAfter(text[i], i ? text[i - 1] : 0);
        return width;
    }
    int CharAdvance(char16_t) override { return m_advance; }
    int CharAdvanceAfter(char16_t c, char16_t previous) override
    {
        return m_advance + (previous == m_kern_previous && c == m_kern_char ? m_kern_delta : 0);
    }
    void DrawText(Tulo::Graphics*, int x, int y, const std::u16string& text, const Tulo::Color& color,
                  const Tulo::Rect& clip) override
    {
        draws.push_back({x, y, text, color, clip});
    }
    [[nodiscard]] std::unique_ptr<Tulo::Font> Clone() const override { return std::make_unique<FixedAdvanceFont>(*this); }

    std::vector<Draw> draws;

private:
    int m_advance;
    char16_t m_kern_previous = 0;
    char16_t m_kern_char = 0;
    int m_kern_delta = 0;
};

}  // namespace kovra::corvel::testing
