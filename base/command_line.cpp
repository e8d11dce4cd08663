/*
 * Fills variables the caller owns from the words of a command line. The option methods all reduce
 * to custom(), which keeps a name, a word count and a closure that writes through a reference to
 * the target; positional words get similar closures in a list of their own. parse() then walks the
 * words once, hands each closure its words and afterwards checks what is missing. Because the
 * closures and m_rest refer to the targets, these must outlive the last parse(). A fault ends the
 * walk through fail(), and targets stored before it keep their new values.
 */
#include "base/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace kovra {

namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves end short of the text and is refused. It also takes no leading space or plus sign,
// and reports a number too big for the type through status. The target is written only after all
// checks pass.
template <typename Number>
bool read_integer(const std::string& text, Number min, Number max, Number& value)
{
    Number read{};
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (status != std::errc() || end != text.data() + text.size() || text.empty() || read < min || read > max)
        return false;
    value = read;
    return true;
}

// strtof alone would accept "inf" and "nan" and turn an overflow such as "1e99" into infinity; the
// isfinite test refuses all three. Unlike read_integer, leading white space is accepted.
bool read_float(const std::string& text, float& value)
{
    char* end = nullptr;
    const float read = std::strtof(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

}  // namespace

// The base of the other option methods. arity must not be negative, since parse() converts it to
// an unsigned count. When a name is registered twice, parse() finds the first.
CommandLine& CommandLine::custom(std::string_view name, int arity,
                                 std::function<bool(const std::vector<std::string>&)> store)
{
    m_options.push_back({std::string(name), arity, std::move(store)});
    return *this;
}

CommandLine& CommandLine::flag(std::string_view name, bool& target)
{
    // The assignment's own result, true, tells parse() that the option was good. A flag not given
    // leaves the target alone, so its initial value is the default.
    return custom(name, 0, [&target](const auto&) { return target = true; });
}

CommandLine& CommandLine::value(std::string_view name, std::string& target)
{
    return custom(name, 1, [&target](const auto& words) {
        target = words[0];
        return true;
    });
}

CommandLine& CommandLine::value(std::string_view name, std::filesystem::path& target)
{
    return custom(name, 1, [&target](const auto& words) {
        target = words[0];
        return true;
    });
}

CommandLine& CommandLine::value(std::string_view name, int& target, int min, int max)
{
    // The limits are copied into the closure, since these parameters are gone when parse() runs;
    // only the target is held by reference.
    return custom(name, 1, [&target, min, max](const auto& words) { return read_integer(words[0], min, max, target); });
}

CommandLine& CommandLine::value(std::string_view name, std::uint32_t& target, std::uint32_t min, std::uint32_t max)
{
    return custom(name, 1, [&target, min, max](const auto& words) { return read_integer(words[0], min, max, target); });
}

CommandLine& CommandLine::value(std::string_view name, std::uint64_t& target, std::uint64_t min, std::uint64_t max)
{
    return custom(name, 1, [&target, min, max](const auto& words) { return read_integer(words[0], min, max, target); });
}

CommandLine& CommandLine::value(std::string_view name, float& target)
{
    return custom(name, 1, [&target](const auto& words) { return read_float(words[0], target); });
}

CommandLine& CommandLine::choice(std::string_view name, std::string& target, std::vector<std::string> allowed)
{
    // The list moves into the closure, which needs it after this call returns. Words are compared
    // exactly, so case matters.
    return custom(name, 1, [&target, allowed = std::move(allowed)](const auto& words) {
        if (std::find(allowed.begin(), allowed.end(), words[0]) == allowed.end())
            return false;
        target = words[0];
        return true;
    });
}

CommandLine& CommandLine::pair(std::string_view name, int& first, int& second, int min, int max)
{
    return custom(name, 2, [&first, &second, min, max](const auto& words) {
        // Both words are read into locals first, so that "3 x" is refused without changing either
        // target.
        int a = 0, b = 0;
        if (!read_integer(words[0], min, max, a) || !read_integer(words[1], min, max, b))
            return false;
        first = a;
        second = b;
        return true;
    });
}

CommandLine& CommandLine::pair(std::string_view name, float& first, float& second)
{
    return custom(name, 2, [&first, &second](const auto& words) {
        float a = 0, b = 0;
        if (!read_float(words[0], a) || !read_float(words[1], b))
            return false;
        first = a;
        second = b;
        return true;
    });
}

CommandLine& CommandLine::repeated(std::string_view name, std::vector<std::string>& target)
{
    return custom(name, 1, [&target](const auto& words) {
        target.push_back(words[0]);
        return true;
    });
}

CommandLine& CommandLine::required()
{
    // Without an option before it, the call does nothing.
    if (!m_options.empty())
        m_options.back().required = true;
    return *this;
}

CommandLine& CommandLine::positional(std::string_view name, std::string& target)
{
    m_positionals.push_back({std::string(name), [&target](const std::string& word) {
                                 target = word;
                                 return true;
                             }});
    return *this;
}

CommandLine& CommandLine::positional(std::string_view name, float& target)
{
    m_positionals.push_back({std::string(name), [&target](const std::string& word) { return read_float(word, target); }});
    return *this;
}

CommandLine& CommandLine::rest(std::vector<std::string>& target)
{
    m_rest = &target;
    return *this;
}

bool CommandLine::parse(int argc, const char* const* argv)
{
    // With argc 3 this takes argv[1] and argv[2]. With argc 0 both ends are argv itself, so the
    // list is empty instead of starting past its end.
    return parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), std::cerr);
}

