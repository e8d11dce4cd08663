/*
 * Measures and draws text from the glyph images of a shared FontData. Setters only clear
 * layersActive; the next measuring or drawing call runs EnsureLayersActive, which rebuilds
 * activeLayers and the font metrics for the current size, scale and tags. Both measuring and
 * drawing then walk the active layers for each character, take the widest advance among them, and
 * scale by LayerFactor. Drawing first queues all glyphs, then sorts and paints them, so that
 * layers of neighbouring characters stack correctly. The 8-bit and 16-bit entry points meet in the
 * templates Width and Draw.
 */
#include "framework/fonts/image_font.h"

#include "framework/fonts/drawn_text.h"
#include "framework/fonts/font_host.h"
#include "framework/image/color.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image_host.h"
#include "framework/image/memory_image.h"
#include "framework/util/text_utils.h"

#include <algorithm>
#include <cstdint>

namespace Tulo {

namespace {

// No scaled glyph image grows beyond this many pixels, whatever scale is asked for.
constexpr std::int64_t kMaxScaledGlyphPixels = std::int64_t{1} << 24;

// Rounds toward zero: 3.9 gives 3 and -3.9 gives -3. Measuring and drawing both go through it, so
// their scaled values agree.
int Trunc(double v)
{
    return static_cast<int>(v);
}

// The step through an unsigned byte matters where char is signed: a char of -23 becomes 233, not
// 0xFFE9, and so stays on page 0.
char16_t Widen8(char c)
{
    return static_cast<std::uint8_t>(c);
}

// The two overloads let Width and Draw serve both string types with one body.
char16_t CodeOf(char16_t c)
{
    return c;
}

char16_t CodeOf(char c)
{
    return Widen8(c);
}

// A multiplier of 255 leaves the channel unchanged. For example, 200 with multiplier 128 and
// addend 20 gives 100 + 20 = 120, and the result is held within 0 to 255.
int Channel(int channel, int mult, int add)
{
    return std::clamp(channel * mult / 255 + add, 0, 255);
}

// One glyph draw queued by a drawing call.
struct GlyphDraw {
    // Not owned: it points at the image of an active layer, which must stay in place until the
    // queue has been drawn.
    Image* image;
    int x;
    int y;
    Rect source;
    DrawMode drawMode;
    Color color;
    int orderIndex;
};

}  // namespace

// The base layer is shared, but an owned image is duplicated and image is pointed at the
// duplicate. Keeping the other object's pointer would leave it dangling once that object is
// destroyed.
ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other) : baseLayer(other.baseLayer), image(other.image)
{
    if (other.ownedImage) {
        ownedImage = std::make_unique<MemoryImage>(*other.ownedImage);
        image = ownedImage.get();
    }
    for (std::size_t p = 0; p < glyphRects.size(); ++p)
        if (other.glyphRects[p])
            glyphRects[p] = std::make_unique<RectPage>(*other.glyphRects[p]);
}

ActiveFontLayer::~ActiveFontLayer() = default;

ImageFont::ImageFont(FontHost* app, const std::string& descriptorPath) : fontData(std::make_shared<FontData>())
{
    // The result of loading is read from fontData->loaded. After a failure ActivateLayers returns
    // at once and the list of active layers stays empty.
    fontData->Load(app, descriptorPath);
    pointSize = fontData->defaultPointSize;
    ActivateLayers();
    layersActive = true;
}

ImageFont::ImageFont(Image* image, const std::string& metricsPath) : fontData(std::make_shared<FontData>())
{
    fontData->LoadFromImageMetrics(image, metricsPath);
    pointSize = fontData->defaultPointSize;
    ActivateLayers();
    layersActive = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other),
      fontData(other.fontData),
      pointSize(other.pointSize),
      tags(other.tags),
      layersActive(other.layersActive),
      scale(other.scale)
{
    // Stale layers are not worth copying, since the copy rebuilds its own at first use. The base
    // layer pointers in copied ones stay valid because both fonts hold the same FontData.
    if (other.layersActive)
        activeLayers = std::list<ActiveFontLayer>(other.activeLayers);
}

ImageFont::~ImageFont() = default;

