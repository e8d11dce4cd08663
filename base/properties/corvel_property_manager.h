#pragma once
// The program's property manager: its sets come from an XML layout file (one set per element
// with attributes, its id the element path, elements named "item." numbered item.1, item.2 ...)
// and go back to it through "<file>.tmp", the old file kept as "<file>.bak".

#include "base/properties/property_manager.h"

#include <string>

namespace kovra::corvel {

namespace xml {
class XmlNodeReader;
}

class CorvelPropertyManager : public properties::PropertyManager {
public:
    CorvelPropertyManager() = default;
    // Saves a changed manager to its file.
    ~CorvelPropertyManager() override;

    // Adds the sets of the file; a missing or malformed file adds none (or those read). A
    // damaged file (or one far too large to read) is moved aside to a numbered ".bad" name and
    // logged; one that cannot be read (no permission, a folder or named pipe in its place) or
    // kept aside is left where it is, and save refuses to write over it.
    void load(const std::string& file_name) override;
    // Adds a set for every element with attributes of what the reader holds.
    void add_sets(const xml::XmlNodeReader& reader);
    // Writes every set with properties. On failure the file stays as it was, the failure is
    // logged and shown ("Properties was not saved: " and the file name), and false is returned.
    bool save(const std::string& file_name) override;

    // The text save writes: the declaration, an empty line, then the element trees.
    [[nodiscard]] std::string document_text() const;

private:
    void keep_damaged(const std::string& file_name, const std::string& why);

    bool m_unwritable = false;  // the last load left an unreadable file in place
};

}  // namespace kovra::corvel
