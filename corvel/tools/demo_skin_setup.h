#pragma once
// The shell's start-up of the skins as the demo programs do it from an assembled data folder:
// the language's layout properties, the main skin (with its texts and, given a resource
// manager, its manifests) and the common skin; undone in reverse at the end. And a scope that
// runs with another current folder, as the game runs beside its data.

#include "base/properties/property_manager_registry.h"

#include <filesystem>
#include <string>

namespace Tulo {
class ResourceManager;
}

namespace kovra::corvel {

class DemoSkinSetup {
public:
    // folder: the data folder as a relative path ending in "/" ("data/"). The skins read
    // "skin_<language>.xml", "<language>.xml" and "common_skin.xml" there; resources_path is the
    // manifest the main skin reads (empty: "resources.xml" there).
    DemoSkinSetup(const std::string& folder, const std::string& language, Tulo::ResourceManager* resources = nullptr,
                  const std::string& resources_path = {});
    ~DemoSkinSetup();
    DemoSkinSetup(const DemoSkinSetup&) = delete;
    DemoSkinSetup& operator=(const DemoSkinSetup&) = delete;

private:
    PropertyManagerRegistry m_registry;
};

class InFolder {
public:
    // The previous folder comes back at the end.
    explicit InFolder(const std::filesystem::path& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

}  // namespace kovra::corvel
