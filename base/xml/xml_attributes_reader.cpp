#include "base/xml/xml_attributes_reader.h"

#include "base/log/log.h"
#include "base/log/report.h"
#include "base/xml/xml_parser.h"
#include "base/xml/xml_text.h"
#include "platform/text.h"

#include <vector>

namespace kovra::corvel {

namespace {
// At least five digits, padded with '0'.
std::string zero_padded(int n)
{
    std::string digits = std::to_string(n);
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    return digits;
}

// Calls `take` with each "/"-separated step of the text ("a/b" -> a, b; "" -> one empty step).
template <class Take>
void for_each_step(std::string_view text, Take take)
{
    for (;;) {
        const std::size_t slash = text.find('/');
        take(text.substr(0, slash));
        if (slash == std::string_view::npos)
            return;
        text.remove_prefix(slash + 1);
    }
}

// How many entries of a list (elements whose name ends in ".") were counted at each element
// path, one node per path step. Forgetting what lies below a node only unlinks it: nodes live
// until the load ends, so nothing is taken apart one level per call.
class ListCounters {
public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    static constexpr std::size_t root = 0;

    [[nodiscard]] std::size_t find(std::size_t node, std::string_view step) const
    {
        if (node == none)
            return none;
        const auto& children = m_nodes[node].children;
        const auto found = children.find(step);
        return found == children.end() ? none : found->second;
    }
    std::size_t find_or_add(std::size_t node, std::string_view step)
    {
        if (const std::size_t found = find(node, step); found != none)
            return found;
        m_nodes.emplace_back();
        m_nodes[node].children.emplace(std::string(step), m_nodes.size() - 1);
        return m_nodes.size() - 1;
    }
    // 0 when nothing was counted there (or no node exists).
    [[nodiscard]] int count(std::size_t node) const { return node == none ? 0 : m_nodes[node].count; }
    void add_one(std::size_t node) { ++m_nodes[node].count; }
    void forget_below(std::size_t node) { m_nodes[node].children.clear(); }

private:
    struct Node {
        int count = 0;
        std::map<std::string, std::size_t, std::less<>> children;
    };
    std::vector<Node> m_nodes = std::vector<Node>(1);
};

// The parser's section path, followed step by step as start and end tags come, with each
// step's list number written after it as keys show it ("r/g.00002/e."). Every counter that
// numbers an open step was set before that step opened and cannot change while it is open, so
// a step is numbered once, when it opens: the work per record is that of its own name.
class NumberedPath {
public:
    // The key stem of a start tag's attributes ("g.00002/e.00001/@"). A list entry is counted
    // first. At the top the path begins with an empty step ("/level"), which the stem leaves out
    // with the first step, so the root's own keys keep its name.
    std::string attribute_stem(std::string_view name)
    {
        const bool top = m_open.empty();
        const std::size_t base = top ? m_counters.find_or_add(ListCounters::root, "") : m_open.back().node;
        if (name.ends_with('.')) {
            std::size_t node = base;
            for_each_step(name, [&](std::string_view step) { node = m_counters.find_or_add(node, step); });
            m_counters.add_one(node);
        }
        std::string stem = top ? std::string() : m_text;
        std::size_t node = base;
        for_each_step(name, [&](std::string_view step) {
            node = m_counters.find(node, step);
            stem += '/';
            stem += step;
            if (const int count = m_counters.count(node))
                stem += zero_padded(count);
        });
        stem += "/@";
        stem.erase(0, stem.find('/') + 1);
        return stem;
    }

    // A start tag adds its name's steps; an empty name at the top adds none.
    void open(std::string_view name)
    {
        if (m_open.empty() && name.empty())
            return;
        std::size_t node = m_open.empty() ? ListCounters::root : m_open.back().node;
        for_each_step(name, [&](std::string_view step) {
            const std::size_t length = m_text.size();
            if (!m_open.empty())
                m_text += '/';
            m_text += step;
            node = m_counters.find_or_add(node, step);
            if (const int count = m_counters.count(node))
                m_text += zero_padded(count);
            m_open.push_back({node, length});
        });
    }

    // An end tag closes the last step; numbering restarts below it. Only whole steps count:
    // closing "r/g" does not restart the list "r/g." beside it.
    void close()
    {
        if (m_open.empty())
            return;
        m_counters.forget_below(m_open.back().node);
        m_text.resize(m_open.back().length);
        m_open.pop_back();
        if (m_open.size() == 1 && m_text.empty())
            m_open.clear();  // "/a" closed: the parser's path is empty again, not one empty step
    }

private:
    struct Step {
        std::size_t node;
        std::size_t length;  // of m_text before this step
    };
    ListCounters m_counters;
    std::vector<Step> m_open;
    std::string m_text;
};
}  // namespace

bool XmlAttributesReader::load(const std::string& file_path)
{
    m_values.clear();
    m_lines.clear();
    m_file_path = file_path;
    m_parse_error.clear();
    m_loaded = false;
    Tulo::XMLParser parser;
    if (!parser.OpenFile(file_path))
        return false;
    const Tulo::XMLEncoding encoding = parser.Encoding();
    NumberedPath path;
    Tulo::XMLElement element;
    while (parser.NextElement(element)) {
        if (element.type == Tulo::XMLElement::EndTag) {
            path.close();
            continue;
        }
        if (element.type != Tulo::XMLElement::StartTag)
            continue;
        const std::string name = xml::to_ansi(element.value, encoding);
        if (!element.attributes.empty()) {
            const std::string stem = path.attribute_stem(name);
            m_lines[stem.substr(0, stem.size() - 2)] = parser.CurrentLine();
            for (const auto& [attribute, value] : element.attributes)
                m_values[stem + xml::to_ansi(attribute, encoding)] = ConfigAttribute(xml::to_ansi(value, encoding));
        }
        path.open(name);
    }
    if (parser.IsFailed()) {
        m_parse_error = "line " + std::to_string(parser.CurrentLine()) + ": " + platform::utf16_to_utf8(parser.ErrorMessage());
        error_log << "\"" << file_path << "\" " << m_parse_error << std::endl;
        m_values.clear();
        m_lines.clear();
        return false;
    }
    m_loaded = true;
    return true;
}

void XmlAttributesReader::attributes_of(std::string_view element_path, XmlAttributesReader& out) const
{
    out.m_values.clear();
    const std::string prefix = std::string(element_path) + "/@";
    for (auto it = m_values.lower_bound(prefix); it != m_values.end() && it->first.starts_with(prefix); ++it)
        out.m_values.emplace(it->first.substr(prefix.size()), it->second);
}

std::string XmlAttributesReader::value(std::string_view key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second.str();
}

std::string XmlAttributesReader::where(std::string_view element_path) const
{
    if (m_file_path.empty())
        return "the table";
    const auto found = m_lines.find(element_path);
    return "\"" + m_file_path + "\"" + (found == m_lines.end() ? "" : " line " + std::to_string(found->second));
}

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
