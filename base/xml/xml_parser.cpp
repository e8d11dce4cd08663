/*
 * Turns decoded characters into records, one for each successful NextElement call, after OpenFile
 * has set the input up. BeginRecord clears the collecting state, then a loop sorts the characters:
 * TakeChar sends names, text and attribute values to their strings, and the run functions copy
 * whole stretches behind them. The closing functions keep m_section, the path of open elements, in
 * step with the tags. A self-closing tag comes out as a start tag whose end tag is put back into
 * the input, so callers see a matching pair.
 */
#include "base/xml/xml_parser.h"

#include "platform/text.h"

#include <algorithm>
#include <array>

namespace Tulo {

namespace {
constexpr std::size_t k_block = 8 * 1024;  // characters decoded at a time

// The empty test has to come first, since back() on an empty string is undefined; an attribute
// without a value gets here empty.
bool ends_with(const std::u16string& text, char16_t c)
{
    return !text.empty() && text.back() == c;
}

// Most names and values hold no "&": those are left where they are.
void decode_in_place(std::u16string& text)
{
    if (text.find(u'&') != std::u16string::npos)
        text = DecodeXMLEntities(text);
}

// "a/b" gives "b", and a path without "/" gives itself. The result points into the argument, so it
// ends with the next change of that string.
std::u16string_view last_step(const std::u16string& path)
{
    const std::size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string_view(path) : std::u16string_view(path).substr(slash + 1);
}

// Which ASCII characters the state machine, outside quotes, only appends to what it is
// collecting: not white space or controls, quotes or angle brackets.
constexpr std::array<bool, 128> k_plain_ascii = [] {
    std::array<bool, 128> plain{};
    for (int c = 0x21; c < 0x80; ++c)
        plain[c] = c != '"' && c != '<' && c != '>';
    return plain;
}();

bool is_plain(char16_t c, bool in_start_tag)
{
    if (c < 0x80)
        return k_plain_ascii[c] && !(in_start_tag && c == u'=');  // in a tag "=" may start a value
    // IsXMLSpace has no match from 0x80 up to 0x1680, so most alphabets skip the full test.
    return c < 0x1680 || !IsXMLSpace(c);
}
}  // namespace

// One pass from "&" to "&": "a&lt;b&zz;c" becomes "a<b&c". Replacements are not scanned again, so
// "&amp;lt;" gives "&lt;"; decoding the same text twice would change it.
std::u16string DecodeXMLEntities(std::u16string_view text)
{
    std::size_t amp = text.find(u'&');
    if (amp == std::u16string_view::npos)
        return std::u16string(text);
    std::u16string out(text.substr(0, amp));
    while (amp != std::u16string_view::npos) {
        const std::size_t semicolon = text.find(u';', amp + 1);
        if (semicolon == std::u16string_view::npos) {
            out.append(text.substr(amp));  // no ";" follows this "&" nor any later one
            return out;
        }
        const std::u16string_view name = text.substr(amp + 1, semicolon - amp - 1);
        static const struct { std::u16string_view name; char16_t c; } k_entities[] = {
            {u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'},
            {u"apos", u'\''}, {u"nbsp", u' '}, {u"cr", u'\n'},
        };
        char16_t replacement = u'&';
        for (const auto& entity : k_entities)
            if (entity.name == name)
                replacement = entity.c;
        out += replacement;
        // Text between this ";" and the next "&" is copied in one piece. A ";" at the very end is
        // fine: substr accepts a start equal to the size and gives nothing.
        const std::size_t next = text.find(u'&', semicolon + 1);
        out.append(text.substr(semicolon + 1, next == std::u16string_view::npos ? std::u16string_view::npos
                                                                                  : next - semicolon - 1));
        amp = next;
    }
    return out;
}

XMLParser::~XMLParser() = default;

bool XMLParser::OpenFile(const std::string& name)
{
    m_chars.reset();  // sized again for the new file
    m_next = m_end = 0;
    m_illegal_pending = false;
    m_section.clear();
    m_depth = 0;
    // The state of the previous file is dropped before the open is tried, so a failed open leaves
    // no old characters or open elements behind.
    if (!m_reader.Open(name)) {
        m_name.clear();
        m_line = 0;
        return Fail(u"Unable to open file " + platform::ansi_to_utf16(name));
    }
    m_name = name;
    m_line = 1;
    m_failed = false;
    m_error.clear();
    return true;
}

// Returns false so that a caller can record the failure and leave in one statement. A later call
// replaces the earlier message.
bool XMLParser::Fail(std::u16string text)
{
    m_failed = true;
    m_error = std::move(text);
    return false;
}

// Called when the block is used up; decodes the next one and hands out its first character. A bad
// sequence is only noted at first, so the good characters before it are still delivered and the
// failure comes with the following call.
bool XMLParser::Refill(char16_t& c)
{
    if (m_illegal_pending) {
        m_illegal_pending = false;
        return Fail(u"Illegal Character");
    }
    if (!m_chars) {
        m_capacity = std::min(k_block, m_reader.ChunkSize());
        m_chars = std::make_unique_for_overwrite<char16_t[]>(m_capacity);
    }
    XMLCharReader::Result stop = XMLCharReader::Result::End;
    m_end = m_reader.Read(m_chars.get(), m_capacity, stop);
    m_next = 0;
    if (stop == XMLCharReader::Result::Illegal)
        m_illegal_pending = true;
    // With nothing decoded before a bad sequence, the second call reports it at once. It clears
    // the flag first, so the recursion is one level deep.
    if (m_end == 0)
        return m_illegal_pending ? Refill(c) : false;
    c = m_chars[m_next++];
    return true;
}

// The text is read again before anything else; it takes the place of characters already read.
void XMLParser::Unread(std::u16string_view text)
{
    if (m_next < text.size()) {
        // More than was read from this block: a new block holds the text and what is left.
        const std::size_t left = m_end - m_next;
        // Example: m_next 3, m_end 10 and the 7 characters of "</item>" leave 7 unread ones. The
        // text goes to 0..6, the rest to 7..13, and m_end becomes 14. This happens when a tag
        // began in the previous block.
        const std::size_t capacity = std::max(m_capacity, text.size() + left);
        auto chars = std::make_unique_for_overwrite<char16_t[]>(capacity);
        std::copy(m_chars.get() + m_next, m_chars.get() + m_end, chars.get() + text.size());
        m_chars = std::move(chars);
        m_capacity = capacity;
        m_next = text.size();
        m_end = text.size() + left;
    }
    // Leaves m_next on the first character put back, which is index 0 in a new block.
    m_next -= text.size();
    std::copy(text.begin(), text.end(), m_chars.get() + m_next);
}

// Inside quotes every character up to the closing quote is taken as it stands.
void XMLParser::TakeQuotedRun(std::u16string& target)
{
    const char16_t* const chars = m_chars.get();
    const char16_t* begin = chars + m_next;
    // The closing quote itself is not taken, because NextElement must see it to leave the quoted
    // state. Without one in this block the rest is taken and reading goes on in the next.
    const char16_t* end = std::find(begin, chars + m_end, u'"');
    // NextElement counts only the line feeds it fetches itself, so those skipped over here have to
    // be added.
    m_line += static_cast<int>(std::count(begin, end, u'\n'));
    target.append(begin, end);
    m_next += static_cast<std::size_t>(end - begin);
}

// Stops before the first character that needs a decision and leaves it to NextElement. Line feeds
// are white space and end the run, so no lines are counted here.
void XMLParser::TakePlainRun(std::u16string& target, bool in_start_tag)
{
    const std::size_t begin = m_next;
    std::size_t end = begin;
    while (end < m_end && is_plain(m_chars[end], in_start_tag))
        ++end;
    target.append(m_chars.get() + begin, end - begin);
    m_next = end;
}

// Further white space after white space changes nothing more.
void XMLParser::SkipSpaceRun()
{
    while (m_next < m_end && IsXMLSpace(m_chars[m_next])) {
        if (m_chars[m_next] == u'\n')
            ++m_line;
        ++m_next;
    }
}

// Also runs in the middle of a NextElement call, to forget a finished comment. Attribute nodes and
// names move to the free lists, and PutAttribute takes them from there.
void XMLParser::BeginRecord(XMLElement& element)
{
    element.type = XMLElement::None;
    // Copied before the tag changes the path: for "b" inside "a", the start tag carries "a" and
    // the end tag "a/b".
    element.section = m_section;
    element.value.clear();
    element.instruction_text.clear();
    while (!element.attributes.empty())
        m_free_attributes.push_back(element.attributes.extract(element.attributes.begin()));
    for (std::u16string& name : element.attribute_order)
        m_free_names.push_back(std::move(name));
    element.attribute_order.clear();
    m_space_pending = false;
    m_in_quotes = false;
    m_value_was_quoted = false;
    m_name_started = false;
    m_in_value = false;
    m_value_decoded = false;
    m_attribute_name.clear();
    m_attribute_value.clear();
}

// The order of the tests matters: comments and instructions take their characters before quotes
// and brackets mean anything, and quoted characters are taken before "<", ">" and white space are
// looked at.
bool XMLParser::NextElement(XMLElement& element)
{
    BeginRecord(element);
    char16_t c = 0;
    for (;;) {
        if (!NextChar(c)) {
            // Input may end only between records, where the type is still None. A record already
            // begun, a text run included, makes the end a failure.
            if (element.type != XMLElement::None)
                Fail(u"Unexpected End of File");
            return false;
        }
        if (c == u'\n')
            ++m_line;

        if (element.type == XMLElement::Comment) {
            element.instruction_text += c;
            const std::u16string& t = element.instruction_text;
            if (c == u'>' && t.size() >= 3 && t[t.size() - 2] == u'-' && t[t.size() - 3] == u'-')
                BeginRecord(element);  // a comment is never handed out
            continue;
        }
        if (element.type == XMLElement::Instruction) {
            // The first white space switches from the target to the rest and is kept: "<?xml a?>"
            // gives the value "xml" and the text " a". The closing "?>" is cut from whichever
            // string it ended up in.
            std::u16string& target = (!element.instruction_text.empty() || IsXMLSpace(c))
                ? element.instruction_text : element.value;
            target += c;
            if (c == u'>' && target.size() >= 2 && target[target.size() - 2] == u'?') {
                target.erase(target.size() - 2);
                break;
            }
            continue;
        }

        const bool in_text = element.type == XMLElement::None || element.type == XMLElement::Text;
        if (c == u'"') {
            m_in_quotes = !m_in_quotes;
            if (!m_in_quotes)
                m_value_was_quoted = true;
            // Text keeps its quote characters; in a tag they only delimit and are not stored.
            if (in_text)
                TakeChar(element, c);
            continue;
        }
        if (m_in_quotes) {
            if (std::u16string* target = TakeChar(element, c))
                TakeQuotedRun(*target);
            continue;
        }
        if (c == u'<') {
            if (element.type == XMLElement::Text) {
                // The "<" belongs to the next record, so it is put back for the next call. It was
                // just read from this block, so there is always room before m_next.
                Unread(std::u16string_view(&c, 1));
                break;
            }
            if (element.type != XMLElement::None)
                return Fail(u"Unexpected '<'");
            element.type = XMLElement::StartTag;
            continue;
        }
        if (c == u'>') {
            if (in_text)
                return Fail(u"Unexpected '>'");
            if (!(element.type == XMLElement::EndTag ? CloseEndTag(element) : CloseStartTag(element)))
                return false;
            break;
        }
        // Matters only while the name is empty; later a "/" is collected like other characters and
        // CloseStartTag looks for it at the end.
        if (element.type == XMLElement::StartTag && element.value.empty() && (c == u'/' || c == u'?')) {
            element.type = c == u'/' ? XMLElement::EndTag : XMLElement::Instruction;
            continue;
        }
        if (IsXMLSpace(c)) {
            // White space before the value has begun leaves no trace. Later it is only remembered,
            // and TakeChar decides what it means once another character follows.
            if (!element.value.empty())
                m_space_pending = true;
            // "<!--" is first collected as a tag name and turns into a comment at the white space
            // behind it.
            if (element.type == XMLElement::StartTag && element.value == u"!--")
                element.type = XMLElement::Comment;
            else
                SkipSpaceRun();
            continue;
        }
        if (c < 33)
            return Fail(u"Illegal Character");
        // TakeChar must handle the first character, since it settles the pending space and picks
        // the string; the run behind it then goes to the same string. An "=" that starts a value
        // gives null, so no run follows.
        if (std::u16string* target = TakeChar(element, c))
            TakePlainRun(*target, element.type == XMLElement::StartTag);
    }

    if (!m_attribute_name.empty())
        StoreAttribute(element);
    // Tags were decoded on closing, where the name was needed for m_section. Decoding again would
    // turn a name written "&amp;lt;" into "<".
    if (!m_value_decoded)
        decode_in_place(element.value);
    return true;
}

// Appends the character where it belongs; the string it went to, or null when it went nowhere.
std::u16string* XMLParser::TakeChar(XMLElement& element, char16_t c)
{
    if (element.type == XMLElement::None)
        element.type = XMLElement::Text;
    if (element.type != XMLElement::StartTag) {
        // A run of white space becomes one space, written only when more follows: "a  b " gives "a
        // b".
        if (m_space_pending)
            element.value += u' ';
        m_space_pending = false;
        element.value += c;
        return &element.value;
    }
    if (m_space_pending) {
        if (m_name_started) {
            // Spaces around "=" do not end an attribute: in "a = 1" the first is dropped at "=",
            // the second because the value is still empty. After a="" the value is empty too, but
            // m_value_was_quoted marks it as complete, so the next name starts a new attribute.
            const bool drop = (c == u'=' && !m_in_value)
                || (m_in_value && m_attribute_value.empty() && !m_value_was_quoted);
            if (!drop) {
                StoreAttribute(element);
                m_attribute_name.clear();
                m_attribute_value.clear();
                m_in_value = false;
            }
        } else {
            m_name_started = true;
        }
        m_space_pending = false;
    }
    if (!m_name_started) {
        element.value += c;
        return &element.value;
    }
    // Inside quotes "=" is an ordinary character of the value.
    if (c == u'=' && !m_in_quotes) {
        m_in_value = true;
        m_value_was_quoted = false;
        return nullptr;
    }
    std::u16string& target = m_in_value ? m_attribute_value : m_attribute_name;
    target += c;
    return &target;
}

// A later duplicate replaces the value and is listed again in the order.
void XMLParser::PutAttribute(XMLElement& element, const std::u16string& name, const std::u16string& value)
{
    if (m_free_names.empty()) {
        element.attribute_order.push_back(name);
    } else {
        element.attribute_order.push_back(std::move(m_free_names.back()));
        m_free_names.pop_back();
        element.attribute_order.back() = name;
    }
    const auto at = element.attributes.lower_bound(name);
    if (at != element.attributes.end() && at->first == name) {
        at->second = value;
    } else if (m_free_attributes.empty()) {
        element.attributes.emplace_hint(at, name, value);
    } else {
        // A node handle allows its key to be changed, so an old node takes the new name and value
        // without a new allocation. The lower bound found above is the right place for it.
        AttributeNode node = std::move(m_free_attributes.back());
        m_free_attributes.pop_back();
        node.key() = name;
        node.mapped() = value;
        element.attributes.insert(at, std::move(node));
    }
}

// Decodes the member strings themselves, so afterwards m_attribute_name equals the key in the map;
// CloseStartTag relies on this to find the entry.
void XMLParser::StoreAttribute(XMLElement& element)
{
    decode_in_place(m_attribute_name);
    decode_in_place(m_attribute_value);
    PutAttribute(element, m_attribute_name, m_attribute_value);
}

bool XMLParser::CloseEndTag(XMLElement& element)
{
    if (m_section.empty())
        return Fail(u"Unexpected End");
    decode_in_place(element.value);
    m_value_decoded = true;
    // A view into m_section, so it must not be used after the resize below.
    const std::u16string_view start = last_step(m_section);
    if (element.value != start)
        return Fail(u"End '" + element.value + u"' Doesn't Match Start '" + std::u16string(start) + u"'");
    const std::size_t slash = m_section.rfind(u'/');
    m_section.resize(slash == std::u16string::npos ? 0 : slash);
    m_depth = m_section.empty() ? 0 : m_depth - 1;
    return true;
}

// Finds out whether the tag closes itself, then adds its name to the path. The "/" may stand in
// three places: alone as an attribute name (<a b="1" />), at the end of the last attribute's value
// (<a b="1"/>, collected as "1/"), or at the end of the tag name (<a/>).
bool XMLParser::CloseStartTag(XMLElement& element)
{
    bool empty_tag = false;
    if (m_attribute_name == u"/") {
        empty_tag = true;
        m_attribute_name.clear();
    } else if (!m_attribute_name.empty()) {
        StoreAttribute(element);
        std::u16string& stored = element.attributes.find(m_attribute_name)->second;
        m_attribute_name.clear();
        if (ends_with(stored, u'/')) {
            stored.pop_back();
            decode_in_place(stored);
            empty_tag = true;
        }
    } else if (ends_with(element.value, u'/')) {
        element.value.pop_back();
        empty_tag = true;
    }
    if (empty_tag)
        m_end_tag.assign(u"</").append(element.value).append(u">");  // as written, entities and all
    decode_in_place(element.value);
    m_value_decoded = true;

    // An empty name opening at the top leaves the path empty: no step is added.
    const bool first = m_section.empty();
    const bool adds_step = !first || !element.value.empty();
    // A "/" inside the name counts as a further step: "b/c" within "a" gives 1 + 1 + 1 = 3,
    // matching the path "a/b/c".
    const int depth = adds_step
        ? (first ? 0 : m_depth) + 1 + static_cast<int>(std::count(element.value.begin(), element.value.end(), u'/'))
        : 0;
    if (depth > kMaxDepth)
        return Fail(u"Elements Nested Too Deep");
    // The next NextElement call reads this end tag and CloseEndTag takes the step off again, so
    // the section must gain the name below. The depth test comes before both changes.
    if (empty_tag)
        Unread(m_end_tag);
    if (!first)
        m_section += u'/';
    m_section += element.value;
    m_depth = depth;
    return true;
}

}  // namespace Tulo
