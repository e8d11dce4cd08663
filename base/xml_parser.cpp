/*
 * Splits the character stream into records with a small state machine. NextElement reads one
 * character at a time through NextChar, lets TakeChar sort it into a tag name, an attribute or
 * text, and ends a tag at its ">" and a text at the next "<". CloseStartTag and CloseEndTag keep
 * m_section, the path of open elements, in step with the tags. An empty-element tag comes out as a
 * start tag and then an end tag, whose characters are pushed back and read like the rest.
 */
#include "base/xml_parser.h"

#include "platform/text.h"

namespace Tulo {

namespace {
bool ends_with(const std::u16string& text, char16_t c)
{
    return !text.empty() && text.back() == c;
}

// Takes the raw name and value and decodes both, so a lookup in attributes needs the decoded name.
void store_attribute(XMLElement& element, const std::u16string& name, const std::u16string& value)
{
    std::u16string decoded_name = DecodeXMLEntities(name);
    element.attributes[decoded_name] = DecodeXMLEntities(value);
    element.attribute_order.push_back(std::move(decoded_name));
}

// Gives "b" for "a/b". The view points into path and is good only until path changes.
std::u16string_view last_step(const std::u16string& path)
{
    const std::size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string_view(path) : std::u16string_view(path).substr(slash + 1);
}
}  // namespace

// What one record collects while its characters come in.
struct XMLParser::TagState {
    // White space is only noted here and settled when the next character comes, so a run shrinks
    // to one space and a trailing one vanishes.
    bool space_pending = false;
    bool in_quotes = false;
    // Tells an empty quoted value from one still to come: in a="" b the b starts a new attribute,
    // in a= b it is the value.
    bool value_was_quoted = false;
    bool name_started = false;  // past the tag name: characters go to attributes
    bool in_value = false;      // after the "=" of an attribute
    std::u16string name;
    std::u16string value;
};

// The no-break spaces U+00A0, U+2007 and U+202F do not count, nor does any code from 0x80 to 0xFF,
// where the upper half of an 8-bit file's bytes lands.
bool IsXMLSpace(char16_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x1680)
        return false;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) || c == 0x2028
        || c == 0x2029 || c == 0x205F || c == 0x3000;
}

// Works in one pass and does not look at its own output again, so "&amp;lt;" gives "&lt;". For
// "a&lt;b&c" it copies a, puts "<", copies b, and keeps "&c" as it is.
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
    m_put_back.clear();
    m_section.clear();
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

bool XMLParser::Fail(std::u16string text)
{
    m_failed = true;
    m_error = std::move(text);
    return false;
}

// False stands for both the end and a failure; only a failure sets m_failed.
bool XMLParser::NextChar(char16_t& c)
{
    if (!m_put_back.empty()) {
        c = m_put_back.back();
        m_put_back.pop_back();
        return true;
    }
    switch (m_reader.Next(c)) {
    case XMLCharReader::Result::Char:
        return true;
    case XMLCharReader::Result::Illegal:
        Fail(u"Illegal Character");
        return false;
    case XMLCharReader::Result::End:
        break;
    }
    return false;
}

