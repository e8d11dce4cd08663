#pragma once
// The pull reader of the program's XML files: open a file (loose or inside a pack file), then
// take one record at a time: start tags with their attributes, end tags, text runs and
// processing instructions. Its grammar is small and forgiving (unquoted or value-less
// attributes, collapsed white space); it never throws, a failure is kept as a text.

#include "base/xml_char_reader.h"

#include <map>
#include <string>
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
    struct TagState;

    bool NextChar(char16_t& c);
    bool Fail(std::u16string text);
    void TakeChar(XMLElement& element, TagState& state, char16_t c);
    bool CloseEndTag(XMLElement& element);
    void CloseStartTag(XMLElement& element, TagState& state);

    std::string m_name;
    std::u16string m_error;
    int m_line = 0;
    bool m_failed = false;
    std::u16string m_put_back;  // read from the back
    std::u16string m_section;
    XMLCharReader m_reader;
};

// Replaces the entities lt, gt, amp, quot, apos, nbsp (a plain space) and cr (a line feed);
// any other name gives a lone "&"; an "&" with no ";" after it stays.
[[nodiscard]] std::u16string DecodeXMLEntities(std::u16string_view text);

// The white-space test of the reader for 16-bit units, independent of the locale.
[[nodiscard]] bool IsXMLSpace(char16_t c);

}  // namespace Tulo
