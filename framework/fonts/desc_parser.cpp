/*
 * Turns the text of a font descriptor file into commands and resolves the values that commands
 * take. ReadDescriptorBytes decodes the bytes, leaves out comments and cuts the text at semicolons
 * outside quotes; RunCommandText tokenises each piece into nested lists and hands it to
 * ExecuteCommand. The ValueAs methods turn a parameter into text, a list or numbers, looking words
 * up among the defines on the way. Failure is reported by returning false, in many cases with a
 * message in lastError, and reading stops at the first command that fails.
 */
#include "framework/fonts/desc_parser.h"

#include "framework/pak/whole_file.h"
#include "framework/util/buffer.h"
#include "framework/util/number_text.h"
#include "framework/util/text_utils.h"


#include <cstdint>

namespace Tulo {

namespace {

constexpr int kMaxListDepth = 64;
constexpr char16_t kEndUnit = 0xFFFF;  // ends a command in 16-bit text, as the end of the file does

bool IsSeparator(char16_t c)
{
    // The carriage return is not listed, as ReadDescriptorBytes drops it before a command is
    // tokenised.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u',';
}

bool IsQuote(char16_t c)
{
    return c == u'\'' || c == u'"';
}

// The characters of a descriptor file: UTF-16 after a byte-order mark, else one per byte.
std::u16string DecodeText(std::string_view bytes)
{
    std::u16string text;
    // Where char is signed, a byte above 0x7F would be negative without the cast, and both the
    // comparison with the mark and the shifts below would go wrong.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const bool little = bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE;
    const bool big = bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF;
    if (!little && !big) {
        text.reserve(bytes.size());
        // Each byte becomes the code unit of the same value, so 0xE9 gives U+00E9.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            text.push_back(byte(i));
        return text;
    }
    text.reserve(bytes.size() / 2);
    // Starts behind the mark and drops an odd byte left at the end. In little-endian text the
    // bytes 41 00 give 0x0041, the letter A.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1)));
    return text;
}

}  // namespace

bool DescParserW::ReportError(const std::u16string& message)
{
    lastError = message;
    return false;
}

// Looks the name up in upper case, so the keys of defines have to be in upper case too. The
// returned value still belongs to defines; null means that there is no such name.
DataElement* DescParserW::LookupDefine(const std::u16string& name)
{
    const auto found = defines.find(UpperCase(name));
    return found == defines.end() ? nullptr : found->second.get();
}

bool DescParserW::Fail(const std::u16string& message)
{
    ReportError(message);
    return false;
}

std::u16string DescParserW::DereferenceMessage(const std::u16string& word)
{
    return u"Unable to Dereference \"" + word + u"\"";
}

bool DescParserW::ReadDescriptorFile(const std::string& fileName)
{
    // Reset here as well, because a file that cannot be read returns before ReadDescriptorBytes
    // does its own reset, and an older message would remain.
    commandLineNumber = 0;
    lastError.clear();
    Buffer file;
    if (!ReadWholeFile(fileName, file))
        return false;
    return ReadDescriptorBytes(std::string_view(reinterpret_cast<const char*>(file.Data()), file.ByteLength()));
}

bool DescParserW::ReadDescriptorBytes(std::string_view bytes)
{
    commandLineNumber = 0;
    lastError.clear();
    commandText.clear();
    const std::u16string text = DecodeText(bytes);
    int lineCounter = 0;
    bool failed = false;
    bool lineStart = true;
    bool comment = false;
    bool single = false;
    bool dual = false;
    bool escaped = false;

    // Empty text is not run, so stray semicolons do no harm. A failure only sets the flag; the
    // loop condition then ends the reading.
    const auto endCommand = [&] {
        if (!commandText.empty() && !RunCommandText(commandText))
            failed = true;
        commandText.clear();
        lineStart = true;
    };
    for (std::size_t i = 0; i < text.size() && !failed; ++i) {
        const char16_t c = text[i];
        // Text decoded one byte per character stays at or below 0xFF, so only 16-bit text can get
        // here.
        if (c == kEndUnit) {
            endCommand();
            continue;
        }
        if (c == u'\r')
            continue;
        // Counted before anything is skipped, so that blank lines and comment lines are included
        // in the line numbers.
        if (c == u'\n')
            ++lineCounter;
        // Blanks at the start of a line are dropped, and # opens a comment only as the first other
        // character there. endCommand sets lineStart too, so a comment may also follow a semicolon
        // on the same line.
        if (lineStart) {
            if (c == u' ' || c == u'\t' || c == u'\n')
                continue;
            lineStart = false;
            if (c == u'#')
                comment = true;
        }
        // A newline that does not end a comment goes on into the command text, where the tokeniser
        // takes it as a separator outside quotes. This is how a command can span several lines.
        if (c == u'\n') {
            lineStart = true;
            if (comment) {
                comment = false;
                continue;
            }
        }
        if (comment)
            continue;
        // The backslash is held back until the next character has passed the quote checks, then
        // both are added, because the tokeniser needs to see the escape as well. In 'a\'b;c' the
        // middle quote therefore closes nothing and the semicolon does not end the command.
        if ((single || dual) && c == u'\\' && !escaped) {
            escaped = true;
            continue;
        }
        if (c == u'\'' && !dual && !escaped)
            single = !single;
        else if (c == u'"' && !single && !escaped)
            dual = !dual;
        if (c == u';' && !single && !dual) {
            endCommand();
            continue;
        }
        if (escaped) {
            commandText += u'\\';
            escaped = false;
        }
        // The line of the command's first character, counted from 1, while lineCounter holds the
        // newlines passed so far.
        if (commandText.empty())
            commandLineNumber = lineCounter + 1;
        commandText += c;
    }
    // The last command needs no semicolon. After a failure the text still held is thrown away
    // instead of being run.
    if (!failed)
        endCommand();
    commandText.clear();
    // The number is of use only while a command runs; after the call it is 0, on failure too.
    commandLineNumber = 0;
    return !failed;
}

bool DescParserW::RunCommandText(const std::u16string& text)
{
    ListDataElement params;
    if (!TokenizeInto(text, &params, false, nullptr))
        return false;
    // Text made only of separators yields no children and counts as success.
    if (params.children.empty())
        return true;
    if (params.children.front()->holdsList)
        return Fail(u"Missing Command");
    return ExecuteCommand(&params);
}

// Reads words and nested lists until the text ends or, for a nested list, its closing bracket.
// Nested calls advance the caller's position through the reference, so the outer call carries on
// just behind that bracket. The text "a (b, c)" gives the word a and a list of b and c.
bool DescParserW::TokenizeInto(const std::u16string& text, ListDataElement* list, bool expectListEnd, int* position)
{
    int start = 0;
    int& at = position ? *position : start;
    // The word being built; null means that the next character starts a new one. It stays valid
    // when children grows, as the vector moves the owning pointers and not the words.
    SingleDataElementW* word = nullptr;
    bool single = false;
    bool dual = false;
    bool escaped = false;
    const auto add = [&](char16_t c) {
        if (!word) {
            list->children.push_back(std::make_unique<SingleDataElementW>());
            word = static_cast<SingleDataElementW*>(list->children.back().get());
        }
        word->text += c;
    };
    while (at < static_cast<int>(text.size())) {
        const char16_t c = text[at++];
        // Comes before all other checks, so an escaped quote, bracket or separator is plain text.
        // The backslash itself is not added.
        if (escaped) {
            add(c);
            escaped = false;
            continue;
        }
        // Both quote characters end up in the word: the opening one through the quoted branch
        // below, the closing one through the last add. ResolveList later tells quoted text from a
        // name by the leading quote.
        if (c == u'\'' && !dual)
            single = !single;
        else if (c == u'"' && !single)
            dual = !dual;
        if (c == u'\\') {
            escaped = true;
            continue;
        }
        if (single || dual) {
            add(c);
            continue;
        }
        if (c == u')') {
            if (expectListEnd)
                return true;
            return Fail(u"Unexpected List End");
        }
        if (c == u'(') {
            // A list has to be separated from the word before it: "a (b)" is read, "a(b)" fails.
            if (word)
                return Fail(u"Unexpected List Start");
            // The reader recurses per level; a damaged file must not exhaust the stack.
            if (m_listDepth >= kMaxListDepth)
                return Fail(u"Lists Nested Too Deeply");
            list->children.push_back(std::make_unique<ListDataElement>());
            ++m_listDepth;
            const bool ok = TokenizeInto(text, static_cast<ListDataElement*>(list->children.back().get()), true, &at);
            // Lowered before the result is looked at, so that a failed list does not leave the
            // count raised for later commands.
            --m_listDepth;
            if (!ok)
                return false;
            continue;
        }
        if (IsSeparator(c)) {
            word = nullptr;
            continue;
        }
        add(c);
    }
    // Checked before the missing list end, since an open quote swallows the closing brackets
    // behind it and is the better explanation.
    if (single)
        return Fail(u"Unterminated Single Quotes");
    if (dual)
        return Fail(u"Unterminated Double Quotes");
    if (expectListEnd)
        return Fail(u"Unterminated List");
    return true;
}

// Decides by the first character alone, so "-x" counts as a literal just as "-1" does.
bool DescParserW::IsLiteralWord(const std::u16string& word)
{
    if (word.empty())
        return false;
    const char16_t c = word[0];
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || IsQuote(c);
}

// Each quote drops out, except that two in a row inside the word stand for one. In a longer run
// the quotes that open and close the word are dropped and every pair stands for one; an odd one
// left beside the enclosing quote (an escaped quote, as in '\'') is kept.
std::u16string DescParserW::StripQuotes(const std::u16string& word)
{
    if (word.empty() || !IsQuote(word[0]))
        return word;
    const char16_t q = word[0];
    std::u16string out;
    std::size_t i = 0;
    while (i < word.size()) {
        if (word[i] != q) {
            out += word[i++];
            continue;
        }
        std::size_t run = 0;
        while (i + run < word.size() && word[i + run] == q)
            ++run;
        const bool atStart = i == 0;
        const bool atEnd = i + run == word.size();
        std::size_t keep = 0;
        // A pair inside the word stands for one quote, so 'a''b' gives a'b. A pair that is the
        // whole word keeps nothing and gives empty text, as does a lone quote in a run of one.
        if (run == 2 && !atStart && !atEnd) {
            keep = 1;
        } else if (run >= 3) {
            // The enclosing quotes are taken off before pairs are counted. '''' has a run of 4, so
            // inner is 2 and one quote is kept; ''' has an inner of 1, which is odd and beside the
            // enclosing quotes, so that one is kept too.
            const std::size_t inner = run - (atStart ? 1 : 0) - (atEnd ? 1 : 0);
            keep = inner / 2 + ((inner % 2 == 1 && (atStart || atEnd)) ? 1 : 0);
        }
        out.append(keep, q);
        i += run;
    }
    return out;
}

// Replaces names by their defined values at every depth and takes the quotes off quoted text.
// Source and result must be different lists, since result is cleared first. The result must not be
// resolved again: 'abc' has become abc, which would then be looked up as a name.
bool DescParserW::ResolveList(const ListDataElement& source, ListDataElement& result)
{
    result.children.clear();
    for (const auto& child : source.children) {
        if (child->holdsList) {
            auto list = std::make_unique<ListDataElement>();
            if (!ResolveList(static_cast<const ListDataElement&>(*child), *list))
                return false;
            result.children.push_back(std::move(list));
            continue;
        }
        const std::u16string& text = static_cast<const SingleDataElementW&>(*child).text;
        if (!text.empty() && IsQuote(text[0])) {
            result.children.push_back(std::make_unique<SingleDataElementW>(StripQuotes(text)));
        } else if (IsLiteralWord(text)) {
            result.children.push_back(std::make_unique<SingleDataElementW>(text));
        } else {
            const DataElement* value = LookupDefine(text);
            if (!value)
                return Fail(DereferenceMessage(text));
            // A copy, because the define keeps its own value. It goes in as stored, without
            // another round of resolving.
            result.children.push_back(value->Copy());
        }
    }
    return true;
}

bool DescParserW::ValueAsText(const DataElement& value, std::u16string& out)
{
    out.clear();
    if (value.holdsList)
        return false;
    const std::u16string& text = static_cast<const SingleDataElementW&>(value).text;
    const DataElement* define = LookupDefine(text);
    // An unknown name is no error here: the word stands for itself, without its quotes.
    if (!define) {
        out = StripQuotes(text);
        return true;
    }
    if (define->holdsList)
        return false;
    out = StripQuotes(static_cast<const SingleDataElementW&>(*define).text);
    return true;
}

bool DescParserW::ValueAsTextList(const DataElement& value, std::vector<std::u16string>& out)
{
    out.clear();
    ListDataElement resolved;
    const ListDataElement* list = nullptr;
    if (value.holdsList) {
        if (!ResolveList(static_cast<const ListDataElement&>(value), resolved))
            return false;
        list = &resolved;
    } else {
        const std::u16string& text = static_cast<const SingleDataElementW&>(value).text;
        const DataElement* define = LookupDefine(text);
        // Unlike in ValueAsText, a single word must name a define, as a bare word cannot stand for
        // a list.
        if (!define)
            return Fail(DereferenceMessage(text));
        if (!define->holdsList)
            return false;
        list = static_cast<const ListDataElement*>(define);
    }
    for (const auto& child : list->children) {
        if (child->holdsList) {
            // Emptied so that a nested list, which cannot become text, does not leave the texts
            // before it behind.
            out.clear();
            return false;
        }
        out.push_back(static_cast<const SingleDataElementW&>(*child).text);
    }
    return true;
}

bool DescParserW::ValueAsList(const DataElement& value, ListDataElement& out)
{
    if (value.holdsList)
        return ResolveList(static_cast<const ListDataElement&>(value), out);
    const DataElement* define = LookupDefine(static_cast<const SingleDataElementW&>(value).text);
    if (!define || !define->holdsList)
        return false;
    // The assignment copies deeply, so the caller may change out without touching the define.
    out = static_cast<const ListDataElement&>(*define);
    return true;
}

namespace {

// Each text of the list through the parser, in order; the first that does not parse fails.
template <class Number>
bool ParseAll(const std::vector<std::u16string>& texts, std::vector<Number>& out, bool (*parse)(std::u16string, Number*))
{
    // Numbers read before a failing text stay in out, so its contents count only when the result
    // is true.
    for (const auto& text : texts) {
        Number n{};
        if (!parse(text, &n))
            return false;
        out.push_back(n);
    }
    return true;
}

}  // namespace

bool DescParserW::ValueAsIntList(const DataElement& value, std::vector<int>& out)
{
    out.clear();
    std::vector<std::u16string> texts;
    // Parsing starts only once the texts are complete. An empty list succeeds and leaves out
    // empty.
    return ValueAsTextList(value, texts) && ParseAll<int>(texts, out, ParseInt);
}

bool DescParserW::ValueAsDoubleList(const DataElement& value, std::vector<double>& out)
{
    out.clear();
    std::vector<std::u16string> texts;
    return ValueAsTextList(value, texts) && ParseAll<double>(texts, out, ParseDouble);
}

// Works recursively without resolving names, and words keep their quotes. A list of a and a nested
// list of b and c gives "(a, (b, c))"; an empty list gives "()".
std::u16string DescParserW::ValueToDisplayText(const DataElement& value)
{
    if (!value.holdsList)
        return static_cast<const SingleDataElementW&>(value).text;
    std::u16string out = u"(";
    const auto& children = static_cast<const ListDataElement&>(value).children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i > 0)
            out += u", ";
        out += ValueToDisplayText(*children[i]);
    }
    return out + u")";
}

}  // namespace Tulo