std::unique_ptr<Font> ImageFont::Clone() const
{
    return std::make_unique<ImageFont>(*this);
}

// The map holds bytes, so a code below 256 always maps to another code below 256. It must be
// applied once only, as a second pass could give a different character.
char16_t ImageFont::Map(char16_t c) const
{
    return c < 256 ? fontData->charMap[c] : c;
}

// Drawn pixels per glyph pixel. Glyphs made at 12 points and asked for at 18 with scale 1.0 give
// 1.5. A layer without a size of its own follows the scale alone. Multiplying by scale first keeps
// the division in floating point.
double ImageFont::LayerFactor(const FontLayer& layer) const
{
    return layer.pointSize == 0 ? scale : pointSize * scale / layer.pointSize;
}

// Layers are taken in creation order, which later decides who is drawn first among equal draw
// orders. Without a loaded description nothing is touched.
void ImageFont::ActivateLayers()
{
    if (!fontData->loaded)
        return;
    activeLayers.clear();
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;
    for (FontLayer& layer : fontData->layers) {
        // Both bounds are inclusive. The default minimum of -1 admits size 0 and above.
        if (pointSize < layer.minPointSize || (layer.maxPointSize != -1 && pointSize > layer.maxPointSize))
            continue;
        const auto has = [&](const std::u16string& tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); };
        // A layer with no required tags passes, since all_of is true for an empty list.
        if (!std::all_of(layer.requiredTags.begin(), layer.requiredTags.end(), has))
            continue;
        if (std::any_of(layer.excludedTags.begin(), layer.excludedTags.end(), has))
            continue;
        ActivateLayer(layer);
    }
}

// Adds one layer to activeLayers and merges its metrics into the font's. At natural size the
// layer's own image is used directly; otherwise a scaled strip is made and owned by the active
// layer.
void ImageFont::ActivateLayer(FontLayer& layer)
{
    ActiveFontLayer& active = activeLayers.emplace_back();
    active.baseLayer = &layer;
    double r = 1.0;
    // Both the scale and the size must be neutral here. Size 24 at scale 0.5 with 12-point glyphs
    // has factor 1.0 but still takes the copying path.
    if (scale == 1.0 && (layer.pointSize == 0 || layer.pointSize == pointSize)) {
        active.image = layer.GetImage();
        for (std::size_t p = 0; p < layer.charDataPages.size(); ++p) {
            if (!layer.charDataPages[p])
                continue;
            auto& rects = active.glyphRects[p] = std::make_unique<ActiveFontLayer::RectPage>();
            for (std::size_t i = 0; i < 256; ++i)
                (*rects)[i] = (*layer.charDataPages[p])[i].imageRect;
        }
    } else {
        r = layer.pointSize != 0 ? pointSize * scale / layer.pointSize : scale;
        // The glyphs side by side in one row, each scaled.
        int rowWidth = 0;
        int rowHeight = 0;
        for (std::size_t p = 0; p < layer.charDataPages.size(); ++p) {
            if (!layer.charDataPages[p])
                continue;
            auto& rects = active.glyphRects[p] = std::make_unique<ActiveFontLayer::RectPage>();
            for (std::size_t i = 0; i < 256; ++i) {
                const Rect& source = (*layer.charDataPages[p])[i].imageRect;
                // Each size is truncated on its own, so a 7 by 9 glyph at 0.5 becomes 3 by 4.
                // Empty records get zero width and take no room in the row. The lower bound of 0
                // keeps a negative factor from producing negative sizes.
                const Rect scaled{rowWidth, 0, std::max(0, Trunc(source.width * r)), std::max(0, Trunc(source.height * r))};
                (*rects)[i] = scaled;
                rowWidth += scaled.width;
                rowHeight = std::max(rowHeight, scaled.height);
            }
        }
        ImageHost* host = fontData->app ? fontData->app->GetImageHost() : GetDefaultImageHost();
        active.ownedImage = std::make_unique<MemoryImage>(host);
        active.image = active.ownedImage.get();
        // The product is taken in 64 bits, as two large int values could overflow. Above the limit
        // the image is neither sized nor filled, while the rectangles keep their computed sizes.
        if (std::int64_t{rowWidth} * rowHeight <= kMaxScaledGlyphPixels) {
            active.ownedImage->SetSize(rowWidth, rowHeight);
            if (Image* glyphs = layer.GetImage()) {
                Graphics g(active.ownedImage.get());
                for (std::size_t p = 0; p < layer.charDataPages.size(); ++p) {
                    if (!layer.charDataPages[p])
                        continue;
                    for (std::size_t i = 0; i < 256; ++i) {
                        const Rect& to = (*active.glyphRects[p])[i];
                        // Glyphs that truncated to nothing are skipped, as there is no area to
                        // scale into.
                        if (to.width > 0 && to.height > 0)
                            g.DrawImage(glyphs, to, (*layer.charDataPages[p])[i].imageRect);
                    }
                }
            }
            active.ownedImage->Palletize();
        }
    }
    const int height = Trunc((layer.height != 0 ? layer.height : layer.defaultHeight) * r);
    const int ascentPadding = Trunc(layer.ascentPadding * r);
    const int lineSpacingOffset = Trunc(layer.lineSpacingOffset * r);
    // The new layer is already in the list, so a size of 1 means it is the first. It must set the
    // padding and line spacing outright: taking the minimum or maximum against the reset value 0
    // would hide a positive padding or a negative spacing offset.
    const bool first = activeLayers.size() == 1;
    // Starting from 0, ascent and height grow to the greatest of any active layer. Each value is
    // truncated after scaling, before the comparison.
    mAscent = std::max(mAscent, Trunc(layer.ascent * r));
    mHeight = std::max(mHeight, height);
    mAscentPadding = first ? ascentPadding : std::min(mAscentPadding, ascentPadding);
    mLineSpacingOffset = first ? lineSpacingOffset : std::max(mLineSpacingOffset, lineSpacingOffset);
}

