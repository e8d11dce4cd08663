/*
 * Loads the campaign XML on the first request and hands out the same table from then on. A
 * language variant of the path is preferred when the pack layer finds that file.
 */
#include "core/campaign_file.h"

#include "base/pak_interface.h"
#include "base/report.h"
#include "core/campaign_config.h"
#include "core/skin_values.h"

namespace kovra::game::core {

const corvel::XmlAttributesReader& CampaignFile::table(const std::string& levels_dir)
{
    // Once loaded, a different levels_dir has no effect.
    if (m_loaded)
        return m_table;
    const std::string plain_path = levels_dir + "/campaign.xml";
    std::string path = plain_path;
    if (m_language_path) {
        // Asked of the pack layer, which falls back to loose files when the process has none.
        std::string variant = m_language_path(plain_path);
        if (!variant.empty() && pak_interface().file_exists(variant.c_str()))
            path = std::move(variant);
    }
    if (!m_table.load(path))
        throw_runtime_error({".\\Core\\CampaignBase", 92, "kovra::game::core::campaign_xml"}, "Cannot open campaign file");
    // Reached only after a successful load, so a call that threw leaves m_loaded false and the
    // next one tries again.
    m_path = path;
    m_loaded = true;
    return m_table;
}

const corvel::XmlAttributesReader& campaign_xml()
{
    // The skin is looked up when the path is needed, not when the object is built; without one the
    // empty variant selects the plain path.
    static CampaignFile file([](const std::string& path) {
        const SkinValues* skin = common_skin_values();
        return skin ? skin->language_data_path(path) : std::string();
    });
    return file.table(levels_dir.value());
}

}  // namespace kovra::game::core
