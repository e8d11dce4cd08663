#pragma once
// A test's own skin: the two property managers published, skin and text files written into a
// temporary folder, and the main skin made from them. Header-only, for corvel_tests.

#include "corvel/skins/skin.h"

#include "base/properties/corvel_property_manager.h"
#include "base/properties/property_manager_registry.h"
#include "platform/testing/temp_dir.h"

#include <string>
#include <string_view>

namespace kovra::corvel::testing {

class SkinFixture {
public:
    SkinFixture()
    {
        set_property_managers(&m_registry);
        m_registry.add(common_property_manager_id, "");
        m_registry.add(lang_property_manager_id, "");
        Skin::set_language("en");
        Skin::set_data_folder(m_dir.path().string());
    }
    ~SkinFixture()
    {
        Skin::destroy_instance();
        Skin::destroy_second_instance();
        set_property_managers(nullptr);
    }
    SkinFixture(const SkinFixture&) = delete;
    SkinFixture& operator=(const SkinFixture&) = delete;

    // Writes the skin and text files (either may be empty: not written) and makes the main skin
    // over the resource manager given (none by default).
    Skin& make_skin(std::string_view skin_xml, std::string_view texts_xml = {}, Tulo::ResourceManager* resources = nullptr)
    {
        Skin::set_skin_path(skin_xml.empty() ? std::string() : m_dir.write("skin_en.xml", skin_xml).string());
        Skin::set_texts_path(texts_xml.empty() ? std::string() : m_dir.write("en.xml", texts_xml).string());
        Skin::set_resources_path(std::string());
        Skin::create_instance(resources);
        return *Skin::instance();
    }
    // Writes the common skin file and makes the second skin from it.
    Skin& make_common_skin(std::string_view skin_xml, Tulo::ResourceManager* resources = nullptr)
    {
        Skin::set_common_skin_path(m_dir.write("common_skin.xml", skin_xml).string());
        Skin::create_second_instance(resources);
        return *Skin::second_instance();
    }

    [[nodiscard]] const platform::testing::TempDir& dir() const { return m_dir; }
    [[nodiscard]] CorvelPropertyManager& lang() { return *m_registry.find(lang_property_manager_id); }
    [[nodiscard]] CorvelPropertyManager& common() { return *m_registry.find(common_property_manager_id); }

private:
    platform::testing::TempDir m_dir;
    PropertyManagerRegistry m_registry;
};

}  // namespace kovra::corvel::testing
