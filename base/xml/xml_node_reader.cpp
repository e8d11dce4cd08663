/*
 * Loads an XML file into trees of nodes, finds or creates nodes by path, and writes the trees back
 * as text. Loading pulls one top-level tree after another out of the parser through read_node;
 * document_text passes each to a DocumentWriter. m_encoding and m_widened_bytes link the two
 * directions: they tell which encoding the output gets and whether wide values hold real
 * characters or one source byte per unit. use_unicode switches both.
 */
#include "base/xml/xml_node_reader.h"

#include "base/text/code_page.h"
#include "base/log/log.h"
#include "base/files/replace_file.h"
#include "base/xml/xml_parser.h"
#include "base/xml/xml_text.h"
#include "platform/text.h"

#include <exception>
#include <stdexcept>
#include <vector>

namespace kovra::corvel::xml {

namespace {
constexpr std::string_view xml_node_reader_k_line_end = "\r\n";

// The first match wins, so later siblings of the same name cannot be reached by path.
NodePtr find_in(const std::vector<NodePtr>& nodes, const std::string& name)
{
    for (const NodePtr& node : nodes)
        if (node && node->name() == name)
            return node;
    return nullptr;
}

// Gathers the text in out, where each write_tree call appends. Encoding 1 means UTF-8 and 0 the
// code page; widened_bytes tells that values hold raw bytes, one per unit.
class DocumentWriter {
public:
    DocumentWriter(int encoding, bool widened_bytes) : m_encoding(encoding), m_widened_bytes(widened_bytes) {}

    // Writes the node and everything inside it, following open elements with a stack of our
    // own. A tree deeper than the parser reads back throws (the file would not load again).
    void write_tree(const Node& top)
    {
        struct Open {
            const Node* node;
            std::size_t next_child = 0;
        };
        std::vector<Open> open;
        if (write_start(top, 0))
            open.push_back({&top});
        // Each round either starts the next child of the innermost open element or, when none is
        // left, ends that element.
        while (!open.empty()) {
            const int depth = static_cast<int>(open.size()) - 1;
            Open& current = open.back();
            const std::vector<NodePtr>& children = current.node->children();
            if (current.next_child < children.size()) {
                const NodePtr& child = children[current.next_child++];
                out += xml_node_reader_k_line_end;
                // The push may move the stack's storage, so current must not be used after it.
                if (child && write_start(*child, depth + 1))
                    open.push_back({child.get()});
                continue;
            }
            write_end(*current.node, depth);
            open.pop_back();
        }
    }

    std::string out;

private:
    // "<name" and the attributes; then "/>" and false for a node with nothing inside, else ">"
    // and true. A node with an empty name is left out with all it holds.
    bool write_start(const Node& node, int depth)
    {
        if (node.name().empty())
            return false;
        if (depth >= Tulo::XMLParser::kMaxDepth)
            throw std::length_error("nodes nested too deep to be read back");
        indent(depth);
        out += '<';
        out += node.name();
        // Attributes go on lines of their own, one level deeper; the closing bracket then returns
        // to the element's indent.
        if (!node.attributes().empty()) {
            out += xml_node_reader_k_line_end;
            for (const Attribute& attribute : node.attributes()) {
                indent(depth + 1);
                out += attribute.name();
                out += "=\"";
                write_escaped(attribute.value());
                out += '"';
                out += xml_node_reader_k_line_end;
            }
            indent(depth);
        }
        if (node.children().empty() && node.value().empty()) {
            out += "/>";
            return false;
        }
        out += '>';
        return true;
    }

