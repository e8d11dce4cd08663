#pragma once
// One XML file of attributes as a flat table from a path-like key to the attribute's text:
// "level/@size" for an attribute of the root element level, "objs/@count" for one of its
// child objs (the root's name is left out below it). Elements whose name ends in "." are list
// entries numbered in their parent: "obj.00001/@name", "obj.00002/@name".

#include "base/text/config_attribute.h"

#include <map>
#include <string>
#include <string_view>

namespace kovra::corvel {

class XmlAttributesReader {
public:
    using Table = std::map<std::string, ConfigAttribute, std::less<>>;

    XmlAttributesReader() = default;
    explicit XmlAttributesReader(const std::string& file_path) { m_loaded = load(file_path); }

    // Replaces the table by the file's; false (table empty) when the file cannot be opened or
    // does not parse (nesting deeper than the parser's limit too), which is logged as an error
    // with the file's name and line.
    bool load(const std::string& file_path);
    [[nodiscard]] bool loaded() const { return m_loaded; }
    // Why the last load failed although the file opened ("line 3: Unexpected End of File");
    // empty after a load that succeeded or could not open the file.
    [[nodiscard]] const std::string& parse_error() const { return m_parse_error; }

    [[nodiscard]] bool contains(std::string_view key) const { return m_values.find(key) != m_values.end(); }
    [[nodiscard]] bool exists(std::string_view key) const { return contains(key); }

    // Fills `out` with the attributes of the element path, keyed by attribute name alone.
    void attributes_of(std::string_view element_path, XmlAttributesReader& out) const;

    [[nodiscard]] Table::const_iterator begin() const { return m_values.begin(); }
    [[nodiscard]] Table::const_iterator end() const { return m_values.end(); }
    // Adds an empty value under a missing key.
    ConfigAttribute& operator[](const std::string& key) { return m_values[key]; }

    // The text, or an empty text when the key is absent.
    [[nodiscard]] std::string value(std::string_view key) const;
    // Like value(); an absent key is reported as "EXPECT: Not exists value for: <key>".
    [[nodiscard]] std::string required_value(std::string_view key) const;
    [[nodiscard]] std::string value_or(std::string_view key, const std::string& default_value) const;
    // Where an element with attributes stands, for reports: "\"<file>\" line <n>" for its path
    // as keys name it ("campaign/chapter0/level1"); the file alone for an element it does not
    // know; "the table" for a table not read from a file.
    [[nodiscard]] std::string where(std::string_view element_path) const;
    // Absent: the default; present: the strict conversion (its error when the text does not convert).
    [[nodiscard]] bool get_bool(std::string_view key, bool default_value) const;
    [[nodiscard]] float get_float(std::string_view key, float default_value = 0.0f) const;
    [[nodiscard]] int get_int(std::string_view key, int default_value = 0) const;
    [[nodiscard]] unsigned int get_uint(std::string_view key, unsigned int default_value = 0) const;

private:
    template <class T>
    T get_as(std::string_view key, T default_value) const;

    Table m_values;
    std::map<std::string, int, std::less<>> m_lines;  // element path -> line of its start tag
    std::string m_file_path;
    std::string m_parse_error;
    bool m_loaded = false;
};

}  // namespace kovra::corvel
