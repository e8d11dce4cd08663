/*
 * Fills a font in one of two ways and serves its character records. Load runs a descriptor's
 * commands, while LoadFromImageMetrics builds a single layer from a strip image and a text of
 * widths; both refuse once loaded is set. Layers keep their records in pages of 256 characters,
 * chosen by the high byte and made on first write. Errors raised while commands run come back
 * through ReportError, which adds the file, line and command text, so Load sets the host and
 * prefix before it reads.
 */
#include "framework/fonts/font_data.h"

#include "framework/fonts/font_host.h"
#include "framework/image/memory_image.h"
#include "framework/pak/whole_file.h"
#include "framework/util/buffer.h"
#include "framework/util/text_utils.h"
#include "platform/ascii_case.h"


#include <algorithm>
#include <cctype>

namespace Tulo {

// Written out member by member, so a new field of the layer must be added here too, or layers made
// by CreateLayerFrom would silently lose it.
FontLayer::FontLayer(const FontLayer& other)
    : fontData(other.fontData),
      requiredTags(other.requiredTags),
      excludedTags(other.excludedTags),
      colorMult(other.colorMult),
      colorAdd(other.colorAdd),
      image(other.image),
      drawMode(other.drawMode),
      offset(other.offset),
      spacing(other.spacing),
      minPointSize(other.minPointSize),
      maxPointSize(other.maxPointSize),
      pointSize(other.pointSize),
      ascent(other.ascent),
      ascentPadding(other.ascentPadding),
      height(other.height),
      defaultHeight(other.defaultHeight),
      lineSpacingOffset(other.lineSpacingOffset),
      baseOrder(other.baseOrder)
{
    // A handle copy shares the record but not a privately held image; take that too, unowned.
    if (other.image.mUnsharedImage != nullptr)
        image.mUnsharedImage = other.image.mUnsharedImage;
    // Each page is duplicated, so changing a character of the copy leaves the source layer as it
    // was.
    for (std::size_t p = 0; p < charDataPages.size(); ++p)
        if (other.charDataPages[p])
            charDataPages[p] = std::make_unique<Page>(*other.charDataPages[p]);
}

// Null means that the whole page is missing. A character never set on an existing page gives a
// default record, so a result that is not null does not prove that the glyph exists.
const CharData* FontLayer::FindCharData(char16_t c) const
{
    const auto& page = charDataPages[c >> 8];
    return page ? &(*page)[c & 0xFF] : nullptr;
}

// Makes the page on first use: 0x0416 is entry 0x16 of page 4. Use FindCharData for a lookup that
// must not allocate.
CharData& FontLayer::GetCharData(char16_t c)
{
    auto& page = charDataPages[c >> 8];
    if (!page)
        page = std::make_unique<Page>();
    return (*page)[c & 0xFF];
}

Image* FontLayer::GetImage() const
{
    return image.GetImage();
}

// Each character starts mapped to itself; SetCharMap and LoadFromImageMetrics then change single
// entries.
FontData::FontData()
{
    for (std::size_t i = 0; i < charMap.size(); ++i)
        charMap[i] = static_cast<std::uint8_t>(i);
}

FontData::~FontData() = default;

namespace {

// The message in the 8-bit code page, cut to 255 bytes as the error box always did.
std::string Cut255(const std::u16string& text)
{
    std::string narrow = Narrow(text);
    if (narrow.size() > 255)
        narrow.resize(255);
    return narrow;
}

}  // namespace

bool FontData::ReportError(const std::u16string& message)
{
    if (app == nullptr)
        return false;
    std::string text = errorPrefix + Cut255(message);
    // A line number makes sense only while a command is being read, which is when commandText is
    // not empty.
    if (!commandText.empty())
        text += " on Line " + std::to_string(commandLineNumber) + ":\r\n\r\n" + Cut255(commandText);
    app->ShowErrorMessage(text);
    return false;
}

// False means only that the font was already loaded. A failed read still returns true, so the
// caller must look at loaded for the result.
bool FontData::Load(FontHost* host, const std::string& path)
{
    if (loaded)
        return false;
    app = host;
    commandText.clear();
    errorPrefix = "Font Descriptor Error in " + path + "\r\n";
    descriptorPath = path;
    loaded = ReadDescriptorFile(path);
    return true;
}

// A list fails without a message, leaving it to the caller to report; an unknown name is reported
// here. In both cases out is null.
bool FontData::FindLayerByName(const DataElement& name, FontLayer*& out)
{
    out = nullptr;
    if (name.holdsList)
        return false;
    const auto found = layersByName.find(UpperCase(static_cast<const SingleDataElementW&>(name).text));
    if (found == layersByName.end())
        return Fail(u"Undefined Layer");
    out = found->second;
    return true;
}

namespace {

// The metrics text: whitespace-separated tokens read the way a C++ stream reads them.
class MetricsReader {
public:
    explicit MetricsReader(std::string text) : m_text(std::move(text)) {}