    // The node's text comes after all its children, wherever it stood in the source.
    void write_end(const Node& node, int depth)
    {
        if (!node.value().empty()) {
            out += xml_node_reader_k_line_end;
            indent(depth + 1);
            write_escaped(node.value());
        }
        out += xml_node_reader_k_line_end;
        indent(depth);
        out += "</";
        out += node.name();
        out += '>';
    }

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

// True means the file was opened, not that it was read to the end: after a parse error the trees
// read so far stay and m_failed is set. The old contents are gone even when opening fails.
bool XmlNodeReader::load(const std::string& file_name)
{
    m_nodes.clear();
    m_encoding = 0;
    m_widened_bytes = false;
    m_failed = false;
    if (file_name.empty())
        return false;
    Tulo::XMLParser parser;
    try {
        if (!parser.OpenFile(file_name))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // UTF-16 input also gets 0 and is written back in the code page, but its values are real
    // characters, not widened bytes.
    m_encoding = parser.Encoding() == Tulo::XMLEncoding::Utf8 ? 1 : 0;
    m_widened_bytes = parser.Encoding() == Tulo::XMLEncoding::EightBit;
    // Stops at a parse error: the parser would otherwise go on reading after it.
    while (!parser.IsFailed()) {
        // A tree cut short by an error is still returned and kept; the loop condition then ends
        // the reading.
        NodePtr node = read_node(parser, nullptr);
        if (!node)
            break;
        m_nodes.push_back(std::move(node));
    }
    m_failed = parser.IsFailed();
    if (m_failed)
        warning_log << "\"" << file_name << "\" line " << parser.CurrentLine() << ": "
                    << platform::utf16_to_utf8(parser.ErrorMessage()) << "; only what came before is read" << std::endl;
    return true;
}

namespace {

// Keeps the low byte of each unit, which restores the file's bytes, and converts them together as
// one string.
std::u16string decode_bytes(const std::u16string& widened)
{
    std::string bytes;
    bytes.reserve(widened.size());
    for (const char16_t c : widened)
        bytes += static_cast<char>(c);
    std::u16string text;
    multibyte_to_wide(bytes.data(), bytes.size(), text);
    return text;
}

void decode_tree(Node& node)
{
    node.set_value(decode_bytes(node.value()));
    // Collected first, because set_attribute erases from and inserts into the set being walked.
    std::vector<Attribute> decoded;
    for (const Attribute& attribute : node.attributes())
        decoded.emplace_back(attribute.name(), decode_bytes(attribute.value()));
    for (Attribute& attribute : decoded)
        node.set_attribute(std::move(attribute));
    for (const NodePtr& child : node.children())
        if (child)
            decode_tree(*child);
}

}  // namespace

void XmlNodeReader::use_unicode()
{
    if (m_widened_bytes)
        for (const NodePtr& node : m_nodes)
            if (node)
                decode_tree(*node);
    // Cleared so that a second call does not decode the same text again.
    m_widened_bytes = false;
    m_encoding = 1;
}

std::string XmlNodeReader::document_text() const
{
    DocumentWriter writer(m_encoding, m_widened_bytes);
    if (m_encoding == 1)
        writer.out += "\xEF\xBB\xBF";
    writer.out += "<?xml version=\"1.0\" encoding=\"";
    writer.out += m_encoding == 1 ? "utf-8" : "windows-1251";
    writer.out += "\"?>";
    writer.out += xml_node_reader_k_line_end;
    writer.out += xml_node_reader_k_line_end;
    for (const NodePtr& node : m_nodes)
        if (node)
            writer.write_tree(*node);
    // A plain return would copy the text, since out is a member and not itself a local variable.
    return std::move(writer.out);
}

// The whole text is built before replace_file is called, so a tree too deep to write gives false
// with the file untouched.
bool XmlNodeReader::write_document(const std::string& file_name) const
{
    try {
        return replace_file(file_name, document_text());
    } catch (const std::exception&) {
        return false;
    }
}

// Returns the next element with its content, without attaching it to parent; null when an end tag
// or the end of input comes first. Text met before an element opens goes to parent, or is dropped
// when there is none.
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
            // Replaces earlier text, so of several pieces around child elements the last one
            // stays.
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
            // Raw pointers suffice: result or a parent's children own each open node, and a
            // growing vector moves the shared pointers, not the nodes.
            open.push_back(node.get());
            break;
        }
        default:
            break;
        }
    }
    return result;  // cut short by the end or a failure: what was read stays
}

// Empty steps must match too: "/a" first looks for a node with an empty name, so it does not lead
// to a top-level a.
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

// Follows existing nodes and creates the missing ones. Empty steps are skipped, so "/a//b" means
// a, then b; a path with no named step gives null.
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

// An attribute already there keeps its text, so value acts as a default. A path such as "/a" can
// miss in find_node and still reach the existing a through create_node.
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

// On false, value is left as it was.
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
