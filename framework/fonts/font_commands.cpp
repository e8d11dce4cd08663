// The commands of a font descriptor: defines, the default point size, the character map, and
// the layers with everything they hold. Each command takes an exact number of parameters, read
// in order; trouble is noted while the command runs and the worst kind reported at its end.

#include "framework/fonts/font_data.h"

#include "framework/fonts/font_host.h"
#include "framework/image/draw_mode.h"
#include "framework/image/memory_image.h"
#include "framework/util/number_text.h"
#include "framework/util/path_utils.h"
#include "framework/util/text_utils.h"

#include "base/log/log.h"

#include <algorithm>
#include <cstdint>

namespace Tulo {

namespace {

// What a command noted; reported in this order of precedence.
enum class Problem { none, parameterCount, parameterType, listSize };

const char16_t* ProblemText(Problem problem)
{
    switch (problem) {
    case Problem::parameterCount:
        return u"Invalid Number of Parameters";
    case Problem::parameterType:
        return u"Invalid Paramater Type";
    case Problem::listSize:
        return u"List Size Mismatch";
    case Problem::none:
        break;
    }
    return u"";
}

// One running command: its parameters and what it noted.
class CommandRun {
public:
    CommandRun(FontData& font, const ListDataElement& params) : font(font), params(params) {}

    // Parameter 0 is child 1, because child 0 is the command word. There is no bounds check here:
    // ExecuteCommand compares the parameter count before it calls a handler.
    [[nodiscard]] const DataElement& Param(int i) const { return *params.children[static_cast<std::size_t>(i) + 1]; }
    // Notes a problem; false, so that a reader can return it.
    bool Note(Problem problem)
    {
        // The lower enumerator wins, so the order of Problem is the ranking: a parameterType noted
        // after a listSize replaces it, but not the other way round.
        if (noted == Problem::none || problem < noted)
            noted = problem;
        return false;
    }

    // Gives the word as written, without removing quotes or looking it up among the defines; a
    // list is refused and leaves out untouched.
    bool Name(int i, std::u16string& out)
    {
        if (Param(i).holdsList)
            return Note(Problem::parameterType);
        out = static_cast<const SingleDataElementW&>(Param(i)).text;
        return true;
    }
    // FindLayerByName itself reports a name that no layer has; the problem noted here is then
    // reported as well when the command ends.
    bool Layer(int i, FontLayer*& out)
    {
        return font.FindLayerByName(Param(i), out) || Note(Problem::parameterType);
    }
    // The word goes straight to ParseInt, so a define name is not replaced by its value here.
    bool Int(int i, int& out)
    {
        std::u16string word;
        return (Name(i, word) && ParseInt(word, &out)) || Note(Problem::parameterType);
    }
    bool Text(int i, std::u16string& out) { return font.ValueAsText(Param(i), out) || Note(Problem::parameterType); }
    bool TextList(int i, std::vector<std::u16string>& out)
    {
        return font.ValueAsTextList(Param(i), out) || Note(Problem::parameterType);
    }
    // count -1 takes any length.
    bool IntList(const DataElement& value, std::vector<int>& out, int count)
    {
        // A fixed count is what lets the handlers index the result without a test of their own,
        // such as rect[3] after a count of 4.
        return (font.ValueAsIntList(value, out) && (count < 0 || static_cast<int>(out.size()) == count)) ||
               Note(Problem::parameterType);
    }
    bool IntList(int i, std::vector<int>& out, int count) { return IntList(Param(i), out, count); }
    bool NumberList(int i, std::vector<double>& out, int count)
    {
        return (font.ValueAsDoubleList(Param(i), out) && static_cast<int>(out.size()) == count) ||
               Note(Problem::parameterType);
    }
    bool List(int i, ListDataElement& out) { return font.ValueAsList(Param(i), out) || Note(Problem::parameterType); }
    // Guards the loops that walk two parallel lists with one index; without it the shorter list
    // would be read past its end.
    bool SameSize(std::size_t a, std::size_t b) { return a == b || Note(Problem::listSize); }
    // An item of a character list: exactly `length` characters, else noted and skipped.
    bool Chars(const std::u16string& item, std::size_t length) { return item.size() == length || Note(Problem::parameterType); }

