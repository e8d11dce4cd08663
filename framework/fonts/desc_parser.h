#pragma once
// The reader of the font descriptor language: a file of commands, each a command word and its
// parameters (words and nested parenthesised lists) ended by ';', with '#' comment lines,
// quotes, backslash escapes and named defines. The reader knows no command: a subclass
// executes each parsed command in ExecuteCommand and may show errors by overriding ReportError.
// Text is 16-bit: a file with a byte-order mark is UTF-16 of that order, any other file is
// read byte by byte, each byte the character of the same code.

#include "framework/fonts/data_element.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tulo {

class DescParserW {
public:
    DescParserW() = default;
    DescParserW(const DescParserW&) = delete;
    DescParserW& operator=(const DescParserW&) = delete;
    virtual ~DescParserW() = default;

    // Reports a message; the base keeps it in lastError. The reporting operation then fails
    // whatever this returns.
    virtual bool ReportError(const std::u16string& message);
    // The value defined under the name (any letter case), or null.
    [[nodiscard]] virtual DataElement* LookupDefine(const std::u16string& name);
    // Runs one command: the first child is the command word. False stops the reading.
    virtual bool ExecuteCommand(ListDataElement* params) = 0;

    // Reads the file through the pack layer and runs its commands in order. False when the
    // file cannot be opened (no message) or a command failed (the commands before it stay done).
    bool ReadDescriptorFile(const std::string& fileName);
    // The same over the bytes of a file.
    bool ReadDescriptorBytes(std::string_view bytes);
    // Tokenises one command and executes it.
    bool RunCommandText(const std::u16string& text);
    // Splits text from *position (0 when null) into words and lists appended to list, up to the
    // end of the text or, with expectListEnd, the ')' that closes this list.
    bool TokenizeInto(const std::u16string& text, ListDataElement* list, bool expectListEnd, int* position);

    // True for a word starting with a digit, '-', '+' or a quote: a value, never a define name.
    [[nodiscard]] static bool IsLiteralWord(const std::u16string& word);
    // A word that starts with a quote without its quotes, a doubled quote inside standing for one.
    [[nodiscard]] static std::u16string StripQuotes(const std::u16string& word);
    // The list with quoted words unquoted and define names replaced by their values.
    bool ResolveList(const ListDataElement& source, ListDataElement& result);

    // Conversions of a parameter; false when the value is of another kind.
    bool ValueAsText(const DataElement& value, std::u16string& out);
    bool ValueAsTextList(const DataElement& value, std::vector<std::u16string>& out);
    bool ValueAsList(const DataElement& value, ListDataElement& out);
    bool ValueAsIntList(const DataElement& value, std::vector<int>& out);
    bool ValueAsDoubleList(const DataElement& value, std::vector<double>& out);
    // A word as stored, a list as "(" its children joined by ", " ")".
    [[nodiscard]] static std::u16string ValueToDisplayText(const DataElement& value);

    std::u16string lastError;
    // The 1-based line of the first character of the command being read; 0 outside reading.
    int commandLineNumber = 0;
    // The command being read, comments removed; empty outside reading.
    std::u16string commandText;
    // Upper-cased names; they live as long as the reader, across files.
    std::map<std::u16string, std::unique_ptr<DataElement>> defines;

protected:
    // Reports the message and gives false.
    bool Fail(const std::u16string& message);
    // The message for a word that names no define.
    [[nodiscard]] static std::u16string DereferenceMessage(const std::u16string& word);

private:
    int m_listDepth = 0;
};

}  // namespace Tulo
