#pragma once
// The pull reader of the program's XML files: open a file (loose or inside a pack file), then
// take one record at a time: start tags with their attributes, end tags, text runs and
// processing instructions. Its grammar is small and forgiving (unquoted or value-less
// attributes, collapsed white space); it never throws, a failure is kept as a text. Elements
// nest at most kMaxDepth deep: a deeper one is a failure, so that no reader built on the parser
// has to follow a path of unbounded length.

#include "base/xml/xml_char_reader.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tulo {

struct XMLElement {
    enum Type : int { None = 0, StartTag = 1, EndTag = 2, Text = 3, Instruction = 4, Comment = 5 };

    int type = None;
    std::u16string section;          // open elements joined by "/" when the record began
    std::u16string value;            // tag name, text, or an instruction's target
    std::u16string instruction_text; // after an instruction's target, not entity-decoded
    std::map<std::u16string, std::u16string> attributes;  // a later duplicate wins
    std::vector<std::u16string> attribute_order;          // names as met, duplicates too
};

class XMLParser {
public:
    XMLParser() = default;
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Steps the section path may hold; a start tag going deeper fails with "Elements Nested
    // Too Deep". Far beyond what the program's files need.
    static constexpr int kMaxDepth = 256;

    // Opens through the pack-file layer and resets the state; false (and failed, line 0) when
    // the file cannot be opened.
    bool OpenFile(const std::string& name);
    // The next record; false at the end of the input (not failed) or on a failure (failed).
    bool NextElement(XMLElement& element);

    [[nodiscard]] bool IsFailed() const { return m_failed; }
    [[nodiscard]] std::u16string ErrorMessage() const { return m_error; }
    [[nodiscard]] int CurrentLine() const { return m_line; }
    [[nodiscard]] const std::string& SourceName() const { return m_name; }
    // Which decoder reads the open file (8-bit, UTF-8, UTF-16).
    [[nodiscard]] XMLEncoding Encoding() const { return m_reader.Encoding(); }

private:
    using AttributeNode = std::map<std::u16string, std::u16string>::node_type;

    bool NextChar(char16_t& c)
    {
        if (m_next < m_end) {
            c = m_chars[m_next++];
            return true;
        }
        return Refill(c);
    }
    bool Refill(char16_t& c);
    void Unread(std::u16string_view text);
    void TakeQuotedRun(std::u16string& target);
    void TakePlainRun(std::u16string& target, bool in_start_tag);
    void SkipSpaceRun();
    bool Fail(std::u16string text);
    void BeginRecord(XMLElement& element);
    std::u16string* TakeChar(XMLElement& element, char16_t c);
    void PutAttribute(XMLElement& element, const std::u16string& name, const std::u16string& value);
    void StoreAttribute(XMLElement& element);
    bool CloseEndTag(XMLElement& element);
    bool CloseStartTag(XMLElement& element);

    std::string m_name;
    std::u16string m_error;
    int m_line = 0;
    bool m_failed = false;
    std::u16string m_section;
    int m_depth = 0;  // steps of m_section
    XMLCharReader m_reader;
    // Decoded characters, [m_next, m_end) still to read; what the parser puts back goes just
    // before m_next. Left uninitialised: only what was decoded or put back is read.
    std::unique_ptr<char16_t[]> m_chars;
    std::size_t m_capacity = 0;
    std::size_t m_next = 0;
    std::size_t m_end = 0;
    bool m_illegal_pending = false;  // the reader stopped at a bad sequence after m_chars

    // What the record being read collects while its characters come in.
    bool m_space_pending = false;
    bool m_in_quotes = false;
    bool m_value_was_quoted = false;
    bool m_name_started = false;  // past the tag name: characters go to attributes
    bool m_in_value = false;      // after the "=" of an attribute
    bool m_value_decoded = false; // the record's value has had its entities replaced
    std::u16string m_attribute_name;
    std::u16string m_attribute_value;
    std::u16string m_end_tag;

    // Strings and map nodes of earlier records, reused instead of allocated again.
    std::vector<AttributeNode> m_free_attributes;
    std::vector<std::u16string> m_free_names;
};

// Replaces the entities lt, gt, amp, quot, apos, nbsp (a plain space) and cr (a line feed);
// any other name gives a lone "&"; an "&" with no ";" after it stays.
[[nodiscard]] std::u16string DecodeXMLEntities(std::u16string_view text);

// The white-space test of the reader for 16-bit units, independent of the locale.
[[nodiscard]] inline bool IsXMLSpace(char16_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x1680)
        return false;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) || c == 0x2028
        || c == 0x2029 || c == 0x205F || c == 0x3000;
}

}  // namespace Tulo
