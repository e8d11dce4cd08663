// Renders an image font from a TrueType file through FreeType: one picture of the glyphs (white,
// their coverage as alpha) and the font descriptor that maps characters to it, with advances,
// offsets and the font's kerning pairs. The build makes the demo data's image fonts with it.
//   fontmaker --font DejaVuSans.ttf --points 12 --out build/data/fonts --name main [--shadow]

#include "framework/image_files/image_lib.h"
#include "base/command_line.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kRowWidth = 512;  // glyphs are packed in rows of the picture this wide

struct Options {
    std::string font;
    int points = 12;
    std::string out;
    std::string name;
    bool shadow = false;
};

// One rendered character, in whole pixels. left and top place the bitmap relative to the pen
// position on the baseline, with top counted upwards. coverage holds rows * width bytes with no
// padding between rows.
struct Glyph {
    char16_t code = 0;
    int width = 0, rows = 0, left = 0, top = 0, advance = 0;
    std::vector<unsigned char> coverage;
    int x = 0, y = 0;  // place in the picture
};

// Returns false after a failed parse or when one of the three required strings is empty, and main
// then exits with 2.
bool ParseOptions(int argc, char** argv, Options& o)
{
    kovra::CommandLine line("usage: fontmaker --font FILE.ttf --points N --out FOLDER --name NAME [--shadow]\n");
    line.value("--font", o.font).value("--points", o.points, 1, 199).value("--out", o.out).value("--name", o.name)
        .flag("--shadow", o.shadow);
    if (!line.parse(argc, argv))
        return false;
    if (o.font.empty() || o.out.empty() || o.name.empty()) {
        line.print_usage();
        return false;
    }
    return true;
}


// The characters of the font: printable ASCII and the Cyrillic of the game's code page.
std::vector<char16_t> CharacterSet()
{
    std::vector<char16_t> chars;
    for (char16_t c = 32; c < 127; ++c)
        chars.push_back(c);
    // The letters at 0x0401 and 0x0451 lie outside the unbroken run 0x0410 to 0x044F and are added
    // on their own. With 95 ASCII characters and 64 from the run, that makes 161 characters in
    // ascending order.
    chars.push_back(0x0401);
    for (char16_t c = 0x0410; c <= 0x044F; ++c)
        chars.push_back(c);
    chars.push_back(0x0451);
    return chars;
}

// One word of the descriptor language holding the text: single quotes, each quote doubled and
// each backslash escaped.
std::u16string Quoted(const std::u16string& text)
{
    // For example, it's becomes 'it''s', and the quote character alone becomes four quotes. Both
    // special characters are in the character set, so the Chars list depends on this.
    std::u16string out = u"'";
    for (char16_t c : text) {
        if (c == u'\'')
            out += u"''";
        else if (c == u'\\')
            out += u"\\\\";
        else
            out += c;
    }
    return out + u"'";
}

std::u16string Number(int n)
{
    const std::string s = std::to_string(n);
    return {s.begin(), s.end()};
}

std::u16string Ascii(const std::string& s)
{
    // Widens each byte to one code unit without decoding, which is right for ASCII text only.
    return {s.begin(), s.end()};
}