bool CommandLine::parse(const std::vector<std::string>& args, std::ostream& err)
{
    m_error.clear();
    // Kept parallel to m_options by index and sized afresh here, so options may be added between
    // two parses.
    m_given.assign(m_options.size(), false);
    std::size_t positionals = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const auto option = std::find_if(m_options.begin(), m_options.end(),
                                         [&](const Option& o) { return o.name == word; });
        // A single-dash word that is no option, and a bare "--", go on as positional words.
        if (option == m_options.end()) {
            // Words that look like options but are none are refused; "-1" is a positional number.
            if (word.size() > 2 && word.starts_with("--"))
                return fail(err, "unknown option " + word);
            if (positionals < m_positionals.size()) {
                if (!m_positionals[positionals].store(word))
                    return fail(err, "bad " + m_positionals[positionals].name + " \"" + word + "\"");
            } else if (m_rest) {
                m_rest->push_back(word);
            } else {
                return fail(err, "unexpected argument \"" + word + "\"");
            }
            // Words given to m_rest are counted too; that does no harm, as the count is an index
            // only while it is below the number of named positionals.
            ++positionals;
            continue;
        }
        const auto count = static_cast<std::size_t>(option->arity);
        // Counts the words after the option: with 4 words and the option at index 2, one is left,
        // too few for a pair.
        if (args.size() - i - 1 < count)
            return fail(err, word + " needs " + std::to_string(count) + (count == 1 ? " value" : " values"));
        const std::vector<std::string> values(args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                              args.begin() + static_cast<std::ptrdiff_t>(i + 1 + count));
        if (!option->store(values))
            return fail(err, "bad value for " + word);
        m_given[static_cast<std::size_t>(option - m_options.begin())] = true;
        // Steps over the values, so that they are not taken for options or positionals; the loop's
        // own step passes the option word.
        i += count;
    }
    if (positionals < m_positionals.size())
        return fail(err, "missing " + m_positionals[positionals].name);
    // Checked only after all words are read, since options may come in any order. The first one
    // missing, in order of registration, is reported.
    for (std::size_t o = 0; o < m_options.size(); ++o)
        if (m_options[o].required && !m_given[o])
            return fail(err, m_options[o].name + " is required");
    return true;
}

bool CommandLine::given(std::string_view name) const
{
    for (std::size_t o = 0; o < m_given.size(); ++o)
        if (m_given[o] && m_options[o].name == name)
            return true;
    return false;
}

void CommandLine::print_usage(std::ostream& err) const
{
    err << m_usage << std::flush;
}

void CommandLine::print_usage() const
{
    print_usage(std::cerr);
}

// Always answers false, so that parse() can report a fault and return in one statement.
bool CommandLine::fail(std::ostream& err, std::string error)
{
    m_error = std::move(error);
    err << m_error << '\n';
    print_usage(err);
    return false;
}

}  // namespace kovra
