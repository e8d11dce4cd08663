// The skin's resources by id, held by the resource manager, and its resource groups.

#include "corvel/skins/skin.h"

#include "framework/image/memory_image.h"
#include "framework/resources/resource_manager.h"

#include "base/log/log.h"
#include "base/log/report.h"

#include <string>

namespace kovra::corvel {

void Skin::read_manifests()
{
    // A failure also stays in the manager's error text, but a group load clears it before
    // anything reports it: so it is logged here, naming the file, and kept for the program. A
    // language without a manifest of its own is no failure.
    if (!m_resources)
        return;
    const bool read = m_resources->ParseManifestFile(resources_path());
    const std::string localized = localized_path(resources_path());
    const bool localized_read = m_resources->ParseManifestFile(localized);
    if (!read || (!localized_read && m_resources->GetLastErrorText() != "Resource file not found: " + localized)) {
        m_manifest_problem = m_resources->GetLastErrorText();  // the first error recorded stays
        error_log << "A resource manifest is damaged: " << m_manifest_problem << std::endl;
    }
}

Tulo::Image* Skin::try_image(const std::string& id)
{
    return m_resources ? m_resources->LookupImage(id).GetImage() : nullptr;
}

Tulo::Image* Skin::image(const std::string& id)
{
    if (Tulo::Image* found = try_image(id))
        return found;
    const std::string message = "Image resource not found: " + id;
    throw_runtime_error(KOVRA_HERE, message.c_str());
}

Tulo::Font* Skin::try_font(const std::string& id) { return m_resources ? m_resources->LookupFont(id) : nullptr; }

Tulo::Font* Skin::font(const std::string& id)
{
    if (Tulo::Font* found = try_font(id))
        return found;
    const std::string message = "Font resource not found: " + id;
    throw_runtime_error(KOVRA_HERE, message.c_str());
}

Tulo::Font* Skin::font_at(const std::string& path)
{
    const std::string id = look_or_file_text(path, "id", "");
    return id.empty() ? nullptr : font(id);
}

void Skin::load_resources(const std::string& group)
{
    if (m_resources && m_resources->LoadGroup(group))
        return;
    const std::string text = m_resources ? m_resources->GetLastErrorText() : "no resource manager for \"" + group + "\"";
    error_log << text << std::endl;
    throw_runtime_error(KOVRA_HERE, text.c_str());
}

void Skin::unload_resources(const std::string& group)
{
    if (m_resources)
        m_resources->ReleaseGroup(group);
}

}  // namespace kovra::corvel
