#pragma once
// One XML file as a list of top-level node trees: read through the library's parser, queried
// by paths ("a/b/c"), extended, and written back in the encoding it was read in (UTF-8 with
// its mark for a UTF-8 file, otherwise windows-1251).

#include "base/xml/xml_char_reader.h"
#include "base/xml/xml_node.h"
#include "base/base_fwd.h"

#include <string>
#include <vector>

namespace kovra::corvel::xml {

class XmlNodeReader {
public:
    // Loads the file at once unless the name is empty (the load's result is dropped).
    explicit XmlNodeReader(const std::string& file_name = {});

    // Replaces the nodes by the file's; false for an empty name or a file that cannot be opened.
    // A parse error (nesting deeper than the parser's limit too) ends the reading early: what was
    // read stays, the error is logged with the file's name and line, and the result is true.
    bool load(const std::string& file_name);
    // Writes the tree (creating missing folders) through a temporary file renamed over the old
    // one; false when it cannot be written, or when it nests deeper than the parser reads back.
    bool write_document(const std::string& file_name) const;

    // Holds every value as Unicode from now on (an 8-bit file's bytes are decoded as
    // Windows-1251) and writes the tree as UTF-8, so no character is lost on the way back.
    void use_unicode();

    // The last load stopped at a parse error.
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] std::vector<NodePtr>& nodes() { return m_nodes; }
    [[nodiscard]] const std::vector<NodePtr>& nodes() const { return m_nodes; }
    // 1 when the file was read as UTF-8 (and is written so), 0 otherwise.
    [[nodiscard]] int encoding() const { return m_encoding; }
    // How the loaded file was decoded: an 8-bit file's values hold its bytes (codes 0..255),
    // the others hold Unicode. Callers turning values into 8-bit text need to know which.
    [[nodiscard]] Tulo::XMLEncoding source_encoding() const
    {
        return m_widened_bytes ? Tulo::XMLEncoding::EightBit
                               : m_encoding == 1 ? Tulo::XMLEncoding::Utf8 : Tulo::XMLEncoding::Utf16;
    }
private:
    [[nodiscard]] std::string document_text() const;

    std::vector<NodePtr> m_nodes;
    int m_encoding = 0;
    bool m_failed = false;
    bool m_widened_bytes = false;  // read from an 8-bit file: values hold the file's bytes
};

// Reads records until a start tag and returns its node with everything inside it. Text met on
// the way becomes the parent's value; an end tag, the end or a failure gives null.
NodePtr read_node(Tulo::XMLParser& parser, Node* parent);

// The first node along the path's steps ("\" taken as "/"), or null.
[[nodiscard]] NodePtr find_node(const XmlNodeReader& reader, std::string_view path);
// Finds or appends a node for every non-empty step; null when the path has none.
NodePtr create_node(XmlNodeReader& reader, std::string_view path);
// find_node, else create_node; then adds the attribute unless the node has it already.
NodePtr find_or_create(XmlNodeReader& reader, std::string_view path, const std::string& attribute,
                       const std::u16string& value);
// The attribute's value at the path into `value`; false (value untouched) when missing.
bool get_value(const XmlNodeReader& reader, std::string_view path, std::string_view attribute,
               std::u16string& value);

}  // namespace kovra::corvel::xml
