/*
 * Splits the load of a resource group into single steps with counters that a progress display can
 * read, and sends image, font and sound paths through the local path lookup before the base class
 * fills their records.
 */
#include "corvel/skins/shell_resource_manager.h"

#include "corvel/skins/local_resource_path.h"

#include "base/log/report.h"

namespace kovra::corvel {

void ResourceManager::start_loading(const std::string& group)
{
    ClearError();
    BeginGroupLoad(group);
    m_loaded = 0;
    m_total = CountGroupImages(group) + CountGroupSounds(group) + CountGroupFonts(group);
}

bool ResourceManager::load_next()
{
    if (LoadPendingStep()) {
        ++m_loaded;
        return true;
    }
    // LoadPendingStep answers false both at the end of the group and after a failure, so the error
    // state must be checked before the group is marked as loaded.
    if (HasError())
        throw_runtime_error(KOVRA_HERE, "Can't load resources");
    MarkGroupLoaded(GetCurrentGroup());
    return false;
}

bool ResourceManager::FillImageRecord(Tulo::ImageRes* record)
{
    record->path = local_resource_path(record->path);
    return Tulo::ResourceManager::FillImageRecord(record);
}

bool ResourceManager::FillFontRecord(Tulo::FontRes* record)
{
    record->path = local_resource_path(record->path);
    return Tulo::ResourceManager::FillFontRecord(record);
}

bool ResourceManager::FillSoundRecord(Tulo::SoundRes* record)
{
    record->path = local_resource_path(record->path);
    return Tulo::ResourceManager::FillSoundRecord(record);
}

}  // namespace kovra::corvel
