#pragma once
// The program's property manager: its sets come from an XML layout file (one set per element
// with attributes, its id the element path, elements named "item." numbered item.1, item.2 ...)
// and go back to it through "<file>.tmp", the old file kept as "<file>.bak".

#include "base/properties/property_manager.h"

#include <string>

namespace kovra::corvel {

class CorvelPropertyManager : public properties::PropertyManager {
public:
    CorvelPropertyManager() = default;
    // Saves a changed manager to its file.
    ~CorvelPropertyManager() override;

    // Adds the sets of the file; a missing or malformed file adds none (or those read).
    void load(const std::string& file_name) override;
    // Writes every set with properties. On failure the file stays as it was, the failure is
    // logged and shown ("Properties was not saved: " and the file name), and false is returned.
    bool save(const std::string& file_name) override;

    // The text save writes: the declaration, an empty line, then the element trees.
    [[nodiscard]] std::string document_text() const;
};

}  // namespace kovra::corvel
