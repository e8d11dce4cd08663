#pragma once
// The font drawn from an installed font file (through FreeType), as the program's widgets and
// overlays use it and as resources that ask for a system font get it. Sizes are in points at 96
// pixels per inch. A face the machine lacks is served by the stand-in font (font_face_lookup.h).
// It draws through the destination image's weighted span fill, so any image kind takes it.
// There is no kerning: a character's advance is the width of the one-character string.

#include "framework/image/font.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tulo {

class SysFont : public Font {
public:
    // Text is Unicode: no character set is asked for.
    SysFont(const std::string& faceName, int pointSize, bool bold, bool italic, bool underline);
    SysFont(const SysFont& other);
    ~SysFont() override;

    // The widest line; lines end at line feeds.
    int TextWidth(const std::u16string& text) override;
    // Opaque text in the colour's red, green and blue, the cell's top one pixel below
    // baseline minus ascent, limited to clip (and the destination).
    void DrawText(Graphics* g, int x, int y, const std::u16string& text, const Color& color, const Rect& clip) override;
    [[nodiscard]] std::unique_ptr<Font> Clone() const override;

    // The pixel size asked of the face: the point size at 96 pixels per inch.
    [[nodiscard]] int GetPixelSize() const { return m_pixelSize; }
    // False when no face could be opened: the font then measures 0 and draws nothing.
    [[nodiscard]] bool HasFace() const;

private:
    struct Face;
    struct Glyph {
        std::vector<std::uint8_t> coverage;  // width x rows
        int width = 0;
        int rows = 0;
        int left = 0;  // from the pen to the bitmap's left edge
        int top = 0;   // from the baseline up to the bitmap's top edge
        int advance = 0;
    };
    void Open();
    const Glyph& GlyphOf(char16_t c);

    std::string m_faceName;
    int m_pointSize = 0;
    int m_pixelSize = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    std::unique_ptr<Face> m_face;
    std::map<char16_t, Glyph> m_glyphs;  // rendered once per character
};

}  // namespace Tulo