    FontData& font;
    const ListDataElement& params;
    Problem noted = Problem::none;
};

// A command either ran to its end (what it noted is reported then) or failed at once, its
// message already shown.
enum class Outcome { ran, failedNow };

using Handler = Outcome (*)(CommandRun&);

Color ScaledColor(const std::vector<double>& channels)
{
    const auto c = [&](int i) { return static_cast<std::int32_t>(channels[static_cast<std::size_t>(i)] * 255.0); };
    return {c(0), c(1), c(2), c(3)};
}

// Defines hold numbers as words, so a computed number is turned back into text. Decimal digits and
// the minus sign are ASCII, which makes widening byte by byte enough.
std::u16string DecimalWord(int n)
{
    const std::string text = std::to_string(n);
    return {text.begin(), text.end()};
}

// Stores a word or a list under the upper-cased name, replacing an earlier define. A name that
// looks like a literal is refused, since a word of that form is taken as a value and never looked
// up.
Outcome Define(CommandRun& run)
{
    std::u16string name;
    if (!run.Name(0, name) || DescParserW::IsLiteralWord(name)) {
        run.Note(Problem::parameterType);
        return Outcome::ran;
    }
    const std::u16string key = UpperCase(name);
    // The old value goes before the new one is examined, so a define cannot refer to its own
    // former value: "Define A A" stores the word A. If a list then fails to resolve, the name
    // stays undefined.
    run.font.defines.erase(key);
    const DataElement& value = run.Param(1);
    if (value.holdsList) {
        auto list = std::make_unique<ListDataElement>();
        if (!run.font.ResolveList(static_cast<const ListDataElement&>(value), *list))
            return Outcome::failedNow;
        run.font.defines[key] = std::move(list);
    } else if (const DataElement* other = run.font.LookupDefine(static_cast<const SingleDataElementW&>(value).text)) {
        // The value is copied as it stands now. After "Define B A", a later change of A leaves B
        // alone, and erasing A does not take B's value away.
        run.font.defines[key] = other->Copy();
    } else {
        run.font.defines[key] = value.Copy();
    }
    return Outcome::ran;
}

// Builds a define holding one rectangle per width, laid side by side from the left edge of the
// given one. With the rectangle (10, 5, 0, 20) and widths (8, 6) it stores (10, 5, 8, 20) and (18,
// 5, 6, 20). The third number of the given rectangle is not used.
Outcome CreateHorzSpanRectList(CommandRun& run)
{
    std::u16string name;
    std::vector<int> rect, widths;
    if (!run.Name(0, name) || !run.IntList(1, rect, 4) || !run.IntList(2, widths, -1))
        return Outcome::ran;
    auto list = std::make_unique<ListDataElement>();
    int x = rect[0];
    for (int width : widths) {
        auto item = std::make_unique<ListDataElement>();
        for (int n : {x, rect[1], width, rect[3]})
            item->children.push_back(std::make_unique<SingleDataElementW>(DecimalWord(n)));
        list->children.push_back(std::move(item));
        x += width;
    }
    run.font.defines[UpperCase(name)] = std::move(list);
    return Outcome::ran;
}

Outcome SetDefaultPointSize(CommandRun& run)
{
    int size = 0;
    if (run.Int(0, size))
        run.font.defaultPointSize = size;
    return Outcome::ran;
}

// Pairs apply one by one: an item that is not exactly one character is noted and its pair skipped,
// while the others still change the map. The command then fails at its end with those changes
// kept.
Outcome SetCharMap(CommandRun& run)
{
    std::vector<std::u16string> from, to;
    if (!run.TextList(0, from) || !run.TextList(1, to) || !run.SameSize(from.size(), to.size()))
        return Outcome::ran;
    for (std::size_t i = 0; i < from.size(); ++i)
        if (run.Chars(from[i], 1) && run.Chars(to[i], 1))
            run.font.charMap[from[i][0] & 0xFF] = static_cast<std::uint8_t>(to[i][0] & 0xFF);
    return Outcome::ran;
}

// A new layer under the name; a taken name keeps its layer, the new one stays unnamed.
void AddLayer(CommandRun& run, const std::u16string& name, const FontLayer* copyOf)
{
    // layersByName stores the address of this element, and a copy's source may be an element of
    // the same container, so layers must be a container that does not move its elements as it
    // grows.
    FontLayer& layer = copyOf ? run.font.layers.emplace_back(*copyOf) : run.font.layers.emplace_back(&run.font);
    // The message is shown, but nothing is noted, so the command still succeeds and reading goes
    // on. Later commands that use the name reach the older layer.
    if (!run.font.layersByName.emplace(UpperCase(name), &layer).second)
        run.font.ReportError(u"Layer Already Exists");
}

Outcome CreateLayer(CommandRun& run)
{
    std::u16string name;
    if (run.Name(0, name))
        AddLayer(run, name, nullptr);
    return Outcome::ran;
}

// The copy is a snapshot of the source at this point: characters, tags and settings given to the
// source afterwards do not reach the new layer.
Outcome CreateLayerFrom(CommandRun& run)
{
    std::u16string name;
    FontLayer* source = nullptr;
    if (run.Name(0, name) && run.Layer(1, source))
        AddLayer(run, name, source);
    return Outcome::ran;
}

// Adds to the tags already there, including those a layer took over from its copy source; nothing
// removes repeats. Tags are stored in upper case, so the spelling in the descriptor does not
// matter.
void AppendTags(CommandRun& run, std::vector<std::u16string> FontLayer::*tags)
{
    FontLayer* layer = nullptr;
    std::vector<std::u16string> items;
    if (!run.Layer(0, layer) || !run.TextList(1, items))
        return;
    for (const auto& item : items)
        (layer->*tags).push_back(UpperCase(item));
}

Outcome LayerRequireTags(CommandRun& run)
{
    AppendTags(run, &FontLayer::requiredTags);
    return Outcome::ran;
}

Outcome LayerExcludeTags(CommandRun& run)
{
    AppendTags(run, &FontLayer::excludedTags);
    return Outcome::ran;
}

Outcome LayerPointRange(CommandRun& run)
{
    FontLayer* layer = nullptr;
    int low = 0, high = 0;
    // Both ends are parsed before either is stored, so a bad second number leaves the old range
    // whole. The order of the two is not checked.
    if (run.Layer(0, layer) && run.Int(1, low) && run.Int(2, high)) {
        layer->minPointSize = low;
        layer->maxPointSize = high;
    }
    return Outcome::ran;
}

// The commands that set one int of a layer.
template <int FontLayer::*Field>
Outcome LayerSetInt(CommandRun& run)
{
    FontLayer* layer = nullptr;
    int value = 0;
    if (run.Layer(0, layer) && run.Int(1, value))
        layer->*Field = value;
    // The field is a template argument, not a parameter, so that each instantiation has the plain
    // Handler signature the command table needs.
    return Outcome::ran;
}

Outcome LayerSetDrawMode(CommandRun& run)
{
    FontLayer* layer = nullptr;
    int mode = 0;
    if (!run.Layer(0, layer) || !run.Int(1, mode))
        return Outcome::ran;
    // This is why the command does not use LayerSetInt: a mode other than these two is noted as a
    // type problem and the layer keeps its old mode.
    if (mode != DrawMode::normal && mode != DrawMode::additive)
        run.Note(Problem::parameterType);
    else
        layer->drawMode = mode;
    return Outcome::ran;
}

template <Color FontLayer::*Field>
Outcome LayerSetColor(CommandRun& run)
{
    FontLayer* layer = nullptr;
    std::vector<double> channels;
    if (run.Layer(0, layer) && run.NumberList(1, channels, 4))
        layer->*Field = ScaledColor(channels);
    return Outcome::ran;
}

Outcome LayerSetOffset(CommandRun& run)
{
    FontLayer* layer = nullptr;
    std::vector<int> xy;
    if (run.Layer(0, layer) && run.IntList(1, xy, 2))
        layer->offset = {xy[0], xy[1]};
    return Outcome::ran;
}

// The commands that set one int of each listed character.
template <int CharData::*Field>
Outcome LayerSetCharInts(CommandRun& run)
{
    FontLayer* layer = nullptr;
    std::vector<std::u16string> chars;
    std::vector<int> values;
    if (!run.Layer(0, layer) || !run.TextList(1, chars) || !run.IntList(2, values, -1) ||
        !run.SameSize(chars.size(), values.size()))
        return Outcome::ran;
    // An item of the wrong length is noted and skipped, and the rest are still set. GetCharData
    // makes the character's page when it is not there yet, so widths and orders may come before
    // the image map.
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (run.Chars(chars[i], 1))
            layer->GetCharData(chars[i][0]).*Field = values[i];
    return Outcome::ran;
}

// Asks the host for the image a layer names, relative to the descriptor's folder; layers that
// name one file share one load.
Outcome LayerSetImage(CommandRun& run)
{
    FontLayer* layer = nullptr;
    std::u16string text;
    if (!run.Layer(0, layer) || !run.Text(1, text))
        return Outcome::ran;
    FontData& font = run.font;
    const std::string path = ResolvePath(Narrow(text), PathFolder(font.descriptorPath, false));
    if (const auto known = font.imagesByPath.find(path); known != font.imagesByPath.end()) {
        layer->image = known->second;
        return Outcome::ran;
    }
    bool created = false;
    SharedImageHandle handle;
    // Without a host the handle stays empty and the command fails below; ReportError then has
    // nobody to show the message to and returns quietly.
    if (font.app)
        handle = font.app->GetSharedImage(path, "", &created);
    if (handle.GetImage() == nullptr) {
        font.ReportError(u"Failed to Load Image");
        return Outcome::failedNow;
    }
    // Converted only when the host sets created, so an image it reports as already present is not
    // converted a second time for another user.
    if (created)
        handle.GetImage()->Palletize();
    layer->image = handle;
    // Stored only after a successful load, so the lookup above never hands out an empty handle.
    font.imagesByPath[path] = handle;
    return Outcome::ran;
}

// Gives each listed character its rectangle in the layer's image, then works out the layer's
// default height. The image must be set first, because the rectangles are checked against its
// size.
Outcome LayerSetImageMap(CommandRun& run)
{
    FontLayer* layer = nullptr;
    std::vector<std::u16string> chars;
    ListDataElement rects;
    if (!run.Layer(0, layer) || !run.TextList(1, chars) || !run.List(2, rects) ||
        !run.SameSize(chars.size(), rects.children.size()))
        return Outcome::ran;
    const Image* image = layer->GetImage();
    if (image == nullptr) {
        run.font.ReportError(u"Layer image not set");
        return Outcome::failedNow;
    }
    // Kept in 64 bits, like the sums below, so that a huge position plus a size cannot overflow
    // int and slip past the test. In an image 256 wide, x 250 with width 10 gives 260 and is
    // refused; width 6 just fits.
    const std::int64_t imageWidth = image->GetWidth();
    const std::int64_t imageHeight = image->GetHeight();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> r;
        if (!run.Chars(chars[i], 1) || !run.IntList(*rects.children[i], r, 4))
            continue;
        // Negative sizes count as outside too: they would make scaled glyph images of no size.
        if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || std::int64_t{r[0]} + r[2] > imageWidth ||
            std::int64_t{r[1]} + r[3] > imageHeight) {
            run.font.ReportError(u"Image rectangle out of bounds");
            // Stops at once, unlike a malformed item, which is only skipped. Rectangles stored
            // before this one stay, and defaultHeight is not recomputed.
            return Outcome::failedNow;
        }
        layer->GetCharData(chars[i][0]).imageRect = {r[0], r[1], r[2], r[3]};
    }
    // Looks at every character the layer has, not just those listed now, so a second image map
    // cannot lower the height below glyphs mapped earlier. A glyph 12 high with a y offset of 3
    // counts as 15. Offsets count as they stand now: LayerSetCharOffsets does not recompute the
    // height.
    int tallest = 0;
    for (const auto& page : layer->charDataPages)
        if (page)
            for (const CharData& data : *page)
                tallest = std::max(tallest, data.imageRect.height + data.offset.y);
    layer->defaultHeight = tallest;
    return Outcome::ran;
}

