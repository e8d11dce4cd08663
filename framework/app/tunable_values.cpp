/*
 * Keeps one table of marked source constants and refreshes their values by parsing the source text
 * again while the program runs. TunedValue registers its site and answers the built value until
 * the site's entry is valid. ReloadTunableValues runs a SourceScanner over each file with
 * registered sites and offers the text after a marker to the text, integer and floating parsers in
 * that order. The result goes into the entry the site already points to, so the next TunedValue
 * call sees it. The table has no lock, so registering, reading and reloading belong on one thread.
 */
#include "framework/app/tunable_values.h"

#include "framework/app/tulo_app_base.h"
#include "framework/util/folder_utils.h"
#include "framework/util/format_text.h"
#include "platform/message_box.h"
#include "platform/process_paths.h"
#include "platform/text.h"

#include "base/log/log.h"

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Tulo {

namespace {

struct FileEntry {
    bool mHasRegisteredSites = false;
    // The order matters: the reload moves through this map in step with the scanner, whose line
    // numbers only rise.
    std::map<int, TunableSite*> mSites;  // by line, one site per line
};

struct Table {
    std::map<std::string, FileEntry> mFiles;
    // Each value has its own allocation because sites keep raw pointers to them, which must hold
    // while the vector grows.
    std::vector<std::unique_ptr<TunableValue>> mValues;
    // The newest modification time seen so far; the first reload starts it at the executable's
    // time.
    std::int64_t mProgramTime = 0;
    bool mReloaded = false;
};

Table& table()
{
    // Built on first use, so a marked constant evaluated during another file's static
    // initialisation still finds the table ready.
    static Table t;
    return t;
}

void DefaultReport(const std::string& text, const std::string& caption, bool error)
{
    if (gTuloAppBase) {
        (void)gTuloAppBase->ShowMessageBoxW(platform::ansi_to_utf16(text), platform::ansi_to_utf16(caption),
                                            error ? platform::mb_iconerror : platform::mb_iconwarning);
        return;
    }
    (error ? kovra::error_log : kovra::warning_log) << caption << ": " << text << std::endl;
}

// One source file read whole, line by line, with the scanner's position.
class SourceScanner {
public:
    SourceScanner(std::vector<std::string> lines, std::string file) : mLines(std::move(lines)), mFile(std::move(file)) {}

    // Walks every line; at each marker "(" calls use(line number, text after the "("). The
    // first error text ends the walk.
    std::optional<std::string> Scan(const std::function<std::optional<std::string>(int, const std::string&)>& use)
    {
        // Declared outside the line loop because a block comment, or a literal or line comment
        // continued by a backslash, runs on into the next line.
        enum class Mode { code, literal, line_comment, block_comment } mode = Mode::code;
        for (std::size_t n = 0; n < mLines.size(); ++n) {
            const std::string& line = mLines[n];
            const int number = static_cast<int>(n) + 1;
            std::size_t i = 0;
            while (i < line.size()) {
                const char c = line[i];
                if (mode == Mode::literal) {
                    // A backslash that ends the line moves i past the end, which simply ends the
                    // inner loop; the literal then goes on in the next line.
                    if (c == '\\')
                        i += 2;  // an escaped character (two backslashes are one escaped backslash)
                    else if (c == '"')
                        mode = Mode::code, ++i;
                    else
                        ++i;
                    continue;
                }
                if (mode == Mode::block_comment) {
                    if (c == '*' && i + 1 < line.size() && line[i + 1] == '/')
                        mode = Mode::code, i += 2;
                    else
                        ++i;
                    continue;
                }
                // Reached only when the line before ended its comment with a backslash, so this
                // whole line is comment too.
                if (mode == Mode::line_comment)
                    break;
                if (c == '"') {
                    mode = Mode::literal;
                    ++i;
                } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
                    mode = Mode::line_comment;
                    break;
                } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
                    mode = Mode::block_comment;
                    i += 2;
                } else {
                    // The scan goes on right behind the parenthesis, so a quoted argument still
                    // passes through the literal mode and a "(" inside it is not tested as a
                    // marker.
                    if (c == '(' && IsMarker(line, i)) {
                        if (auto error = use(number, line.substr(i + 1)))
                            return error;
                    }
                    ++i;
                }
            }
            // A backslash at the end joins the next line, as in C++. Without one, an open literal
            // is an error and a line comment is over.
            const bool continued = !line.empty() && line.back() == '\\';
            if (mode == Mode::literal && !continued)
                return FormatText("ERROR in %s on line %d: Error parsing quotes", mFile.c_str(), number);
            if (mode == Mode::line_comment && !continued)
                mode = Mode::code;
        }
        // An open literal or line comment can get here only if the last line ended in a backslash.
        const int last = static_cast<int>(mLines.size());
        if (mode == Mode::literal)
            return FormatText("ERROR in %s on line %d: Error parsing quotes", mFile.c_str(), last);
        if (mode == Mode::line_comment)
            return FormatText("ERROR in %s on line %d: Error parsing c++ comment", mFile.c_str(), last);
        if (mode == Mode::block_comment)
            return FormatText("ERROR in %s on line %d: Error parsing c comment", mFile.c_str(), last);
        return std::nullopt;
    }

    // "M(" or "M" and a digit 1-9 before "(", with something that is not a letter before the M.
    static bool IsMarker(const std::string& line, std::size_t paren)
    {
        // In "TULO_M(" the parenthesis is at 6, M at 5 and the underscore at 4, so it counts;
        // "FORM(" does not, because R is a letter. An M in the first column is no marker, since
        // some character must stand before it.
        const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
        if (paren >= 2 && line[paren - 1] == 'M' && !letter(line[paren - 2]))
            return true;
        return paren >= 3 && line[paren - 1] >= '1' && line[paren - 1] <= '9' && line[paren - 2] == 'M' &&
               !letter(line[paren - 3]);
    }

private:
    std::vector<std::string> mLines;
    std::string mFile;
};

