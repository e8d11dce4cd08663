#pragma once
// The font drawn from glyph images. Its description (FontData) is shared between copies; the
// font adds a point size, a drawing scale and tags, which choose the active layers of the
// description. Each character is drawn once per active layer with the layer's colour, draw
// mode and offsets, and the glyph draws of one call are ordered by their draw order. A layer
// drawn for another size is served from a scaled copy of its glyphs, made when the layers are
// activated. Changing size, scale or tags takes effect at the next width or drawing call.

#include "framework/fonts/font_data.h"
#include "framework/image/font.h"
#include "framework/image/rect.h"

#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Tulo {

class FontHost;
class Image;
class MemoryImage;

// One layer of the description as the font uses it at its current size.
class ActiveFontLayer {
public:
    using RectPage = std::array<Rect, 256>;

    ActiveFontLayer() = default;
    // Copies the glyph rectangles and, when it owns its image, that image.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();

    FontLayer* baseLayer = nullptr;  // not owned
    Image* image = nullptr;          // the layer's own image, or ownedImage
    std::unique_ptr<MemoryImage> ownedImage;  // the scaled glyphs, when the layer is scaled
    // Page p exists exactly when the layer has a character page p.
    std::array<std::unique_ptr<RectPage>, 256> glyphRects;
};

class ImageFont : public Font {
public:
    // From a font descriptor; a descriptor that fails to load leaves a font that measures 0
    // and draws nothing.
    ImageFont(FontHost* app, const std::string& descriptorPath);
    // From a glyph strip and its metrics text; the image stays the caller's.
    ImageFont(Image* image, const std::string& metricsPath);
    ImageFont(const ImageFont& other);
    ~ImageFont() override;

    int TextWidth(const std::u16string& text) override;
    int CharAdvance(char16_t c) override;
    int CharAdvanceAfter(char16_t c, char16_t previous) override;
    void DrawText(Graphics* g, int x, int y, const std::u16string& text, const Color& color, const Rect& clip) override;
    [[nodiscard]] std::unique_ptr<Font> Clone() const override;

    // Chooses the layers for the size, scale and tags, makes scaled glyphs and the metrics.
    virtual void ActivateLayers();
    // DrawText that also gives the rectangle of every glyph drawn and the width advanced.
    virtual void DrawTextWithRects(Graphics* g, int x, int y, const std::u16string& text, const Color& color,
                                   const Rect& clip, std::vector<Rect>* rects, int* drawnWidth);
    // 8-bit text: every character goes through the character map and lies on page 0.
    virtual void DrawTextWithRects(Graphics* g, int x, int y, const std::string& text, const Color& color,
                                   const Rect& clip, std::vector<Rect>* rects, int* drawnWidth);
    virtual int CharAdvance(char c);
    virtual int CharAdvanceAfter(char c, char previous);
    virtual int TextWidth(const std::string& text);
    virtual void DrawText(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip);

    virtual void SetSizeInPoints(int points);
    virtual void SetDrawScale(double drawScale);
    // Tags compare upper-cased. Add gives false when the tag is there already, Remove when it
    // was not.
    virtual bool AddFontTag(const std::string& tag);
    virtual bool RemoveFontTag(const std::string& tag);
    [[nodiscard]] virtual bool HasFontTag(const std::string& tag) const;
    // A define of the descriptor as text; empty when there is none.
    [[nodiscard]] virtual std::u16string GetDefineText(const std::string& name);
    virtual void EnsureLayersActive();

    std::shared_ptr<FontData> fontData;
    int pointSize = 0;
    std::vector<std::u16string> tags;
    bool layersActive = false;
    std::list<ActiveFontLayer> activeLayers;
    double scale = 1.0;

private:
    // A character as the layers look it up: codes below 256 through the character map.
    [[nodiscard]] char16_t Map(char16_t c) const;
    // Pixels of the layer's glyphs per pixel drawn: the size asked for over the layer's own.
    [[nodiscard]] double LayerFactor(const FontLayer& layer) const;
    // 8-bit text is widened code for code (0 to 255), so it lies on page 0.
    template <class Text>
    int Width(const Text& text);
    template <class Text>
    void Draw(Graphics* g, int x, int y, const Text& text, const Color& color, std::vector<Rect>* rects, int* drawnWidth);
    void ActivateLayer(FontLayer& layer);
};

}  // namespace Tulo