    // Trailing white space does not count as the end, so a reading loop must also stop when
    // ReadChar gives 0.
    [[nodiscard]] bool AtEnd() const { return m_failed || m_at >= m_text.size(); }
    // Optional sign and decimal digits; a failure stops every later read.
    int ReadInt()
    {
        SkipSpace();
        std::size_t at = m_at;
        bool negative = false;
        if (at < m_text.size() && (m_text[at] == '-' || m_text[at] == '+'))
            negative = m_text[at++] == '-';
        long long value = 0;
        const std::size_t digits = at;
        while (at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[at])) && value < 0x7FFFFFFF)
            value = value * 10 + (m_text[at++] - '0');
        if (m_failed || at == digits) {
            m_failed = true;
            return 0;
        }
        m_at = at;
        return static_cast<int>(negative ? -value : value);
    }
    // The next character that is not white space; 0 when none can be read.
    std::uint8_t ReadChar()
    {
        SkipSpace();
        if (m_failed || m_at >= m_text.size())
            return 0;
        return static_cast<std::uint8_t>(m_text[m_at++]);
    }

private:
    void SkipSpace()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    std::string m_text;
    std::size_t m_at = 0;
    bool m_failed = false;
};

}  // namespace

bool FontData::LoadFromImageMetrics(Image* image, const std::string& metricsPath)
{
    if (loaded)
        return false;
    FontLayer& layer = layers.emplace_back(this);
    layersByName[u""] = &layer;
    layer.image = dynamic_cast<MemoryImage*>(image);
    const int imageHeight = image ? image->GetHeight() : 0;
    layer.defaultHeight = imageHeight;
    layer.ascent = imageHeight;
    // Read through the pack layer, so that strip fonts may lie inside pack files too.
    Buffer file;
    if (!ReadWholeFile(metricsPath, file))
        return false;
    descriptorPath = metricsPath;
    MetricsReader metrics(std::string(reinterpret_cast<const char*>(file.Data()), file.ByteLength()));
    // The text starts with the width of the space and the ascent, then has a character and its
    // width for each glyph. "5 12 A 8 B 6" gives a space of 5, an ascent of 12, A at x 0 with
    // width 8 and B at x 8 with width 6.
    layer.GetCharData(u' ').width = metrics.ReadInt();
    layer.ascent = metrics.ReadInt();
    int x = 0;
    while (!metrics.AtEnd()) {
        const std::uint8_t c = metrics.ReadChar();
        if (c == 0)
            break;
        // A negative width would shrink the strip and every scaled glyph image made from it.
        const int width = std::max(0, metrics.ReadInt());
        CharData& data = layer.GetCharData(c);
        data.imageRect = {x, 0, width, imageHeight};
        data.width = width;
        x += width;
    }
    const auto widthOf = [&](char c) {
        const CharData* data = layer.FindCharData(static_cast<std::uint8_t>(c));
        return data ? data->width : 0;
    };
    // A letter missing from the strip borrows its other case: with capitals only, 'a' is drawn as
    // 'A'. Both loops test the widths, not the map, so the first cannot affect the second, and a
    // letter missing in both cases keeps mapping to itself.
    for (char upper = 'A'; upper <= 'Z'; ++upper) {
        const char lower = platform::ascii_lower(upper);
        if (widthOf(upper) == 0 && widthOf(lower) != 0)
            charMap[static_cast<std::uint8_t>(upper)] = static_cast<std::uint8_t>(lower);
    }
    for (char lower = 'a'; lower <= 'z'; ++lower) {
        const char upper = platform::ascii_upper(lower);
        if (widthOf(lower) == 0 && widthOf(upper) != 0)
            charMap[static_cast<std::uint8_t>(lower)] = static_cast<std::uint8_t>(upper);
    }
    loaded = true;
    return true;
}

}  // namespace Tulo