bool XMLParser::NextElement(XMLElement& element)
{
    TagState state;
    const auto reset = [&] {
        element.type = XMLElement::None;
        // Copied before the record's own tag changes m_section: for b inside a, the start tag
        // carries "a" and the end tag "a/b".
        element.section = m_section;
        element.value.clear();
        element.instruction_text.clear();
        element.attributes.clear();
        element.attribute_order.clear();
        state = TagState{};
    };
    reset();

    char16_t c = 0;
    for (;;) {
        if (!NextChar(c)) {
            // Ending between records is normal, and white space alone starts none; ending inside a
            // record is a failure.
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
                reset();  // a comment is never handed out
            continue;
        }
        if (element.type == XMLElement::Instruction) {
            // The first white space sends the rest, itself included, to instruction_text: <?xml
            // version="1.0"?> gives the value "xml" and the text " version="1.0"", with the
            // closing "?>" cut off.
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
        // Quotes come before the tests for "<", ">" and white space, so those are plain characters
        // between quotes. In a tag the mark itself is dropped, in text it is kept.
        if (c == u'"') {
            state.in_quotes = !state.in_quotes;
            if (!state.in_quotes)
                state.value_was_quoted = true;
            if (in_text)
                TakeChar(element, state, c);
            continue;
        }
        if (state.in_quotes) {
            TakeChar(element, state, c);
            continue;
        }
        if (c == u'<') {
            if (element.type == XMLElement::Text) {
                // The "<" belongs to the next record, so it goes back for the next call.
                m_put_back += c;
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
            if (element.type == XMLElement::EndTag) {
                if (!CloseEndTag(element))
                    return false;
            } else {
                CloseStartTag(element, state);
            }
            break;
        }
        if (element.type == XMLElement::StartTag && element.value.empty() && (c == u'/' || c == u'?')) {
            element.type = c == u'/' ? XMLElement::EndTag : XMLElement::Instruction;
            continue;
        }
        if (IsXMLSpace(c)) {
            if (!element.value.empty())
                state.space_pending = true;
            if (element.type == XMLElement::StartTag && element.value == u"!--")
                element.type = XMLElement::Comment;
            continue;
        }
        if (c < 33)
            return Fail(u"Illegal Character");
        TakeChar(element, state, c);
    }

    if (!state.name.empty())
        store_attribute(element, state.name, state.value);
    // Decoded last, because CloseStartTag pushes back the raw name: a decoded "<" in it would fail
    // as unexpected when the end tag is read.
    element.value = DecodeXMLEntities(element.value);
    return true;
}

void XMLParser::TakeChar(XMLElement& element, TagState& state, char16_t c)
{
    if (element.type == XMLElement::None)
        element.type = XMLElement::Text;
    if (element.type != XMLElement::StartTag) {
        if (state.space_pending)
            element.value += u' ';
        state.space_pending = false;
        element.value += c;
        return;
    }
    if (state.space_pending) {
        if (state.name_started) {
            // White space around an "=" is ignored, as in a = b; elsewhere it ends the attribute
            // collected so far, which is then stored.
            const bool drop = (c == u'=' && !state.in_value)
                || (state.in_value && state.value.empty() && !state.value_was_quoted);
            if (!drop) {
                store_attribute(element, state.name, state.value);
                state.name.clear();
                state.value.clear();
                state.in_value = false;
            }
        } else {
            state.name_started = true;
        }
        state.space_pending = false;
    }
    if (!state.name_started) {
        element.value += c;
    } else if (c == u'=' && !state.in_quotes) {
        state.in_value = true;
        state.value_was_quoted = false;
    } else {
        (state.in_value ? state.value : state.name) += c;
    }
}

bool XMLParser::CloseEndTag(XMLElement& element)
{
    if (m_section.empty())
        return Fail(u"Unexpected End");
    const std::u16string name = DecodeXMLEntities(element.value);
    // This view looks into m_section, so it must be used before the resize below, which cuts "a/b"
    // back to "a" and "a" to nothing.
    const std::u16string_view start = last_step(m_section);
    if (name != start)
        return Fail(u"End '" + name + u"' Doesn't Match Start '" + std::u16string(start) + u"'");
    const std::size_t slash = m_section.rfind(u'/');
    m_section.resize(slash == std::u16string::npos ? 0 : slash);
    return true;
}

// Looks for the closing "/" of an empty-element tag where TakeChar left it: alone as a name in <a
// b="1" />, behind the last value in <a b="1"/>, behind the tag name in <a/>.
void XMLParser::CloseStartTag(XMLElement& element, TagState& state)
{
    bool empty_tag = false;
    if (state.name == u"/") {
        empty_tag = true;
        state.name.clear();
    } else if (!state.name.empty()) {
        std::u16string last = DecodeXMLEntities(state.name);
        store_attribute(element, state.name, state.value);
        state.name.clear();
        std::u16string& stored = element.attributes[last];
        if (ends_with(stored, u'/')) {
            stored.pop_back();
            stored = DecodeXMLEntities(stored);
            empty_tag = true;
        }
    } else if (ends_with(element.value, u'/')) {
        element.value.pop_back();
        empty_tag = true;
    }
    if (empty_tag) {
        const std::u16string end_tag = u"</" + element.value + u">";
        // NextChar takes characters from the back, so the tag goes in reversed: "</a>" is stored
        // as ">a/<".
        m_put_back.append(end_tag.rbegin(), end_tag.rend());
    }
    if (!m_section.empty())
        m_section += u'/';
    m_section += DecodeXMLEntities(element.value);
}

}  // namespace Tulo
