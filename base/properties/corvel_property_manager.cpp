#include "base/properties/corvel_property_manager.h"

#include "base/files/directories.h"
#include "base/log/file.h"
#include "base/files/file_operations.h"
#include "base/log/log.h"
#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "base/xml/xml_node_reader.h"
#include "base/xml/xml_text.h"
#include "platform/damaged_file.h"
#include "platform/file_system.h"
#include "platform/last_error.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::corvel {

namespace {

constexpr std::string_view line_end = "\r\n";
// No layout file comes near this; a larger one is not read but kept aside.
constexpr std::uint64_t k_largest_layout_file = 16u << 20;

// Walks the elements depth first in document order, adding a set for every element with
// attributes. Open elements are followed with a stack of our own, and their path is one text
// that grows and shrinks with it.
class LayoutLoader {
public:
    LayoutLoader(properties::PropertyManager& manager, Tulo::XMLEncoding source) : m_manager(manager), m_source(source)
    {
    }

    void walk(const xml::Node& top)
    {
        struct Open {
            const xml::Node* node;
            std::size_t path_length;  // of m_path before this node's step
            std::size_t next_child = 0;
        };
        std::vector<Open> open;
        open.push_back({&top, enter(top)});
        while (!open.empty()) {
            Open& current = open.back();
            const std::vector<xml::NodePtr>& children = current.node->children();
            if (current.next_child < children.size()) {
                const xml::Node* child = children[current.next_child++].get();
                if (child)
                    open.push_back({child, enter(*child)});
                continue;
            }
            m_path.resize(current.path_length);
            open.pop_back();
        }
    }

private:
    // Adds the node's step to the path and its set to the manager; the path's length before.
    std::size_t enter(const xml::Node& node)
    {
        const std::size_t length = m_path.size();
        if (!m_path.empty())
            m_path += '/';
        m_path += node.name();
        // Repeated elements named "item." under one parent become item.1, item.2 ...
        if (!node.name().empty() && node.name().back() == '.')
            m_path += std::to_string(++m_counters[m_path]);
        if (!node.attributes().empty()) {
            auto set = std::make_shared<properties::Properties>(m_path);
            m_manager.add(set);
            for (const xml::Attribute& attribute : node.attributes())
                set->add_property(
                    std::make_shared<properties::Property>(attribute.name(), xml::to_ansi(attribute.value(), m_source)));
        }
        return length;
    }

    properties::PropertyManager& m_manager;
    Tulo::XMLEncoding m_source;
    std::string m_path;
    std::map<std::string, int> m_counters;  // per path of a numbered element
};

// The element tree of the sets to save: one node per id step, children by name. Nodes live in
// one list and refer to each other by index, so the tree holds no chain of owners.
class SaveTree {
public:
    struct Node {
        const properties::Properties* set = nullptr;
        std::map<std::string, std::size_t> children;
    };

    SaveTree() : m_nodes(1) {}
    // The node at the id's steps, made with the steps that are missing.
    Node& at(const std::string& id)
    {
        std::size_t node = 0;
        std::size_t start = 0;
        for (;;) {
            const std::size_t slash = id.find('/', start);
            const auto [child, added] = m_nodes[node].children.try_emplace(
                id.substr(start, slash == std::string::npos ? std::string::npos : slash - start), m_nodes.size());
            if (added)
                m_nodes.emplace_back();
            node = child->second;
            if (slash == std::string::npos)
                return m_nodes[node];
            start = slash + 1;
        }
    }
    [[nodiscard]] const Node& root() const { return m_nodes.front(); }
    [[nodiscard]] const Node& node(std::size_t index) const { return m_nodes[index]; }

private:
    std::vector<Node> m_nodes;
};

// The element name of a step: a number that loading appended ("item.12") is cut off again.
// Other names with a dot ("font.big") are kept whole, so they load back under the same id.
std::string element_name(const std::string& step)
{
    const std::size_t dot = step.rfind('.');
    if (dot == std::string::npos || dot + 1 == step.size())
        return step;
    for (std::size_t i = dot + 1; i < step.size(); ++i)
        if (step[i] < '0' || step[i] > '9')
            return step;
    return step.substr(0, dot + 1);
}

void indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

// Values go through the code page as the reader will see them, escaped so that quotes, "<"
// and "&" in a value cannot break the file.
std::string attribute_value(const std::string& value)
{
    return xml::escape(platform::utf16_to_ansi(platform::ansi_to_utf16(value)));
}

// "<" and the cut name, the set's properties, then "/>" (no children) or ">".
void write_start(std::string& out, const std::string& element, const SaveTree::Node& node, int depth)
{
    indent(out, depth);
    out += '<';
    out += element;
    if (node.set) {
        out += line_end;
        for (const auto& [property_name, property] : node.set->property_map()) {
            indent(out, depth + 1);
            out += property_name;
            out += "=\"";
            out += attribute_value(property->value());
            out += '"';
            out += line_end;
        }
        indent(out, depth);
    }
    out += node.children.empty() ? "/>" : ">";
}

// Writes one top-level node and everything below it, following open elements with a stack of
// our own. A node with an empty name is left out with its children.
void write_tree(std::string& out, const SaveTree& tree, const std::string& name, std::size_t top)
{
    struct Open {
        std::string element;
        const std::map<std::string, std::size_t>* children;
        std::map<std::string, std::size_t>::const_iterator next_child;
    };
    std::vector<Open> open;
    const auto enter = [&](const std::string& step, std::size_t index) {
        const SaveTree::Node& node = tree.node(index);
        std::string element = element_name(step);
        write_start(out, element, node, static_cast<int>(open.size()));
        open.push_back({std::move(element), &node.children, node.children.begin()});
    };
    if (name.empty())
        return;
    enter(name, top);
    while (!open.empty()) {
        Open& current = open.back();
        if (current.next_child != current.children->end()) {
            const auto& [child_name, child] = *current.next_child++;
            out += line_end;
            if (!child_name.empty())
                enter(child_name, child);
            continue;
        }
        if (!current.children->empty()) {
            out += line_end;
            indent(out, static_cast<int>(open.size()) - 1);
            out += "</";
            out += current.element;
            out += '>';
        }
        open.pop_back();
    }
}

// Writes the whole text and makes sure it reached the disk.
void write_file(const std::string& path, std::string_view text)
{
    File file;
    if (!file.open(path, AbstractFile::out | AbstractFile::truncate | AbstractFile::binary))
        throw std::runtime_error("cannot create \"" + path + "\"");
    if (file.write(text.data(), text.size()) != text.size() || !file.flush())
        throw std::runtime_error("cannot write \"" + path + "\"");
    if (!file.close())
        throw std::runtime_error("cannot close \"" + path + "\"");
}

}  // namespace

