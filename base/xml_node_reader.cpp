/*
 * Reads an XML file into a tree of nodes, writes such a tree back as text, and finds or adds nodes
 * by path. Loading pulls records from Tulo::XMLParser, and read_node builds one top-level element
 * per call until the input ends or fails. The load also records how the file was encoded, and
 * document_text uses that to choose the header and the conversion of the values.
 */
#include "base/xml_node_reader.h"

#include "base/replace_file.h"
#include "base/xml_parser.h"
#include "base/xml_text.h"
#include "platform/text.h"

#include <exception>

namespace kovra::corvel::xml {

namespace {
constexpr std::string_view k_line_end = "\r\n";

// Of several nodes with the same name the first wins, so a path cannot reach the later ones.
NodePtr find_in(const std::vector<NodePtr>& nodes, const std::string& name)
{
    for (const NodePtr& node : nodes)
        if (node && node->name() == name)
            return node;
    return nullptr;
}

class DocumentWriter {
public:
    DocumentWriter(int encoding, bool widened_bytes) : m_encoding(encoding), m_widened_bytes(widened_bytes) {}

    // Puts attributes on lines of their own, two spaces deeper than the tag, and the closing "/>"
    // or ">" back at the tag's depth. A node without a name is left out together with its
    // children.
    void write_node(const Node& node, int depth)
    {
        if (node.name().empty())
            return;
        indent(depth);
        out += '<';
        out += node.name();
        if (!node.attributes().empty()) {
            out += k_line_end;
            for (const Attribute& attribute : node.attributes()) {
                indent(depth + 1);
                out += attribute.name();
                out += "=\"";
                write_escaped(attribute.value());
                out += '"';
                out += k_line_end;
            }
            indent(depth);
        }
        if (node.children().empty() && node.value().empty()) {
            out += "/>";
            return;
        }
        out += '>';
        for (const NodePtr& child : node.children()) {
            out += k_line_end;
            if (child)
                write_node(*child, depth + 1);
        }
        // The value goes after the children, wherever it stood in the file. The line end and
        // indent around it do not become part of it on the next load, since the parser drops white
        // space at both ends of a text.
        if (!node.value().empty()) {
            out += k_line_end;
            indent(depth + 1);
            write_escaped(node.value());
        }
        out += k_line_end;
        indent(depth);
        out += "</";
        out += node.name();
        out += '>';
    }

    std::string out;

private:
    void indent(int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }
    void write_escaped(const std::u16string& value)
    {
        const std::u16string escaped = escape(value);
        if (m_encoding == 1)
            out += platform::utf16_to_utf8(escaped);
        else if (m_encoding == 0)
            out += to_ansi(escaped, m_widened_bytes ? Tulo::XMLEncoding::EightBit : Tulo::XMLEncoding::Utf16);
    }

