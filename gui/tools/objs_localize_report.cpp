// Writes the object localisation report of the demo data headless: a working folder gets the
// demo's object and level files and its built pictures, then "items.html" and the pictures under
// "ObjsLocalizeImages/" are written there. Exits 1 when the page lists nothing or names a
// picture that is not there.
//   objs_localize_report OUT_FOLDER [--source-data DIR] [--built-data DIR]

#include "base/command_line.h"
#include "base/config/config_store.h"
#include "core/campaign/campaign_graph.h"
#include "base/properties/corvel_property_manager.h"
#include "base/properties/property_manager_registry.h"
#include "corvel/skins/skin.h"
#include "gui/extras/objs_localize_report.h"
#include "logic/objects_data/objs_data_reader.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The demo's object and level files beside its built pictures, as the game finds them.
void prepare_folder(const fs::path& out, const fs::path& source_data, const fs::path& built_data)
{
    fs::create_directories(out / "data");
    fs::copy(source_data / "logic", out / "data" / "logic",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (!fs::exists(out / "data" / "Gui"))
        fs::create_directory_symlink(fs::absolute(built_data / "Gui"), out / "data" / "Gui");
}

// The main skin with the language's texts (the titles), the second skin for its layout values.
void make_skins(const fs::path& source_data, kovra::corvel::PropertyManagerRegistry& registry)
{
    using kovra::corvel::Skin;
    kovra::corvel::set_property_managers(&registry);
    registry.add(kovra::corvel::common_property_manager_id, "");
    registry.add(kovra::corvel::lang_property_manager_id, "");
    Skin::set_language("en");
    Skin::set_data_folder("data");
    Skin::set_skin_path((source_data / "skin_en.xml").string());
    Skin::set_texts_path((source_data / "en.xml").string());
    Skin::set_resources_path(std::string());
    Skin::set_common_skin_path((source_data / "common_skin.xml").string());
    Skin::create_instance(nullptr);
    Skin::create_second_instance(nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string out_folder;
    fs::path source_data = KOVRA_SOURCE_DATA_DIR;
    fs::path built_data = KOVRA_BUILT_DATA_DIR;
    kovra::CommandLine line("usage: objs_localize_report OUT_FOLDER [--source-data DIR] [--built-data DIR]\n");
    line.positional("OUT_FOLDER", out_folder).value("--source-data", source_data).value("--built-data", built_data);
    if (!line.parse(argc, argv))
        return 2;
    const fs::path out = fs::absolute(out_folder);

    try {
        source_data = fs::absolute(source_data);
        built_data = fs::absolute(built_data);
        prepare_folder(out, source_data, built_data);
        fs::current_path(out);
        kovra::corvel::ConfigStore& store = kovra::corvel::application_config();
        (void)store.load("");
        store.set("data/@objects_folder", "data/logic/objects");
        (void)store.load_values();
        kovra::corvel::PropertyManagerRegistry registry;
        make_skins(source_data, registry);

        const kovra::game::core::CampaignGraph campaign;
        kovra::game::core::ObjsDataReader reader;
        reader.read_common_objs(false);
        const auto records = kovra::game::gui::objs_localize_report(reader, campaign);
        int missing = 0;
        for (const auto& record : records)
            if (!fs::exists(fs::path("ObjsLocalizeImages") / (record.image_name + ".jpg"))) {
                std::fprintf(stderr, "no picture for \"%s\"\n", record.title_key.c_str());
                ++missing;
            }
        std::printf("%zu presentations reported into %s\n", records.size(), (out / "items.html").c_str());
        kovra::corvel::Skin::destroy_instance();
        kovra::corvel::Skin::destroy_second_instance();
        kovra::corvel::set_property_managers(nullptr);
        return records.empty() || missing > 0 || !fs::exists("items.html") ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "objs_localize_report: %s\n", e.what());
        return 1;
    }
}
