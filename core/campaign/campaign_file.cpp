#include "core/campaign/campaign_file.h"

#include "base/files/pak_interface.h"
#include "base/log/report.h"
#include "core/campaign/campaign_config.h"
#include "core/skin/skin_values.h"

#include <stdexcept>

namespace kovra::game::core {

const corvel::XmlAttributesReader& CampaignFile::table(const std::string& levels_dir)
{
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
    m_path = path;
    if (!m_table.load(path)) {
        // A file that opened but does not parse is named with its damage: the fatal message is
        // all a player sees of it.
        const std::string message = m_table.parse_error().empty()
                                        ? std::string("Cannot open campaign file")
                                        : "Damaged campaign file '" + path + "': " + m_table.parse_error();
        throw_runtime_error({".\\Core\\CampaignBase", 92, "kovra::game::core::campaign_xml"}, message.c_str());
    }
    m_loaded = true;
    return m_table;
}

CampaignFile unread_campaign_file()
{
    return CampaignFile([](const std::string& path) {
        const SkinValues* skin = common_skin_values();
        return skin ? skin->language_data_path(path) : std::string();
    });
}

CampaignFile& process_campaign_file()
{
    static CampaignFile file = unread_campaign_file();
    return file;
}

const corvel::XmlAttributesReader& campaign_xml()
{
    return process_campaign_file().table(levels_dir.value());
}

void rethrow_naming_campaign_file()
{
    const std::string& path = process_campaign_file().path();
    const std::string where = " ('" + path + "')";
    try {
        throw;
    } catch (const std::exception& e) {
        if (std::string(e.what()).find("'" + path + "'") != std::string::npos)
            throw;  // the message names the file already
    }
    try {
        throw;
    } catch (const std::domain_error& e) {
        throw std::domain_error(e.what() + where);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(e.what() + where);
    }
}

}  // namespace kovra::game::core