void ImageFont::EnsureLayersActive()
{
    if (!layersActive)
        ActivateLayers();
    layersActive = true;
}

// The spacing and kerning between two characters are charged to the second one. With widths 10 and
// 8, spacing 1 and a kerning offset of -2, the first gives 10 and the second 8 + (1 - 2) = 7, in
// total 17.
int ImageFont::CharAdvanceAfter(char16_t c, char16_t previous)
{
    EnsureLayersActive();
    const char16_t code = Map(c);
    // A previous character of 0 means there is none, and it is left unmapped so that it keeps that
    // meaning.
    const char16_t before = previous != 0 ? Map(previous) : 0;
    int advance = 0;
    for (const ActiveFontLayer& active : activeLayers) {
        const FontLayer& layer = *active.baseLayer;
        const CharData* data = layer.FindCharData(code);
        if (!data)
            continue;  // no glyph in this layer: it adds nothing
        const double s = LayerFactor(layer);
        int kern = 0;
        if (before != 0) {
            int offset = 0;
            // The offset is stored with the left character, under the code of the right one, both
            // after mapping. Layer spacing applies even when the pair has no offset.
            if (const CharData* first = layer.FindCharData(before)) {
                const auto found = first->kerningOffsets.find(code);
                offset = found != first->kerningOffsets.end() ? found->second : 0;
            }
            kern = Trunc((layer.spacing + offset) * s);
        }
        // The widest layer decides. Because the running value starts at 0, strong negative kerning
        // can shrink an advance to nothing but never below.
        advance = std::max(advance, Trunc(data->width * s) + kern);
    }
    return advance;
}

int ImageFont::CharAdvance(char16_t c)
{
    return CharAdvanceAfter(c, 0);
}

// Passes unmapped codes on, because CharAdvanceAfter does the mapping itself. The call is virtual,
// so a subclass that overrides it changes text widths too.
template <class Text>
int ImageFont::Width(const Text& text)
{
    int width = 0;
    char16_t previous = 0;
    for (const auto c : text) {
        width += CharAdvanceAfter(CodeOf(c), previous);
        previous = CodeOf(c);
    }
    return width;
}

int ImageFont::TextWidth(const std::u16string& text)
{
    return Width(text);
}

int ImageFont::TextWidth(const std::string& text)
{
    return Width(text);
}

