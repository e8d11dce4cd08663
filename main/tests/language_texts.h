#pragma once
// A language file of the build's data ("en.xml", "ru.xml") read as the tests look its texts up:
// by path, "menu/tutor/ghost" for an element's text, "menu/comics/start/@text0" for an attribute.

#include "base/xml/xml_node.h"
#include "base/xml/xml_node_reader.h"
#include "platform/text.h"

#include <optional>
#include <string>

namespace kovra::game::testing {

class LanguageTexts {
public:
    explicit LanguageTexts(const std::string& language)
        : m_file(std::string(KOVRA_BUILD_DATA_DIR) + "/" + language + ".xml"), m_reader(m_file)
    {
    }

    [[nodiscard]] const std::string& file() const { return m_file; }
    // The text at the path in UTF-8; none when the file has no such element or attribute.
    [[nodiscard]] std::optional<std::string> text(const std::string& path) const
    {
        const std::size_t at = path.find("/@");
        const corvel::xml::NodePtr node = corvel::xml::find_node(m_reader, path.substr(0, at));
        if (!node)
            return std::nullopt;
        if (at == std::string::npos)
            return utf8(node->value());
        const corvel::xml::Attribute* attribute = node->find_attribute(path.substr(at + 2));
        if (!attribute)
            return std::nullopt;
        return utf8(attribute->value());
    }

private:
    // A file in Windows-1251 (the Russian one) is read byte for byte.
    [[nodiscard]] std::string utf8(const std::u16string& value) const
    {
        if (m_reader.source_encoding() != Tulo::XMLEncoding::EightBit)
            return platform::utf16_to_utf8(value);
        return platform::ansi_to_utf8(std::string(value.begin(), value.end()));
    }

    std::string m_file;
    corvel::xml::XmlNodeReader m_reader;
};

}  // namespace kovra::game::testing