Outcome LayerSetCharOffsets(CommandRun& run)
{
    FontLayer* layer = nullptr;
    std::vector<std::u16string> chars;
    ListDataElement offsets;
    if (!run.Layer(0, layer) || !run.TextList(1, chars) || !run.List(2, offsets) ||
        !run.SameSize(chars.size(), offsets.children.size()))
        return Outcome::ran;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> xy;
        // Each offset is itself a list of two numbers; a malformed one is noted and leaves that
        // character's old offset in place.
        if (run.Chars(chars[i], 1) && run.IntList(*offsets.children[i], xy, 2))
            layer->GetCharData(chars[i][0]).offset = {xy[0], xy[1]};
    }
    return Outcome::ran;
}

// A pair whose first character has no record yet was declared before its glyph: it is skipped
// with a warning, and the pairs after it still apply.
Outcome LayerSetKerningPairs(CommandRun& run)
{
    FontLayer* layer = nullptr;
    std::vector<std::u16string> pairs;
    std::vector<int> offsets;
    if (!run.Layer(0, layer) || !run.TextList(1, pairs) || !run.IntList(2, offsets, -1) ||
        !run.SameSize(pairs.size(), offsets.size()))
        return Outcome::ran;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (!run.Chars(pairs[i], 2))
            continue;
        // The test is by page, not by character: once any character with the same high byte has
        // data, the pair is accepted. The skip is not noted, so the command can still succeed.
        if (!layer->HasPage(pairs[i][0] >> 8)) {
            kovra::warning_log << "font descriptor \"" << run.font.descriptorPath << "\" line " << run.font.commandLineNumber
                               << ": kerning pair " << Narrow(pairs[i]) << " before its first character's glyph, skipped"
                               << std::endl;
            continue;
        }
        // Keeps the low eight bits as a signed number: -3 becomes 0xFD and comes back as -3, while
        // 200 becomes -56. Only offsets from -128 to 127 survive unchanged. A pair given again
        // replaces its earlier offset.
        layer->GetCharData(pairs[i][0]).kerningOffsets[pairs[i][1]] = static_cast<std::int8_t>(offsets[i] & 0xFF);
    }
    return Outcome::ran;
}