// Reads a literal that starts at the first character and stops at its closing quote; what follows
// the quote is not looked at. No value for unquoted text lets the caller try the number parsers.
std::optional<TunableValue> ParseText(const std::string& s)
{
    if (s.empty() || s[0] != '"')
        return std::nullopt;
    TunableValue v;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] == '"') {
            v.mValid = true;
            v.mKind = TunableValue::kText;
            return v;
        }
        if (s[i] != '\\') {
            v.mText += s[i];
            continue;
        }
        // Only the four escapes below are understood; another one, or a backslash with nothing
        // after it, refuses the whole literal.
        if (++i >= s.size())
            return std::nullopt;
        switch (s[i]) {
        case '"': v.mText += '"'; break;
        case '\\': v.mText += '\\'; break;
        case 'n': v.mText += '\n'; break;
        case 't': v.mText += '\t'; break;
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// The closing parenthesis must follow the digits directly. "3)" is therefore an integer, while
// "3.5f)" stops at the point and is left to ParseFloating.
std::optional<TunableValue> ParseInteger(const std::string& s)
{
    // Named integers would be looked up here; this program names none.
    std::size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (negative)
        ++i;
    std::int64_t value = 0;
    std::size_t digits = 0;
    // Hexadecimal is taken without a minus only: "-0x10)" reads the digit 0, stops at the x and is
    // refused.
    if (!negative && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        for (i = 2; i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])); ++i, ++digits)
            value = (value * 16 + (std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0' : std::tolower(s[i]) - 'a' + 10)) & 0xFFFFFFFF;
    } else {
        // Keeping the low 32 bits at each step lets a long number wrap instead of overflowing the
        // 64-bit value.
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++digits)
            value = (value * 10 + (s[i] - '0')) & 0xFFFFFFFF;
    }
    if (digits == 0 || i >= s.size() || s[i] != ')')
        return std::nullopt;
    TunableValue v;
    v.mValid = true;
    v.mKind = TunableValue::kInteger;
    // Going through the unsigned type keeps the bit pattern: "0xFFFFFFFF)" is 4294967295 and
    // becomes -1.
    v.mInt = static_cast<std::int32_t>(static_cast<std::uint32_t>(negative ? -value : value));
    return v;
}

// Takes an optional minus, digits with at most one point, an optional f and then the closing
// parenthesis; an exponent is refused. For "2.5f)" end is 3, so "2.5" is converted and the f is
// left out.
std::optional<TunableValue> ParseFloating(const std::string& s)
{
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    const std::size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
    }
    const std::size_t end = i;
    // Refuses input without a digit, such as an empty text or a point alone.
    if (end == start || (end == start + 1 && s[start] == '.'))
        return std::nullopt;
    if (i < s.size() && s[i] == 'f')
        ++i;
    if (i >= s.size() || s[i] != ')')
        return std::nullopt;
    TunableValue v;
    v.mValid = true;
    v.mKind = TunableValue::kFloating;
    v.mDouble = std::stod(s.substr(0, end));  // digits and one point: no locale involved
    return v;
}