    int m_encoding;
    bool m_widened_bytes;
};
}  // namespace

XmlNodeReader::XmlNodeReader(const std::string& file_name)
{
    if (!file_name.empty())
        load(file_name);
}

// True means that the file was opened, not that it parsed to its end: nodes read before a parse
// error stay. The old document is gone even when the load fails.
bool XmlNodeReader::load(const std::string& file_name)
{
    m_nodes.clear();
    m_encoding = 0;
    m_widened_bytes = false;
    if (file_name.empty())
        return false;
    Tulo::XMLParser parser;
    try {
        if (!parser.OpenFile(file_name))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // 8-bit and UTF-16 files share 0 and are both written under the windows-1251 header;
    // m_widened_bytes keeps them apart for to_ansi.
    m_encoding = parser.Encoding() == Tulo::XMLEncoding::Utf8 ? 1 : 0;
    m_widened_bytes = parser.Encoding() == Tulo::XMLEncoding::EightBit;
    // Stops at a parse error: the parser would otherwise go on reading after it.
    while (!parser.IsFailed()) {
        NodePtr node = read_node(parser, nullptr);
        if (!node)
            break;
        m_nodes.push_back(std::move(node));
    }
    return true;
}

std::string XmlNodeReader::document_text() const
{
    DocumentWriter writer(m_encoding, m_widened_bytes);
    // The reader picks its decoder by this mark alone, not by the encoding named in the header, so
    // without it the UTF-8 text would be loaded as 8-bit.
    if (m_encoding == 1)
        writer.out += "\xEF\xBB\xBF";
    writer.out += "<?xml version=\"1.0\" encoding=\"";
    writer.out += m_encoding == 1 ? "utf-8" : "windows-1251";
    writer.out += "\"?>";
    writer.out += k_line_end;
    writer.out += k_line_end;
    for (const NodePtr& node : m_nodes)
        if (node)
            writer.write_node(*node, 0);
    return std::move(writer.out);
}

bool XmlNodeReader::write_document(const std::string& file_name) const
{
    try {
        // The text is complete before replace_file is called, so an exception while building it
        // never gets that far.
        return replace_file(file_name, document_text());
    } catch (const std::exception&) {
        return false;
    }
}

// Returns the next element, or null when the input ends first or the end tag of an already open
// parent comes up. For <a><b/>t</a>, a becomes the result, b is added to it and closed by its own
// end tag, t goes to a, and the end tag of a returns it.
NodePtr read_node(Tulo::XMLParser& parser, Node* parent)
{
    // Nested elements are followed with a stack of our own: deep input cannot exhaust ours.
    const Tulo::XMLEncoding encoding = parser.Encoding();
    std::vector<Node*> open;
    NodePtr result;
    Tulo::XMLElement element;
    while (parser.NextElement(element)) {
        Node* current = open.empty() ? parent : open.back();
        switch (element.type) {
        case Tulo::XMLElement::Text:
            if (current)
                current->set_value(std::move(element.value));
            break;
        case Tulo::XMLElement::EndTag:
            if (open.empty())
                return nullptr;
            open.pop_back();
            if (open.empty())
                return result;
            break;
        case Tulo::XMLElement::StartTag: {
            auto node = std::make_shared<Node>(to_ansi(element.value, encoding));
            for (const auto& [name, value] : element.attributes)
                node->add_attribute(Attribute(to_ansi(name, encoding), value));
            if (open.empty())
                result = node;
            else
                open.back()->children().push_back(node);
            // A plain pointer is enough here: result or the parent's child list keeps the node
            // alive.
            open.push_back(node.get());
            break;
        }
        default:
            break;
        }
    }
    return result;  // cut short by the end or a failure: what was read stays
}

NodePtr find_node(const XmlNodeReader& reader, std::string_view path)
{
    const std::vector<std::string> steps = split_steps(path);
    NodePtr node;
    const std::vector<NodePtr>* level = &reader.nodes();
    for (const std::string& step : steps) {
        node = find_in(*level, step);
        if (!node)
            return nullptr;
        level = &node->children();
    }
    return node;
}

// Follows the path as far as it exists and adds the rest: with only a present, the steps a, b, c
// add b and c. The result is null when no step has a name.
NodePtr create_node(XmlNodeReader& reader, std::string_view path)
{
    NodePtr node;
    std::vector<NodePtr>* level = &reader.nodes();
    for (std::string& step : split_steps(path)) {
        if (step.empty())
            continue;
        NodePtr found = find_in(*level, step);
        if (!found) {
            found = std::make_shared<Node>(std::move(step));
            level->push_back(found);
        }
        node = found;
        level = &node->children();
    }
    return node;
}

NodePtr find_or_create(XmlNodeReader& reader, std::string_view path, const std::string& attribute,
                       const std::u16string& value)
{
    NodePtr node = find_node(reader, path);
    if (!node)
        node = create_node(reader, path);
    if (node)
        node->add_attribute(Attribute(attribute, value));
    return node;
}

// Leaves value alone when the node or the attribute is missing, so a caller may set a default
// first.
bool get_value(const XmlNodeReader& reader, std::string_view path, std::string_view attribute,
               std::u16string& value)
{
    const NodePtr node = find_node(reader, path);
    const Attribute* found = node ? node->find_attribute(attribute) : nullptr;
    if (!found)
        return false;
    value = found->value();
    return true;
}

}  // namespace kovra::corvel::xml
