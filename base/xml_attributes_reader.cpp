/*
 * Flattens an XML file into a map from attribute paths to values and answers typed lookups in it.
 * Loading pulls records from the parser, builds a key for each attribute of a start tag, and
 * numbers elements whose names end in "." so that repeated entries keep separate keys. End tags
 * restart the numbering of lists nested inside the closed element. Lookups afterwards only search
 * the map.
 */
#include "base/xml_attributes_reader.h"

#include "base/log.h"
#include "base/report.h"
#include "base/xml_parser.h"
#include "base/xml_text.h"
#include "platform/text.h"

namespace kovra::corvel {

namespace {
using Counters = std::map<std::string, int, std::less<>>;

// At least five digits, padded with '0'.
std::string zero_padded(int n)
{
    std::string digits = std::to_string(n);
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    return digits;
}

// Counts a list entry (a path ending in ".") and writes every counted component's number.
std::string number_path(const std::string& path, Counters& counters)
{
    if (path.empty())
        return path;
    if (path.back() == '.')
        ++counters[path];
    std::string result;
    std::string prefix;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        // For the last component slash is npos; the count is then huge and substr cuts it at the
        // end.
        const std::string_view component = std::string_view(path).substr(start, slash - start);
        result += component;
        prefix += component;
        if (const auto counter = counters.find(prefix); counter != counters.end())
            result += zero_padded(counter->second);
        if (slash == std::string::npos)
            return result;
        result += '/';
        prefix += '/';
        start = slash + 1;
    }
}

// Numbering restarts inside each new parent: drop the counters below the closed element.
// Only whole path steps count: closing "r/g" must not restart the list "r/g." beside it,
// whose next entry would then overwrite its first.
void forget_nested_counters(const std::string& closed, Counters& counters)
{
    if (closed.empty())
        return;
    const std::string below = closed + "/";
    std::erase_if(counters, [&](const auto& counter) { return counter.first.starts_with(below); });
}
}  // namespace

bool XmlAttributesReader::load(const std::string& file_path)
{
    m_values.clear();
    m_loaded = false;
    Tulo::XMLParser parser;
    if (!parser.OpenFile(file_path))
        return false;
    const Tulo::XMLEncoding encoding = parser.Encoding();
    Counters counters;
    Tulo::XMLElement element;
    while (parser.NextElement(element)) {
        if (element.type == Tulo::XMLElement::EndTag) {
            // An end tag's section still includes the element being closed, so it is the path
            // whose nested counters go.
            forget_nested_counters(xml::to_ansi(element.section, encoding), counters);
            continue;
        }
        // An element without attributes has nothing to store, and as number_path is skipped it
        // takes no number either.
        if (element.type != Tulo::XMLElement::StartTag || element.attributes.empty())
            continue;
        const std::string path =
            number_path(xml::to_ansi(element.section, encoding) + "/" + xml::to_ansi(element.value, encoding), counters)
            + "/@";
        for (const auto& [name, value] : element.attributes) {
            std::string key = path + xml::to_ansi(name, encoding);
            // Drops everything up to the first "/": "r/g.00001/@v" is stored as "g.00001/@v". A
            // top element has an empty section, so "/r/@v" keeps its name as "r/@v".
            if (const std::size_t slash = key.find('/'); slash != std::string::npos)
                key.erase(0, slash + 1);
            // Elements with equal paths share a key, and the later one replaces the value.
            m_values[key] = ConfigAttribute(xml::to_ansi(value, encoding));
        }
    }
    // A parse error is only logged: the values read before it stay and the load still counts as
    // done.
    if (parser.IsFailed())
        warning_log << "\"" << file_path << "\" line " << parser.CurrentLine() << ": "
                    << platform::utf16_to_utf8(parser.ErrorMessage()) << std::endl;
    m_loaded = true;
    return true;
}

// Copies one element's own attributes under their bare names: for "g.00001" the key "g.00001/@v"
// becomes "v". The map is sorted, so the matching keys lie together from the lower bound on. The
// target must be another object, since it is cleared before the search.
void XmlAttributesReader::attributes_of(std::string_view element_path, XmlAttributesReader& out) const
{
    out.m_values.clear();
    const std::string prefix = std::string(element_path) + "/@";
    for (auto it = m_values.lower_bound(prefix); it != m_values.end() && it->first.starts_with(prefix); ++it)
        out.m_values.emplace(it->first.substr(prefix.size()), it->second);
}

// A missing key and an empty value look the same here.
std::string XmlAttributesReader::value(std::string_view key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second.str();
}

// Reports a missing key; if the report returns, the result is an empty string.
std::string XmlAttributesReader::required_value(std::string_view key) const
{
    if (!contains(key))
        report_expectation(("Not exists value for: " + std::string(key)).c_str());
    return value(key);
}

std::string XmlAttributesReader::value_or(std::string_view key, const std::string& default_value) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? default_value : found->second.str();
}

// The default stands in for a missing key only; a stored value, whatever its text, goes through
// ConfigAttribute's conversion to T.
template <class T>
T XmlAttributesReader::get_as(std::string_view key, T default_value) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? default_value : static_cast<T>(found->second);
}

bool XmlAttributesReader::get_bool(std::string_view key, bool default_value) const { return get_as(key, default_value); }
float XmlAttributesReader::get_float(std::string_view key, float default_value) const
{
    return get_as(key, default_value);
}
int XmlAttributesReader::get_int(std::string_view key, int default_value) const { return get_as(key, default_value); }
unsigned int XmlAttributesReader::get_uint(std::string_view key, unsigned int default_value) const
{
    return get_as(key, default_value);
}

}  // namespace kovra::corvel