int ImageFont::CharAdvance(char c)
{
    return CharAdvanceAfter(Widen8(c), 0);
}

int ImageFont::CharAdvanceAfter(char c, char previous)
{
    // A zero stays zero, keeping the meaning of no previous character.
    return CharAdvanceAfter(Widen8(c), previous != 0 ? Widen8(previous) : char16_t{0});
}

// Queues every glyph of every active layer, then draws them by their draw order: a stable sort
// keeps string order, then layer order, among equal orders. The queue grows with the text, so
// no string is cut short.
template <class Text>
void ImageFont::Draw(Graphics* g, int x, int y, const Text& text, const Color& color, std::vector<Rect>* rects,
                     int* drawnWidth)
{
    // Cleared before the load check, so a font that failed to load hands back an empty list rather
    // than old rectangles.
    if (rects)
        rects->clear();
    if (!fontData->loaded) {
        if (drawnWidth)
            *drawnWidth = 0;
        return;
    }
    // The wide copy is built only when someone is watching. It holds the text as given, before the
    // character map.
    if (GetDrawnTextWatcher()) {
        std::u16string wide;
        for (const auto c : text)
            wide += CodeOf(c);
        NoteDrawnText(g, x, y, wide, fontData->descriptorPath + " " + std::to_string(pointSize));
    }
    EnsureLayersActive();
    std::vector<GlyphDraw> draws;
    draws.reserve(text.size() * activeLayers.size());
    int pen = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = Map(CodeOf(text[i]));
        // The last character has no follower, so it gets neither spacing nor kerning. Here the gap
        // is charged to the left character: the pair measured as 10 + 7 by CharAdvanceAfter
        // advances 9 + 8.
        const char16_t next = i + 1 < text.size() ? Map(CodeOf(text[i + 1])) : char16_t{0};
        // All layers place their glyph from the same pen position. The end starts at the pen, so a
        // character can never move it backwards.
        int end = pen;
        for (const ActiveFontLayer& active : activeLayers) {
            const FontLayer& layer = *active.baseLayer;
            const CharData* data = layer.FindCharData(c);
            // The high byte selects the page and the low byte the entry: 0x0152 is entry 0x52 of
            // page 1.
            const auto& rectPage = active.glyphRects[c >> 8];
            if (!data || !rectPage)
                continue;
            int offset = 0;
            if (next != 0) {
                const auto found = data->kerningOffsets.find(next);
                offset = found != data->kerningOffsets.end() ? found->second : 0;
            }
            const double f = LayerFactor(layer);
            int glyphX, glyphY, advance, kern;
            if (f == 1.0) {
                glyphX = pen + layer.offset.x + data->offset.x;
                // The given y is the baseline. With y 100, an ascent of 12 and offsets adding up
                // to 2, the glyph's top lands at 90.
                glyphY = y - (layer.ascent - layer.offset.y - data->offset.y);
                advance = data->width;
                kern = next != 0 ? layer.spacing + offset : 0;
            } else {
                // Offsets are added before scaling, so truncation happens once. Two offsets of 1
                // at factor 1.5 give 3, where scaling them apart would give 2.
                glyphX = pen + Trunc((layer.offset.x + data->offset.x) * f);
                glyphY = y - Trunc((layer.ascent - layer.offset.y - data->offset.y) * f);
                advance = Trunc(data->width * f);
                kern = next != 0 ? Trunc((layer.spacing + offset) * f) : 0;
            }
            const Color& mult = layer.colorMult;
            const Color& add = layer.colorAdd;
            const Color glyphColor(Channel(color.GetRed(), mult.GetRed(), add.GetRed()),
                                   Channel(color.GetGreen(), mult.GetGreen(), add.GetGreen()),
                                   Channel(color.GetBlue(), mult.GetBlue(), add.GetBlue()),
                                   Channel(color.GetAlpha(), mult.GetAlpha(), add.GetAlpha()));
            // This rectangle lies in active.image, which may be the scaled strip, so its size is
            // already the size on screen. The record's own imageRect fits only the unscaled image.
            const Rect& source = (*rectPage)[c & 0xFF];
            // The 128 centres the range so that negative orders sort below the default: an order
            // sum of -10 becomes 118. Sums outside -128 to 127 collapse onto the ends.
            draws.push_back({active.image, glyphX, glyphY, source, layer.drawMode, glyphColor,
                             std::clamp(layer.baseOrder + data->order + 128, 0, 255)});
            // Recorded in string order, before the sort, with one entry per layer that has the
            // character's page. Characters with an empty glyph, such as a space, can therefore add
            // rectangles of zero size.
            if (rects)
                rects->push_back({glyphX, glyphY, source.width, source.height});
            end = std::max(end, pen + advance + kern);
        }
        pen = end;
    }
    if (drawnWidth)
        *drawnWidth = pen - x;

    // Sorting across the whole string puts a low-order layer, such as a shadow, beneath the glyphs
    // of every character and not just its own.
    std::stable_sort(draws.begin(), draws.end(),
                     [](const GlyphDraw& a, const GlyphDraw& b) { return a.orderIndex < b.orderIndex; });
    const bool tint = g->GetTintImages();
    const Color contextColor = g->GetColor();
    g->SetTintImages(true);
    for (const GlyphDraw& draw : draws) {
        // Saved and put back around each glyph, so a layer with no mode of its own draws in the
        // caller's mode and not in that of the glyph before it.
        const Tulo::DrawMode mode = g->GetDrawMode();
        if (draw.drawMode != DrawMode::not_set)
            g->SetDrawMode(draw.drawMode);
        g->SetColor(draw.color);
        if (draw.image && draw.source.width > 0 && draw.source.height > 0)
            g->DrawImage(draw.image, draw.x, draw.y, draw.source);
        g->SetDrawMode(mode);
    }
    // The caller's colour and tint setting are put back, as the loop has overwritten both.
    g->SetColor(contextColor);
    g->SetTintImages(tint);
}

