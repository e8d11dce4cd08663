#include "base/properties/corvel_property_manager.h"

#include "base/directories.h"
#include "base/file.h"
#include "base/file_operations.h"
#include "base/log.h"
#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "base/xml_node_reader.h"
#include "base/xml_text.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kovra::corvel {

namespace {

constexpr std::string_view line_end = "\r\n";

// Walks one element and its children, adding a set for every element with attributes.
class LayoutLoader {
public:
    LayoutLoader(properties::PropertyManager& manager, Tulo::XMLEncoding source) : m_manager(manager), m_source(source)
    {
    }

    void walk(const xml::Node& node, const std::string& parent_path)
    {
        std::string path = parent_path.empty() ? node.name() : parent_path + "/" + node.name();
        // Repeated elements named "item." under one parent become item.1, item.2 ...
        if (!node.name().empty() && node.name().back() == '.')
            path += std::to_string(++m_counters[path]);
        if (!node.attributes().empty()) {
            auto set = std::make_shared<properties::Properties>(path);
            m_manager.add(set);
            for (const xml::Attribute& attribute : node.attributes())
                set->add_property(
                    std::make_shared<properties::Property>(attribute.name(), xml::to_ansi(attribute.value(), m_source)));
        }
        for (const xml::NodePtr& child : node.children())
            if (child)
                walk(*child, path);
    }

private:
    properties::PropertyManager& m_manager;
    Tulo::XMLEncoding m_source;
    std::map<std::string, int> m_counters;  // per path of a numbered element
};

// The element tree of the sets to save: one node per id step.
struct SaveNode {
    const properties::Properties* set = nullptr;
    std::map<std::string, std::unique_ptr<SaveNode>> children;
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

void write_node(std::string& out, const std::string& name, const SaveNode& node, int depth)
{
    if (name.empty())
        return;
    const std::string element = element_name(name);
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
    for (const auto& [child_name, child] : node.children) {
        out += line_end;
        write_node(out, child_name, *child, depth + 1);
    }
    if (!node.children.empty()) {
        out += line_end;
        indent(out, depth);
        out += "</";
        out += element;
        out += '>';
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
    xml::XmlNodeReader reader;
    if (!reader.load(file_name))
        return;
    LayoutLoader loader(*this, reader.source_encoding());
    for (const xml::NodePtr& node : reader.nodes())
        if (node)
            loader.walk(*node, {});
}

std::string CorvelPropertyManager::document_text() const
{
    SaveNode root;
    for (const auto& [id, set] : sets()) {
        if (set->property_map().empty())
            continue;
        SaveNode* node = &root;
        std::size_t start = 0;
        for (;;) {
            const std::size_t slash = id.find('/', start);
            auto& child = node->children[id.substr(start, slash == std::string::npos ? std::string::npos : slash - start)];
            if (!child)
                child = std::make_unique<SaveNode>();
            node = child.get();
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        node->set = set.get();
    }

    std::string out = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    out += line_end;
    out += line_end;
    bool first = true;
    for (const auto& [name, node] : root.children) {
        if (!first) {
            out += line_end;
            out += line_end;
        }
        first = false;
        write_node(out, name, *node, 0);
    }
    return out;
}

bool CorvelPropertyManager::save(const std::string& file_name)
{
    const std::string backup = file_name + ".bak";
    const std::string temporary = file_name + ".tmp";
    try {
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