bool WriteUtf16(const std::string& path, const std::u16string& text)
{
    // Starts with the little-endian byte order mark, and each unit then goes low byte first: 'A'
    // is written as 41 00.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    // The text goes to a neighbouring file that is renamed once complete, so a failed write leaves
    // an existing descriptor as it was. The inner block closes the stream before the rename.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

// Runs in one pass: render the glyphs, pack them into rows, save the picture, then write the
// descriptor from the same glyph list. Exits with 2 for a bad command line and 1 when the font
// can't be opened or a file can't be written.
int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o))
        return 2;

    // A point is 1/72 inch, and adding 36 rounds to the nearest pixel: 11 points are 14.67 pixels,
    // and (1056 + 36) / 72 gives 15.
    const int pixels = (o.points * kPixelsPerInch + 36) / 72;

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, o.font.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
        std::fprintf(stderr, "fontmaker: cannot open the font \"%s\"\n", o.font.c_str());
        return 1;
    }
    // FreeType's metrics are in 1/64 pixel. Adding 63 before the shift rounds up, so 976 (15.25
    // pixels) becomes 16.
    const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);

    std::vector<Glyph> glyphs;
    for (char16_t c : CharacterSet()) {
        // Index 0 means the font has no glyph for the character. Such a character is left out of
        // both the picture and the descriptor.
        if (FT_Get_Char_Index(face, c) == 0 || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
            continue;
        // The slot belongs to the face and is overwritten by the next FT_Load_Char, so the bitmap
        // has to be copied out here.
        const FT_GlyphSlot slot = face->glyph;
        Glyph g;
        g.code = c;
        g.width = static_cast<int>(slot->bitmap.width);
        g.rows = static_cast<int>(slot->bitmap.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // The advance is rounded to the nearest pixel: 608 (9.5 pixels) becomes 10.
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        for (int row = 0; row < g.rows; ++row) {
            const unsigned char* from = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch;
            g.coverage.insert(g.coverage.end(), from, from + g.width);
        }
        glyphs.push_back(std::move(g));
    }

    // Rows of glyphs, one pixel apart.
    int x = 0, y = 0, rowHeight = 0;
    for (Glyph& g : glyphs) {
        // A glyph may end exactly at the edge: at x = 500 a width of 12 still fits, and 13 starts
        // a new row. The new row begins one pixel below the tallest glyph of the row before.
        if (x + g.width > kRowWidth) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + 1;
        rowHeight = std::max(rowHeight, g.rows);
    }
    // rowHeight still describes the last row, which the loop never added to y. The extra 1 keeps
    // the height above zero even when no glyph was rendered.
    ImageLib::Image picture(kRowWidth, y + rowHeight + 1);
    // Coverage goes into the alpha byte over white, so 0x80 becomes 0x80FFFFFF and the text colour
    // can tint it. A glyph without a bitmap, such as the space, writes nothing here but still gets
    // its descriptor entries.
    for (const Glyph& g : glyphs)
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col)
                picture.Row(g.y + row)[g.x + col] =
                    (std::uint32_t{g.coverage[static_cast<std::size_t>(row) * g.width + col]} << 24) | 0xFFFFFFu;
    std::filesystem::create_directories(o.out);
    const std::string base = (std::filesystem::path(o.out) / o.name).string();
    if (!ImageLib::SavePng(base + ".png", picture)) {
        std::fprintf(stderr, "fontmaker: cannot write \"%s.png\"\n", base.c_str());
        return 1;
    }

    // The descriptor. Glyph tops sit ascent - top below the line's top; the map comes after
    // the offsets, so that the line height counts them.
    std::u16string chars, rects, offsets, widths;
    // The lowest extent of the glyphs, measured from the top of the line: 12 rows at an offset of
    // 6 reach 18.
    int tallest = 0;
    // The four lists are matched by position, so each glyph must add exactly one entry to each of
    // them.
    for (const Glyph& g : glyphs) {
        const int offsetY = ascent - g.top;
        chars += Quoted(std::u16string(1, g.code)) + u" ";
        rects += u"(" + Number(g.x) + u" " + Number(g.y) + u" " + Number(g.width) + u" " + Number(g.rows) + u") ";
        offsets += u"(" + Number(g.left) + u" " + Number(offsetY) + u") ";
        widths += Number(g.advance) + u" ";
        tallest = std::max(tallest, g.rows + offsetY);
    }
    std::u16string pairs, kerns;
    int pairCount = 0;
    if (FT_HAS_KERNING(face)) {
        // Tries every ordered pair, since "AV" and "VA" can have different kerning.
        for (const Glyph& a : glyphs) {
            for (const Glyph& b : glyphs) {
                FT_Vector k{};
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.code), FT_Get_Char_Index(face, b.code), FT_KERNING_DEFAULT,
                                   &k) != 0)
                    continue;
                // Rounds to the nearest pixel with halves away from zero, alike for both signs: 32
                // gives 1 and -32 gives -1. Shifting the negative value directly would turn -32
                // into 0.
                const int pixelsKern = static_cast<int>(k.x >= 0 ? (k.x + 32) >> 6 : -((-k.x + 32) >> 6));
                // Pairs that round to nothing are dropped from both lists together, which keeps
                // pairs and kerns in step.
                if (pixelsKern == 0)
                    continue;
                pairs += Quoted(std::u16string{a.code, b.code}) + u" ";
                kerns += Number(pixelsKern) + u" ";
                ++pairCount;
            }
        }
    }
    const std::string fontFile = std::filesystem::path(o.font).filename().string();
    std::u16string d;
    d += u"# Made by fontmaker from " + Ascii(fontFile) + u" at " + Number(o.points) + u" points (" + Number(pixels) +
         u" pixels).\n";
    d += u"SetDefaultPointSize " + Number(o.points) + u";\n";
    // The lists are defined before the layer commands below that refer to them by name.
    d += u"Define Chars (" + chars + u");\n";
    d += u"Define GlyphRects (" + rects + u");\n";
    d += u"Define GlyphOffsets (" + offsets + u");\n";
    d += u"CreateLayer Main;\n";
    // Named without a folder, because the picture and the descriptor are written side by side.
    d += u"LayerSetImage Main " + Quoted(Ascii(o.name + ".png")) + u";\n";
    d += u"LayerSetPointSize Main " + Number(o.points) + u";\n";
    d += u"LayerSetAscent Main " + Number(ascent) + u";\n";
    // Makes up the difference between the height the glyphs take and the font's own line height:
    // with a line height of 19 and a tallest of 18 it is 1. It is negative when the glyphs reach
    // further than the line height.
    d += u"LayerSetLineSpacingOffset Main " + Number(lineHeight - tallest) + u";\n";
    d += u"LayerSetCharOffsets Main Chars GlyphOffsets;\n";
    d += u"LayerSetImageMap Main Chars GlyphRects;\n";
    d += u"LayerSetCharWidths Main Chars (" + widths + u");\n";
    if (pairCount > 0)
        d += u"LayerSetKerningPairs Main (" + pairs + u") (" + kerns + u");\n";
    if (o.shadow) {
        d += u"# A soft shadow below and right of the letters, drawn first; the tag FLAT leaves it out.\n";
        // Comes after the last Main setting, kerning included, so that the layer made from Main
        // starts with all of them.
        d += u"CreateLayerFrom Shadow Main;\n";
        d += u"LayerSetOffset Shadow (1 1);\n";
        d += u"LayerSetColorMult Shadow (0 0 0 0.6);\n";
        d += u"LayerSetBaseOrder Shadow -1;\n";
        d += u"LayerExcludeTags Shadow ('flat');\n";
    }
    // Written after the picture was saved, so a failed picture never leaves a new descriptor
    // naming it.
    if (!WriteUtf16(base + ".txt", d)) {
        std::fprintf(stderr, "fontmaker: cannot write \"%s.txt\"\n", base.c_str());
        return 1;
    }
    std::printf("fontmaker: %s: %zu glyphs, %d kerning pairs\n", o.name.c_str(), glyphs.size(), pairCount);
    // The face goes first, because FT_Done_FreeType also frees the faces still open in the
    // library.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
