// Reading resource manifests into records: the groups, the four elements and their
// attributes, ids and default paths, and the first error with its line and file.
#include "framework/resources/resource_manager.h"

#include "framework/resources/resource_host.h"
#include "framework/util/text_utils.h"

#include "base/log/log.h"
#include "base/xml/xml_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Tulo {

namespace {

// The pointer leads into the element's own attribute map, so it holds only until that element is
// changed or read into again.
const std::u16string* Attribute(const XMLElement& element, const char16_t* name)
{
    const auto it = element.attributes.find(name);
    return it == element.attributes.end() ? nullptr : &it->second;
}

bool Has(const XMLElement& element, const char16_t* name)
{
    // Only presence counts, whatever the value: nopal="false" sets the flag just as nopal="true"
    // does.
    return Attribute(element, name) != nullptr;
}

std::string NarrowAttribute(const XMLElement& element, const char16_t* name)
{
    const std::u16string* value = Attribute(element, name);
    // An absent attribute and an empty one both come out as an empty string; callers that must
    // tell them apart ask Has first.
    return value ? Narrow(*value) : std::string();
}

// A decimal integer with an optional sign at the start of the text (after blanks); 0 when none
// reads. Values beyond int are held at its ends.
int ReadDecimal(const std::u16string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    // Either sign is consumed here, but only '-' sets the flag, so "+5" reads as 5 and "-300" as
    // -300.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    // Holding the running value at 2^32 keeps the multiplication from overflowing however many
    // digits follow. That limit lies beyond both ends of int, so the clamp below still sees an
    // out-of-range value: "99999999999" becomes 2147483647, and with a minus sign -2147483648.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - u'0'), 1LL << 32);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The integer attribute, or the default when absent.
int IntAttribute(const XMLElement& element, const char16_t* name, int fallback)
{
    const std::u16string* value = Attribute(element, name);
    return value ? ReadDecimal(*value) : fallback;
}

// The path with one trailing separator removed.
std::string WithoutTrailingSeparator(std::string path)
{
    if (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// The file name of a path without its extension: after the last separator, up to the last '.'
// that follows it.
std::string FileStem(const std::string& path)
{
    // The separator is cut first so that a dot in a folder name cannot end the stem.
    // "img/hero.big.png" gives "hero.big", and "!sys:Arial", having neither separator nor dot,
    // stays whole.
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

}  // namespace

ResourceManager::ResourceManager(ResourceHost* host) : mHost(host) {}

void ResourceManager::ClearError()
{
    mErrorText.clear();
    mFailed = false;
}

// Returns false in every case, so that a parse method can record an error and fail in one return
// statement.
bool ResourceManager::RecordError(const std::string& text)
{
    // The first error wins. Callers higher up may therefore report a more general error after a
    // failure without hiding its cause.
    if (mFailed)
        return false;
    mFailed = true;
    mErrorText = text;
    if (mReader) {
        if (mReader->CurrentLine() > 0)
            mErrorText += " on Line " + std::to_string(mReader->CurrentLine());
        if (!mReader->SourceName().empty())
            mErrorText += " in File '" + mReader->SourceName() + "'";
    }
    return false;
}

// Replaces the contents of out. The list gets one entry more than there are commas, and an entry
// without a number counts as 0: "5,,7" gives 5, 0, 7, and an empty text gives a single 0.
void ResourceManager::ParseIntList(const std::u16string& text, std::vector<int>& out)
{
    out.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(u',', start);
        out.push_back(ReadDecimal(text.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start)));
        if (comma == std::u16string::npos)
            break;
        start = comma + 1;
    }
}

// Finds the root tag and hands over to ParseManifestBody. Neither the error state nor the defaults
// and tables are reset here, so files read one after another add up, and after an earlier error
// the result is false even for a good file, though its records are still declared.
bool ResourceManager::ParseManifestFile(const std::string& fileName)
{
    mReader = std::make_unique<XMLParser>();
    // There is no early return on a failed open: later errors are dropped by RecordError, and
    // ParseManifestBody drops the reader and returns false.
    if (!mReader->OpenFile(fileName))
        RecordError("Resource file not found: " + fileName);
    XMLElement element;
    while (!mReader->IsFailed()) {
        if (!mReader->NextElement(element)) {
            if (mReader->IsFailed())
                RecordError(Narrow(mReader->ErrorMessage()));
            break;
        }
        // Whatever comes before the first start tag, such as a comment, is passed over; that first
        // start tag alone decides whether the root is right.
        if (element.type == XMLElement::StartTag) {
            if (element.value == u"ResourceManifest")
                return ParseManifestBody();
            break;
        }
    }
    // Reached with another root, with no root at all, or after a reader failure. In the last case
    // an error is already recorded and this one has no effect.
    RecordError("Expecting ResourceManifest tag");
    return ParseManifestBody();
}

bool ResourceManager::ParseManifestBody()
{
    // Reads the groups up to the end of the file or the first error. End tags at this level, such
    // as the root's own, fall through both branches and are ignored.
    if (!mReader->IsFailed()) {
        XMLElement element;
        while (mReader->NextElement(element)) {
            if (element.type == XMLElement::StartTag) {
                if (element.value != u"Resources") {
                    RecordError("Invalid Section '" + Narrow(element.value) + "'");
                    break;
                }
                mCurrentGroup = NarrowAttribute(element, u"id");
                // A group id seen before gets its existing list, so several "Resources" elements
                // with the same id append to one group.
                mCurrentGroupList = &mGroupLists[mCurrentGroup];
                if (mCurrentGroup.empty()) {
                    RecordError("No id specified.");
                    break;
                }
                if (!ParseGroupBody())
                    break;
            } else if (element.type == XMLElement::Text) {
                RecordError("Element Not Expected '" + Narrow(element.value) + "'");
                break;
            }
        }
    }
    // ParseGroupBody returns false without recording anything when the reader itself failed; the
    // reader's message is picked up here. This has to come before the reset, which takes the line
    // and file name away.
    if (mReader->IsFailed())
        RecordError(Narrow(mReader->ErrorMessage()));
    mReader.reset();
    return !mFailed;
}

// Each declaration consumes its own end tag below, so an end tag met at the top of the loop is the
// group's and ends it with success.
bool ResourceManager::ParseGroupBody()
{
    XMLElement element;
    for (;;) {
        if (!mReader->NextElement(element)) {
            // A file that ends inside a group is damaged: what was declared stays.
            if (!mReader->IsFailed())
                RecordError("Unexpected end of file.");
            return false;
        }
        if (element.type == XMLElement::StartTag) {
            bool read;
            if (element.value == u"Image")
                read = ParseImageElement(element);
            else if (element.value == u"Sound")
                read = ParseSoundElement(element);
            else if (element.value == u"Font")
                read = ParseFontElement(element);
            else if (element.value == u"SetDefaults")
                read = ParseDefaultsElement(element);
            else
                return RecordError("Invalid Section '" + Narrow(element.value) + "'");
            if (!read)
                return false;
            // A declaration must be closed at once, with nothing inside; a self-closing tag also
            // yields an end tag. The call overwrites element, which is fine by now because the
            // record holds its own copy of the attributes.
            if (!mReader->NextElement(element)) {
                if (!mReader->IsFailed())
                    RecordError("Unexpected end of file.");
                return false;
            }
            if (element.type != XMLElement::EndTag)
                return RecordError("Unexpected element found.");
        } else if (element.type == XMLElement::Text) {
            return RecordError("Element Not Expected '" + Narrow(element.value) + "'");
        } else if (element.type == XMLElement::EndTag) {
            return true;
        }
    }
}

// Fills the fields shared by all kinds, then moves the record into its table. On an error before
// that move the table and the group list are unchanged, and the record dies with the caller's
// pointer.
bool ResourceManager::ParseResourceCommon(const XMLElement& element, std::unique_ptr<BaseRes>& record, Table& table)
{
    const std::u16string* path = Attribute(element, u"path");
    if (!path || path->empty())
        return RecordError("No path specified.");
    record->attributes = element.attributes;
    record->programSupplied = false;
    // A path beginning with "!" is not a file under the default folder and is kept as written.
    // Other paths get the default in front: "img/" and "hero.big.png" make "img/hero.big.png".
    if ((*path)[0] == u'!') {
        record->path = Narrow(*path);
        record->programSupplied = record->path == "!program";
    } else {
        record->path = mDefaultPath + Narrow(*path);
    }
    // The prefix goes before explicit ids and derived ones alike: with "IMAGE_", id="DOOR" gives
    // "IMAGE_DOOR" and the path "!program" gives "IMAGE_!program".
    record->id = mDefaultIdPrefix + (Has(element, u"id") ? NarrowAttribute(element, u"id") : FileStem(record->path));
    record->group = mCurrentGroup;
    // Ids are unique within one table only, so an image and a sound may share one. Derived ids can
    // collide too: "a.png" and "x/a.jpg" both give "a".
    if (table.count(record->id) != 0)
        return RecordError("Resource already defined.");
    // The table takes ownership; the group list keeps only this plain pointer, in the order of
    // reading.
    BaseRes* raw = record.get();
    table[raw->id] = std::move(record);
    if (mCurrentGroupList)
        mCurrentGroupList->push_back(raw);
    return true;
}

// The returned pointer is owned by the table, and null means the error is already recorded. The
// record is declared before its remaining attributes are read, so a later error in them leaves it
// in the table.
template <class Record>
Record* ResourceManager::DeclareRecord(const XMLElement& element, Table& table)
{
    std::unique_ptr<BaseRes> record = std::make_unique<Record>();
    Record* raw = static_cast<Record*>(record.get());
    return ParseResourceCommon(element, record, table) ? raw : nullptr;
}

bool ResourceManager::ParseSoundElement(const XMLElement& element)
{
    SoundRes* record = DeclareRecord<SoundRes>(element, mSounds);
    if (!record)
        return false;
    if (const std::u16string* volume = Attribute(element, u"volume")) {
        // As "%lf" reads it: a number at the start; none leaves the volume not given.
        const std::string text = Narrow(*volume);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // The end pointer tells "0" from no number at all, and the finite test refuses "inf" and
        // "nan", which strtod accepts. Otherwise the volume stays at -1, meaning not given.
        if (end != text.c_str() && std::isfinite(value))
            record->volume = value;
    }
    record->pan = IntAttribute(element, u"pan", 0);
    return true;
}

bool ResourceManager::ParseImageElement(const XMLElement& element)
{
    ImageRes* record = DeclareRecord<ImageRes>(element, mImages);
    if (!record)
        return false;
    record->palettise = !Has(element, u"nopal");
    record->a4r4g4b4 = Has(element, u"a4r4g4b4");
    record->useSurface = Has(element, u"ddsurface");
    record->discardBits = Has(element, u"nobits");
    const bool display3D = mHost && mHost->IsDisplay3D();
    // "nobits" applies to both displays, the other two flags to one each. Without a host the
    // display counts as 2D.
    if (display3D ? Has(element, u"nobits3d") : Has(element, u"nobits2d"))
        record->discardBits = true;
    record->a8r8g8b8 = Has(element, u"a8r8g8b8");
    record->minimiseSubdivisions = Has(element, u"minsubdivide");
    // The default path goes in front here without the exception that "!" has in the main path.
    if (Has(element, u"alphaimage"))
        record->alphaImagePath = mDefaultPath + NarrowAttribute(element, u"alphaimage");
    if (const std::u16string* color = Attribute(element, u"alphacolor")) {
        const std::string text = Narrow(*color);
        char* end = nullptr;
        // Read as hexadecimal, so "FF0000" gives 0xFF0000. Text without a leading hex number keeps
        // the record's default of 0xFFFFFF.
        const unsigned long value = std::strtoul(text.c_str(), &end, 16);
        if (end != text.c_str())
            record->alphaColor = static_cast<std::uint32_t>(value);
    }
    record->variant = NarrowAttribute(element, u"variant");
    if (Has(element, u"alphagrid"))
        record->alphaGridPath = mDefaultPath + NarrowAttribute(element, u"alphagrid");
    record->rows = IntAttribute(element, u"rows", 1);
    record->columns = IntAttribute(element, u"cols", 1);
    if (record->rows < 1 || record->columns < 1) {
        // The cel arithmetic divides by them: fewer than one row or column counts as one.
        kovra::warning_log << "resource \"" << record->id << "\": rows and columns below 1 count as 1" << std::endl;
        record->rows = std::max(record->rows, 1);
        record->columns = std::max(record->columns, 1);
    }
    AnimInfo& animation = record->animation;
    if (const std::u16string* anim = Attribute(element, u"anim")) {
        std::u16string kind = *anim;
        // Folding A to Z makes the comparison ignore case, so "PingPong" and "LOOP" are accepted.
        for (char16_t& c : kind)
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
        if (kind == u"none")
            animation.mAnimType = AnimInfo::None;
        else if (kind == u"once")
            animation.mAnimType = AnimInfo::Once;
        else if (kind == u"loop")
            animation.mAnimType = AnimInfo::Loop;
        else if (kind == u"pingpong")
            animation.mAnimType = AnimInfo::PingPong;
        else
            return RecordError("Invalid animation type.");
    }
    int beginDelay = 0;
    int endDelay = 0;
    if (animation.mAnimType != AnimInfo::None) {
        animation.mFrameDelay = IntAttribute(element, u"framedelay", 1);
        beginDelay = IntAttribute(element, u"begindelay", 0);
        endDelay = IntAttribute(element, u"enddelay", 0);
        if (const std::u16string* delays = Attribute(element, u"perframedelay"))
            ParseIntList(*delays, animation.mPerFrameDelay);
        if (const std::u16string* map = Attribute(element, u"framemap"))
            ParseIntList(*map, animation.mFrameMap);
    }
    // Comes last because it works on the delays and frame map read above and on rows and columns
    // already raised to at least 1. Two rows and three columns count as 3 cels, for which
    // ping-pong gives the frames 0, 1, 2, 1.
    animation.Compute(std::max(record->rows, record->columns), beginDelay, endDelay);
    return true;
}

bool ResourceManager::ParseFontElement(const XMLElement& element)
{
    FontRes* record = DeclareRecord<FontRes>(element, mFonts);
    if (!record)
        return false;
    record->imagePath = NarrowAttribute(element, u"image");
    record->tags = NarrowAttribute(element, u"tags");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The id was made before the five characters are removed, hence a font "!sys:Arial" has the
    // path "Arial" but keeps "!sys:Arial" in its id.
    if (record->path.rfind("!sys:", 0) == 0) {
        record->sysFont = true;
        record->path.erase(0, 5);
        record->size = IntAttribute(element, u"size", 0);
        record->bold = Has(element, u"bold");
        record->italic = Has(element, u"italic");
        record->underline = Has(element, u"underline");
        if (!Has(element, u"size") || record->size < 1)
            return RecordError("SysFont needs point size");
    } else {
        record->sysFont = false;
    }
    return true;
}

// An attribute left out keeps the earlier default, and the defaults carry over to later groups and
// files. The path "img\" becomes "img/", while the id prefix loses a trailing separator and gets
// none back.
bool ResourceManager::ParseDefaultsElement(const XMLElement& element)
{
    if (Has(element, u"path"))
        mDefaultPath = WithoutTrailingSeparator(NarrowAttribute(element, u"path")) + "/";
    if (Has(element, u"idprefix"))
        mDefaultIdPrefix = WithoutTrailingSeparator(NarrowAttribute(element, u"idprefix"));
    return true;
}

}  // namespace Tulo