// The parameter count leaves out the command word. It must cover every index the handler passes to
// Param, because the handler does not check.
struct Command {
    const char16_t* name;
    int parameters;
    Handler handler;
};

constexpr Command kCommands[] = {
    {u"Define", 2, Define},
    {u"CreateHorzSpanRectList", 3, CreateHorzSpanRectList},
    {u"SetDefaultPointSize", 1, SetDefaultPointSize},
    {u"SetCharMap", 2, SetCharMap},
    {u"CreateLayer", 1, CreateLayer},
    {u"CreateLayerFrom", 2, CreateLayerFrom},
    {u"LayerRequireTags", 2, LayerRequireTags},
    {u"LayerExcludeTags", 2, LayerExcludeTags},
    {u"LayerPointRange", 3, LayerPointRange},
    {u"LayerSetPointSize", 2, LayerSetInt<&FontLayer::pointSize>},
    {u"LayerSetImage", 2, LayerSetImage},
    {u"LayerSetDrawMode", 2, LayerSetDrawMode},
    {u"LayerSetColorMult", 2, LayerSetColor<&FontLayer::colorMult>},
    {u"LayerSetColorAdd", 2, LayerSetColor<&FontLayer::colorAdd>},
    {u"LayerSetAscent", 2, LayerSetInt<&FontLayer::ascent>},
    {u"LayerSetAscentPadding", 2, LayerSetInt<&FontLayer::ascentPadding>},
    {u"LayerSetLineSpacingOffset", 2, LayerSetInt<&FontLayer::lineSpacingOffset>},
    {u"LayerSetOffset", 2, LayerSetOffset},
    {u"LayerSetCharWidths", 3, LayerSetCharInts<&CharData::width>},
    {u"LayerSetSpacing", 2, LayerSetInt<&FontLayer::spacing>},
    {u"LayerSetImageMap", 3, LayerSetImageMap},
    {u"LayerSetCharOffsets", 3, LayerSetCharOffsets},
    {u"LayerSetKerningPairs", 3, LayerSetKerningPairs},
    {u"LayerSetBaseOrder", 2, LayerSetInt<&FontLayer::baseOrder>},
    {u"LayerSetCharOrders", 3, LayerSetCharInts<&CharData::order>},
};

}  // namespace

// Finds the command by its first word in any letter case, checks the count, runs the handler and
// reports what it noted. The caller must pass a list that is not empty and starts with a word,
// since the cast is not checked. A false return stops the reading, but what the handler already
// changed stays.
bool FontData::ExecuteCommand(ListDataElement* params)
{
    const std::u16string word = UpperCase(static_cast<const SingleDataElementW&>(*params->children.front()).text);
    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (UpperCase(c.name) == word) {
            command = &c;
            break;
        }
    }
    if (command == nullptr)
        return Fail(u"Unknown Command");
    CommandRun run(*this, *params);
    // With a wrong count the handler is not run at all, so the command changes nothing.
    if (static_cast<int>(params->children.size()) - 1 != command->parameters)
        run.Note(Problem::parameterCount);
    else if (command->handler(run) == Outcome::failedNow)
        return false;
    if (run.noted != Problem::none)
        return Fail(ProblemText(run.noted));
    return true;
}

}  // namespace Tulo
