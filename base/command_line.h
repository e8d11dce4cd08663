#pragma once
// A tool's command line: the tool lists its options (flags, values, choices, two-value and
// repeated options) and its positional arguments, then parses. Any fault prints what is wrong (the
// option it names, for a bad value) and the tool's usage to stderr and answers false; the tool turns
// that into its own exit code.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

class CommandLine {
public:
    // `usage` is printed as it stands (with its "usage: " and final newline) on every fault.
    explicit CommandLine(std::string usage) : m_usage(std::move(usage)) {}

    // Options; a later one of the same name overwrites the earlier value, except repeated().
    // A value is the next word whatever it looks like; numbers must parse whole and lie in range.
    CommandLine& flag(std::string_view name, bool& target);
    CommandLine& value(std::string_view name, std::string& target);
    CommandLine& value(std::string_view name, std::filesystem::path& target);
    CommandLine& value(std::string_view name, int& target, int min = INT32_MIN, int max = INT32_MAX);
    CommandLine& value(std::string_view name, std::uint32_t& target, std::uint32_t min = 0,
                       std::uint32_t max = UINT32_MAX);
    CommandLine& value(std::string_view name, std::uint64_t& target, std::uint64_t min = 0,
                       std::uint64_t max = UINT64_MAX);
    CommandLine& value(std::string_view name, float& target);  // finite only
    CommandLine& choice(std::string_view name, std::string& target, std::vector<std::string> allowed);
    CommandLine& pair(std::string_view name, int& first, int& second, int min = INT32_MIN, int max = INT32_MAX);
    CommandLine& pair(std::string_view name, float& first, float& second);
    CommandLine& repeated(std::string_view name, std::vector<std::string>& target);
    // An option the tool reads itself: `store` gets `arity` words and answers whether they are good.
    CommandLine& custom(std::string_view name, int arity, std::function<bool(const std::vector<std::string>&)> store);
    // The option added last must be given.
    CommandLine& required();

    // Positional arguments, in order; every one must be given unless rest() takes the remainder.
    CommandLine& positional(std::string_view name, std::string& target);
    CommandLine& positional(std::string_view name, float& target);  // finite only
    // Takes the positional words beyond those named (none by default: extra words are a fault).
    CommandLine& rest(std::vector<std::string>& target);

    // argv[0] is the program's name and is skipped.
    [[nodiscard]] bool parse(int argc, const char* const* argv);
    [[nodiscard]] bool parse(const std::vector<std::string>& args, std::ostream& err);
    // Prints the usage to `err`; for the faults a tool finds after parsing.
    void print_usage(std::ostream& err) const;
    void print_usage() const;
    // Whether the last parse() met the option.
    [[nodiscard]] bool given(std::string_view name) const;
    // What the last failed parse() found (for tests and logs); empty after a good one.
    [[nodiscard]] const std::string& error() const { return m_error; }

private:
    struct Option {
        std::string name;
        int arity = 0;
        std::function<bool(const std::vector<std::string>&)> store;
        bool required = false;
    };
    struct Positional {
        std::string name;
        std::function<bool(const std::string&)> store;
    };
    bool fail(std::ostream& err, std::string error);

    std::string m_usage;
    std::vector<Option> m_options;
    std::vector<bool> m_given;  // by option, from the last parse()
    std::vector<Positional> m_positionals;
    std::vector<std::string>* m_rest = nullptr;
    std::string m_error;
};

}  // namespace kovra
