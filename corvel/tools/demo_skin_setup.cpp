/*
 * Publishes a property registry, loads it from a data folder, and builds the main and second skins
 * from paths set beforehand on Skin; the destructor destroys the skins before it withdraws the
 * registry. A separate scope object switches the process's current folder and puts it back.
 */
#include "corvel/tools/demo_skin_setup.h"

#include "corvel/skins/skin.h"

#include "base/properties/corvel_property_manager.h"

namespace kovra::corvel {

DemoSkinSetup::DemoSkinSetup(const std::string& folder, const std::string& language, Tulo::ResourceManager* resources,
                             const std::string& resources_path)
{
    set_property_managers(&m_registry);
    // Loaded without their file names: a demo never rewrites the data's files.
    m_registry.add(common_property_manager_id, "")->load(folder + "properties.xml");
    // Plain text joining: folder "data/" and language "en" give "data/properties_en.xml".
    m_registry.add(lang_property_manager_id, "")->load(folder + "properties_" + language + ".xml");
    Skin::set_language(language);
    Skin::set_data_folder(folder);
    Skin::set_skin_path(folder + "skin_" + language + ".xml");
    Skin::set_texts_path(folder + language + ".xml");
    Skin::set_resources_path(resources_path.empty() ? folder + "resources.xml" : resources_path);
    Skin::create_instance(resources);
    Skin::set_common_skin_path(folder + "common_skin.xml");
    Skin::create_second_instance(resources);
}

DemoSkinSetup::~DemoSkinSetup()
{
    Skin::destroy_instance();
    Skin::destroy_second_instance();
    // The published pointer refers to a member that dies after this body, so it is cleared here.
    set_property_managers(nullptr);
}

InFolder::InFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

InFolder::~InFolder()
{
    // With an error_code a vanished folder cannot throw out of the destructor.
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

}  // namespace kovra::corvel