void ImageFont::DrawTextWithRects(Graphics* g, int x, int y, const std::u16string& text, const Color& color, const Rect&,
                                  std::vector<Rect>* rects, int* drawnWidth)
{
    Draw(g, x, y, text, color, rects, drawnWidth);
}

void ImageFont::DrawTextWithRects(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect&,
                                  std::vector<Rect>* rects, int* drawnWidth)
{
    Draw(g, x, y, text, color, rects, drawnWidth);
}

void ImageFont::DrawText(Graphics* g, int x, int y, const std::u16string& text, const Color& color, const Rect& clip)
{
    // Goes through the virtual DrawTextWithRects, so a subclass need override only that one to
    // change both ways of drawing.
    DrawTextWithRects(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawText(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clip)
{
    DrawTextWithRects(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::SetSizeInPoints(int points)
{
    pointSize = points;
    // Nothing is rebuilt here, so several changes in a row cost one activation. Until then
    // activeLayers and the metrics still describe the old state.
    layersActive = false;
}

void ImageFont::SetDrawScale(double drawScale)
{
    scale = drawScale;
    layersActive = false;
}

bool ImageFont::AddFontTag(const std::string& tag)
{
    // This check keeps the list free of duplicates. A tag already present leaves the active layers
    // valid, so no rebuild is triggered.
    if (HasFontTag(tag))
        return false;
    // Stored in upper case because the layers' tag lists are, and ActivateLayers compares them
    // exactly.
    tags.push_back(UpperCase(Widen(tag)));
    layersActive = false;
    return true;
}

bool ImageFont::RemoveFontTag(const std::string& tag)
{
    const std::u16string upper = UpperCase(Widen(tag));
    const auto removed = std::erase(tags, upper);
    if (removed == 0)
        return false;
    layersActive = false;
    return true;
}

bool ImageFont::HasFontTag(const std::string& tag) const
{
    return std::find(tags.begin(), tags.end(), UpperCase(Widen(tag))) != tags.end();
}

std::u16string ImageFont::GetDefineText(const std::string& name)
{
    // The define is looked up in the shared description, so every copy of the font sees the same
    // value.
    const DataElement* value = fontData->LookupDefine(Widen(name));
    return value ? DescParserW::ValueToDisplayText(*value) : std::u16string();
}

}  // namespace Tulo