CorvelPropertyManager::~CorvelPropertyManager() { flush(); }

void CorvelPropertyManager::load(const std::string& file_name)
{
    m_unwritable = false;
    // Looked at first: a named pipe would block the reader, and a file that cannot be read is no
    // damage to keep aside but must never be written over.
    const platform::FileToRead look = platform::look_before_reading(file_name, k_largest_layout_file);
    if (look.kind == platform::FileToRead::unreadable) {
        error_log << "layout properties file \"" << file_name << "\" cannot be read: " << look.reason
                  << "; it is left as it is and not written over" << std::endl;
        m_unwritable = true;
        return;
    }
    if (look.kind == platform::FileToRead::too_large) {
        keep_damaged(file_name, "is too large (" + std::to_string(look.size) + " bytes) to be read");
        return;
    }
    xml::XmlNodeReader reader;
    if (!reader.load(file_name))  // a file missing on disk may still come from a pack file
        return;
    if (reader.failed()) {
        // Moved aside: the next save writes only what could be read.
        if (look.kind == platform::FileToRead::missing)
            warning_log << "layout properties file \"" << file_name << "\" is damaged; the rest takes its defaults"
                        << std::endl;
        else
            keep_damaged(file_name, "is damaged; the rest takes its defaults");
    }
    add_sets(reader);
}

void CorvelPropertyManager::add_sets(const xml::XmlNodeReader& reader)
{
    LayoutLoader loader(*this, reader.source_encoding());
    for (const xml::NodePtr& node : reader.nodes())
        if (node)
            loader.walk(*node);
}

void CorvelPropertyManager::keep_damaged(const std::string& file_name, const std::string& why)
{
    const std::string kept = platform::keep_damaged_file(file_name);
    if (kept.empty()) {
        m_unwritable = true;
        error_log << "layout properties file \"" << file_name << "\" " << why << "; it cannot be kept aside ("
                  << platform::error_text(platform::last_error()) << "), so it is left in place and not written over"
                  << std::endl;
        return;
    }
    warning_log << "layout properties file \"" << file_name << "\" " << why << "; kept as \"" << kept << '"'
                << std::endl;
}

std::string CorvelPropertyManager::document_text() const
{
    SaveTree tree;
    for (const auto& [id, set] : sets())
        if (!set->property_map().empty())
            tree.at(id).set = set.get();

    std::string out = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    out += line_end;
    out += line_end;
    bool first = true;
    for (const auto& [name, node] : tree.root().children) {
        if (!first) {
            out += line_end;
            out += line_end;
        }
        first = false;
        write_tree(out, tree, name, node);
    }
    return out;
}

bool CorvelPropertyManager::save(const std::string& file_name)
{
    const std::string backup = file_name + ".bak";
    const std::string temporary = file_name + ".tmp";
    try {
        if (m_unwritable)
            throw std::runtime_error("the file there could not be read and would be lost; move it away first");
        if (file_exists(file_name) && platform::is_read_only(file_name) && !platform::make_writable(file_name))
            throw std::runtime_error("cannot make \"" + file_name + "\" writable");
        delete_file(temporary);
        if (!create_directories(file_name))
            throw std::runtime_error("cannot create the folders of \"" + file_name + "\"");
        write_file(temporary, document_text());
        delete_file(backup);
        const bool had_file = file_exists(file_name);
        if (had_file && !move_file(file_name, backup))
            throw std::runtime_error("cannot move \"" + file_name + "\" to \"" + backup + "\"");
        if (!move_file(temporary, file_name)) {
            if (had_file)
                move_file(backup, file_name);  // put the old file back where readers look
            throw std::runtime_error("cannot move \"" + temporary + "\" to \"" + file_name + "\"");
        }
        return true;
    } catch (const std::exception& e) {
        delete_file(temporary);
        error_log << "Properties was not saved: " << file_name << ": " << e.what() << std::endl;
        const std::string text = "Properties was not saved: " + file_name;
        (void)platform::message_box(text.c_str(), "Error", platform::mb_ok | platform::mb_iconinformation);
        return false;
    }
}

}  // namespace kovra::corvel
