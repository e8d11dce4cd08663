/*
 * Brings up the property managers and both skins for a program without the shell, and takes them
 * down again. The static open checks the folder and the language before it touches anything
 * global, then moves the current folder and runs the private constructor, which registers the
 * properties and creates the skins. The destructor undoes this in an order that keeps the registry
 * alive while the skins go.
 */
#include "corvel/skins/skin_startup.h"

#include "corvel/layout_editor/corvel_visual_holders_manager.h"
#include "corvel/skins/skin.h"

#include "base/properties/corvel_property_manager.h"
#include "base/properties/property_manager_registry.h"
#include "base/xml/xml_attributes_reader.h"

namespace kovra::corvel {

struct SkinStartup::State {
    std::filesystem::path previous_folder;
    std::string data_folder;
    std::string language;
    // Owned here while the global setting only points at it, so that pointer has to be withdrawn
    // before this state is freed.
    PropertyManagerRegistry registry;
};

std::unique_ptr<SkinStartup> SkinStartup::open(const std::string& data_folder, const std::string& language,
                                               std::string& error)
{
    const std::filesystem::path data = std::filesystem::absolute(data_folder).lexically_normal();
    // A trailing slash leaves an empty file name after normalizing, so the parent is taken:
    // "build/data" and "build/data/" both end in the folder "data".
    const std::filesystem::path folder = data.has_filename() ? data : data.parent_path();
    if (!std::filesystem::is_directory(folder)) {
        error = "no data folder at \"" + data_folder + "\"";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->previous_folder = std::filesystem::current_path();
    state->data_folder = folder.filename().string() + "/";
    state->language = language;
    if (state->language.empty()) {
        const XmlAttributesReader ids((folder / "language_id.xml").string());
        state->language = ids.value("language/@lang");
    }
    if (state->language.empty()) {
        error = "no language: \"" + (folder / "language_id.xml").string() + "\" names none";
        return nullptr;
    }
    // Last step before construction, so the failures reported above leave the current folder
    // unchanged. The folder was made absolute earlier, while a relative argument still meant the
    // caller's folder.
    std::filesystem::current_path(folder.parent_path());
    return std::unique_ptr<SkinStartup>(new SkinStartup(std::move(state)));
}

SkinStartup::SkinStartup(std::unique_ptr<State> state) : m(std::move(state))
{
    const std::string& folder = m->data_folder;
    const std::string& language = m->language;
    set_property_managers(&m->registry);
    // With the folder "data/" and the language "en" the names are "data/properties_en.xml", and
    // below "data/skin_en.xml" and "data/en.xml".
    const std::string common_file = folder + "properties.xml";
    const std::string lang_file = folder + "properties_" + language + ".xml";
    // Only the layout editor writes the layout files back: then they are opened by name.
    if (CorvelVisualHoldersManager::instance()) {
        m->registry.add(common_property_manager_id, common_file);
        m->registry.add(lang_property_manager_id, lang_file);
    } else {
        m->registry.add(common_property_manager_id, "")->load(common_file);
        m->registry.add(lang_property_manager_id, "")->load(lang_file);
    }
    Skin::set_language(language);
    Skin::set_data_folder(folder);
    Skin::set_skin_path(folder + "skin_" + language + ".xml");
    Skin::set_texts_path(folder + language + ".xml");
    Skin::set_resources_path(folder + "resources.xml");
    Skin::create_instance(nullptr);
    Skin::set_common_skin_path(folder + "common_skin.xml");
    Skin::create_second_instance(nullptr);
}

SkinStartup::~SkinStartup()
{
    Skin::destroy_instance();
    Skin::destroy_second_instance();
    set_property_managers(nullptr);
    // The error code overload does not throw; an exception leaving a destructor would end the
    // program, for instance when the previous folder is gone.
    std::error_code ignored;
    std::filesystem::current_path(m->previous_folder, ignored);
}

const std::string& SkinStartup::language() const { return m->language; }
const std::string& SkinStartup::data_folder() const { return m->data_folder; }

}  // namespace kovra::corvel