// No value means the file did not open; an empty file gives an empty list.
std::optional<std::vector<std::string>> ReadLines(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the carriage return in place, and behind it the scanner would miss a
        // backslash at the line's end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// Registers once and then answers the stored pointer. The table keeps the site's address, so the
// site must live until ResetTunableValues.
TunableValue* RegisterTunableSite(TunableSite& site)
{
    Table& t = table();
    if (site.mValue)
        return site.mValue;
    t.mValues.push_back(std::make_unique<TunableValue>());
    site.mValue = t.mValues.back().get();
    FileEntry& entry = t.mFiles[site.mFile ? site.mFile : ""];
    entry.mHasRegisteredSites = true;
    entry.mSites[site.mLine] = &site;
    return site.mValue;
}

bool ReloadTunableValues(const TunableReport& report)
{
    // Both branches give a temporary of the same type, and the const reference keeps it alive
    // until the function returns.
    const TunableReport& say = report ? report : TunableReport(DefaultReport);
    Table& t = table();
    // The executable's time is the baseline, so the first reload counts only files modified after
    // the program file.
    if (!t.mReloaded) {
        t.mReloaded = true;
        t.mProgramTime = FileModifiedTime(platform::executable_path());
    }
    bool changed = false;
    std::string parsed;
    for (auto& fileAndEntry : t.mFiles) {
        // Named, not bound: the lambda below captures them, which older compilers refuse for bindings.
        const auto& file = fileAndEntry.first;
        auto& entry = fileAndEntry.second;
        if (!entry.mHasRegisteredSites)
            continue;
        // With a baseline of 100 and files at 120 and 110, the first raises it to 120 and sets
        // changed; the second leaves both as they are.
        if (const std::int64_t time = FileModifiedTime(file); time > t.mProgramTime) {
            t.mProgramTime = time;
            changed = true;
        }
        parsed += (parsed.empty() ? "" : "\r\n  ") + file;
        // A file that cannot be opened ends the reload: values from files already parsed stay, and
        // later files are not read.
        const auto lines = ReadLines(file);
        if (!lines) {
            say("ERROR: Unable to open " + file + " for reparsing.", "MODVAL ERROR!", true);
            return false;
        }
        auto next = entry.mSites.begin();
        SourceScanner scanner(*lines, file);
        const auto error = scanner.Scan([&](int line, const std::string& rest) -> std::optional<std::string> {
            // Sites are matched by the line number compiled into them; those the scanner has
            // passed without a marker keep their value.
            while (next != entry.mSites.end() && next->first < line)
                ++next;
            // A marker with no registered site belongs to a constant not used yet. With sites on
            // 10 and 20, a marker on 15 is passed over.
            if (next == entry.mSites.end() || next->first != line)
                return std::nullopt;
            TunableSite& site = *next->second;
            // Stepping on before parsing means that a second marker on the same line finds no site
            // and is ignored.
            ++next;
            std::optional<TunableValue> value = ParseText(rest);
            if (!value)
                value = ParseInteger(rest);
            if (!value)
                value = ParseFloating(rest);
            if (!value)
                return FormatText("ERROR in %s on line %d.  Parsing Error.", file.c_str(), line);
            *RegisterTunableSite(site) = *value;
            return std::nullopt;
        });
        if (error) {
            say(*error, "MODVAL ERROR", true);
            return false;
        }
    }
    // The values are stored by now either way; changed only decides between the answer true and
    // the warning.
    if (changed)
        return true;
    say("WARNING: No file changes detected.  Files parsed: \r\n  " + (parsed.empty() ? std::string("none") : parsed),
        "MODVAL WARNING!", false);
    return false;
}

void ResetTunableValues()
{
    // The sites must be cleared while the table still lists them and before the values are freed.
    // A null mValue makes the next use register again.
    Table& t = table();
    for (auto& [file, entry] : t.mFiles)
        for (auto& [line, site] : entry.mSites)
            site->mValue = nullptr;
    t.mFiles.clear();
    t.mValues.clear();
    t.mProgramTime = 0;
    t.mReloaded = false;
}

std::int32_t TunedValue(std::int32_t built, TunableSite& site)
{
    const TunableValue* v = RegisterTunableSite(site);
    if (!v->mValid)
        return built;
    // A floating value is cut toward zero, so 2.9 in the source gives 2.
    return v->mKind == TunableValue::kFloating ? static_cast<std::int32_t>(v->mDouble) : v->mInt;
}

double TunedValue(double built, TunableSite& site)
{
    const TunableValue* v = RegisterTunableSite(site);
    if (!v->mValid)
        return built;
    // A double written as "3" was read by ParseInteger, so its number is in mInt and mDouble is
    // still 0.
    return v->mKind == TunableValue::kInteger ? static_cast<double>(v->mInt) : v->mDouble;
}

float TunedValue(float built, TunableSite& site)
{
    return static_cast<float>(TunedValue(static_cast<double>(built), site));
}

const char* TunedValue(const char* built, TunableSite& site)
{
    const TunableValue* v = RegisterTunableSite(site);
    // The pointer leads into the table's entry, so a later reload that stores a new text, or a
    // reset, ends its validity.
    return v->mValid ? v->mText.c_str() : built;
}

}  // namespace Tulo
