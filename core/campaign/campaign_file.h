#pragma once
// The campaign file "campaign.xml" (in the folder of "levels/@dir", or its variant in the
// current language's folder when that exists) as one attribute table, read at its first use
// and kept for the run.

#include "base/xml/xml_attributes_reader.h"

#include <functional>
#include <string>

namespace kovra::game::core {

class CampaignFile {
public:
    // Forms the language variant of a data path; without one only the plain path is read.
    using LanguagePath = std::function<std::string(const std::string&)>;

    CampaignFile() = default;
    explicit CampaignFile(LanguagePath language_path) : m_language_path(std::move(language_path)) {}

    // The table, loaded on the first call from `levels_dir + "/campaign.xml"`. A file that
    // cannot be loaded is the fatal error "Cannot open campaign file" (std::runtime_error);
    // the table stays unloaded, so a later call tries again.
    const corvel::XmlAttributesReader& table(const std::string& levels_dir);
    [[nodiscard]] bool loaded() const { return m_loaded; }
    // The path the table was read from, or last tried.
    [[nodiscard]] const std::string& path() const { return m_path; }

private:
    LanguagePath m_language_path;
    corvel::XmlAttributesReader m_table;
    std::string m_path;
    bool m_loaded = false;
};

// The process's campaign file, read from the configured levels folder with the common skin's
// language folders. Main thread only.
CampaignFile& process_campaign_file();
// A campaign file not read yet, with the common skin's language folders: what the process starts with.
CampaignFile unread_campaign_file();
const corvel::XmlAttributesReader& campaign_xml();

// Called in a handler while a campaign is built from the process's campaign file: throws the
// caught std::runtime_error or std::domain_error again, of the same kind, with " ('<path>')"
// added, so the message names the file; any other exception passes unchanged.
[[noreturn]] void rethrow_naming_campaign_file();

}  // namespace kovra::game::core
