#pragma once
// XML round trips for the object data tests: build a tree under a root element, write it to a
// file and read that file back as attribute keys, as the object data reader does.

#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node.h"
#include "base/xml/xml_node_reader.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kovra::game::logic::testing {

class XmlFile {
public:
    XmlFile() : m_root(std::make_shared<corvel::xml::Node>("objects")) {}

    corvel::xml::Node& root() { return *m_root; }

    // The tree as a file, read back; keys leave the root element's name out ("obj/name/@value").
    [[nodiscard]] corvel::XmlAttributesReader reread() const
    {
        corvel::xml::XmlNodeReader document;
        document.nodes().push_back(m_root);
        const std::string path = (m_dir / "objects.xml").string();
        document.write_document(path);
        return corvel::XmlAttributesReader(path);
    }
    // A file of the given text, read as attribute keys.
    [[nodiscard]] corvel::XmlAttributesReader read(std::string_view xml) const
    {
        return corvel::XmlAttributesReader(m_dir.write("given.xml", xml).string());
    }

private:
    platform::testing::TempDir m_dir;
    std::shared_ptr<corvel::xml::Node> m_root;
};

// The attribute's 8-bit text at the node path below the root, or nothing when the node or the
// attribute is missing.
inline std::optional<std::string> attribute_at(corvel::xml::Node& root, std::string_view path, std::string_view name)
{
    corvel::xml::Node* node = &root;
    for (const std::string& step : corvel::xml::split_steps(path)) {
        if (step.empty())
            continue;
        corvel::xml::Node* child = nullptr;
        for (const auto& candidate : node->children()) {
            if (candidate->name() == step) {
                child = candidate.get();
                break;
            }
        }
        if (!child)
            return std::nullopt;
        node = child;
    }
    const corvel::xml::Attribute* attribute = node->find_attribute(name);
    if (!attribute)
        return std::nullopt;
    return platform::utf16_to_ansi(attribute->value());
}

}  // namespace kovra::game::logic::testing
