#pragma once
// The shared description of an image font: layers, each with its glyph image, colours,
// metrics, point-size range, tags and per-character records in pages of 256. Filled once,
// from a font descriptor (font_commands.cpp) or from a glyph strip and its metrics text;
// image fonts share it through a shared_ptr.

#include "framework/image/draw_primitives.h"
#include "framework/fonts/desc_parser.h"
#include "framework/image/color.h"
#include "framework/image/draw_mode.h"
#include "framework/image/rect.h"
#include "framework/image/shared_image_handle.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tulo {

class FontData;
class FontHost;
class Image;

struct CharData {
    Rect imageRect;                                  // where the glyph lies in the layer's image
    Point offset;                                    // from the pen position to the glyph
    std::map<char16_t, std::int8_t> kerningOffsets;  // by the following character
    int width = 0;                                   // the advance
    int order = 0;                                   // added to the layer's base order
};

class FontLayer {
public:
    using Page = std::array<CharData, 256>;

    explicit FontLayer(FontData* owner) : fontData(owner) {}
    // Own copies of the pages; the image is shared.
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer&) = delete;

    // The record of c, or null when its page does not exist.
    [[nodiscard]] const CharData* FindCharData(char16_t c) const;
    // The record of c, its page created when missing.
    CharData& GetCharData(char16_t c);
    [[nodiscard]] bool HasPage(int page) const { return charDataPages[page] != nullptr; }
    // The layer's glyph image, or null.
    [[nodiscard]] Image* GetImage() const;

    FontData* fontData;
    std::vector<std::u16string> requiredTags;  // upper case; all must be asked for
    std::vector<std::u16string> excludedTags;  // upper case; none may be asked for
    std::array<std::unique_ptr<Page>, 256> charDataPages;
    Color colorMult{255, 255, 255, 255};
    Color colorAdd{0, 0, 0, 0};
    SharedImageHandle image;
    int drawMode = DrawMode::not_set;  // or DrawMode::normal or DrawMode::additive
    Point offset;
    int spacing = 0;
    int minPointSize = -1;
    int maxPointSize = -1;  // -1: no upper bound
    int pointSize = 0;      // the size the glyphs were drawn at; 0 not given
    int ascent = 0;
    int ascentPadding = 0;
    int height = 0;         // while 0, users take defaultHeight
    int defaultHeight = 0;  // the greatest glyph height plus y offset
    int lineSpacingOffset = 0;
    int baseOrder = 0;
};

class FontData final : public DescParserW {
public:
    FontData();
    ~FontData() override;

    // Shows the message through the host, naming the file, line and command; always false.
    bool ReportError(const std::u16string& message) override;
    bool ExecuteCommand(ListDataElement* params) override;

    // Reads a descriptor. False only when already loaded; the outcome is `loaded`.
    bool Load(FontHost* host, const std::string& descriptorPath);
    // One layer from a strip of glyphs side by side and a metrics text ("space-width ascent"
    // then pairs "character width"). The image stays the caller's. False when already loaded
    // or the metrics cannot be opened.
    bool LoadFromImageMetrics(Image* image, const std::string& metricsPath);
    // The layer a word names (any case); "Undefined Layer" reported when none has the name.
    bool FindLayerByName(const DataElement& name, FontLayer*& out);

    bool loaded = false;
    FontHost* app = nullptr;
    int defaultPointSize = 0;
    std::array<std::uint8_t, 256> charMap{};  // applied to codes below 256 before lookup
    std::map<std::string, SharedImageHandle> imagesByPath;
    std::list<FontLayer> layers;  // creation order; elements never move
    std::map<std::u16string, FontLayer*> layersByName;
    std::string descriptorPath;
    std::string errorPrefix;
};

}  // namespace Tulo
