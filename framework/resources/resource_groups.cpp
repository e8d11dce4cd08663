// Loading and releasing whole groups (in one call or a record per step), counting them, and
// finding loaded resources by id.
#include "framework/resources/resource_manager.h"

#include "framework/util/format_text.h"

#include "base/log/log.h"
#include "base/xml/xml_parser.h"

namespace Tulo {

ResourceManager::~ResourceManager()
{
    ReleaseTable(mImages);
    ReleaseTable(mSounds);
    ReleaseTable(mFonts);
}

// Group lists hold plain pointers to records and are not touched here, so no list may be stepped
// through once its records are deleted.
void ResourceManager::ReleaseTable(Table& table)
{
    for (auto& [id, record] : table)
        record->Release();
    table.clear();
}

void ResourceManager::BeginGroupLoad(const std::string& group)
{
    ClearError();
    mCurrentGroup = group;
    const auto it = mGroupLists.find(group);
    if (it == mGroupLists.end())
        kovra::warning_log << "resource group \"" << group << "\" is loaded but no manifest declares it" << std::endl;
    // Indexing creates an empty list for an undeclared group, which then loads successfully in
    // zero steps. The pointer stays valid while other groups are added, because map elements do
    // not move.
    mCurrentGroupList = &mGroupLists[group];
    mStepPosition = 0;
    // Counted before anything loads, so a load that fails or finds the group loaded already also
    // needs its own ReleaseGroup.
    ++mLoadCounts[group];
}

// Resumes at mStepPosition and performs at most one load per call, passing over program-supplied
// and already loaded records. With a supplied, a loaded and an unloaded record in the list, one
// call moves the position from 0 to 3 and returns the result of loading the third.
bool ResourceManager::LoadPendingStep()
{
    if (mFailed || !mCurrentGroupList)
        return false;
    while (mStepPosition < mCurrentGroupList->size()) {
        // The position advances before the load, so a record that fails is not tried again until
        // BeginGroupLoad resets it to 0.
        BaseRes* record = (*mCurrentGroupList)[mStepPosition++];
        if (record->programSupplied)
            continue;
        switch (record->type) {
        case BaseRes::image:
            if (!static_cast<ImageRes*>(record)->IsLoaded())
                return FillImageRecord(static_cast<ImageRes*>(record));
            break;
        case BaseRes::sound:
            if (static_cast<SoundRes*>(record)->soundId == -1)
                return FillSoundRecord(static_cast<SoundRes*>(record));
            break;
        case BaseRes::font:
            if (!static_cast<FontRes*>(record)->font)
                return FillFontRecord(static_cast<FontRes*>(record));
            break;
        }
    }
    return false;
}

void ResourceManager::MarkGroupLoaded(const std::string& group)
{
    mLoadedGroups.insert(group);
}

bool ResourceManager::LoadGroup(const std::string& group)
{
    ClearError();
    // Runs before the loaded check so that repeated loads are counted too: two LoadGroup calls
    // need two ReleaseGroup calls before anything is freed.
    BeginGroupLoad(group);
    if (IsGroupLoaded(group))
        return true;
    while (LoadPendingStep()) {
    }
    // The loop ends with false both when the list is used up and when a load failed; only mFailed
    // tells them apart. After a failure the records loaded so far stay loaded, and another
    // LoadGroup fills only the rest.
    if (mFailed)
        return false;
    MarkGroupLoaded(group);
    return true;
}

void ResourceManager::ReleaseGroup(const std::string& group)
{
    // A group that was never loaded gets a count of 0 here and goes straight to the release, which
    // also frees records loaded singly by FetchImage or FetchFont.
    std::int32_t& count = mLoadCounts[group];
    // More releases than loads are not counted below 0: the next load and release still free.
    if (count > 0)
        --count;
    // After two loads the first release takes the count from 2 to 1 and frees nothing; the second
    // reaches 0 and frees the group. The records stay declared, so the group can be loaded again.
    if (count == 0) {
        ReleaseGroupInTable(mImages, group);
        ReleaseGroupInTable(mSounds, group);
        ReleaseGroupInTable(mFonts, group);
        mLoadedGroups.erase(group);
    }
}

void ResourceManager::ReleaseGroupInTable(Table& table, const std::string& group)
{
    for (auto& [id, record] : table)
        if (group.empty() || record->group == group)
            record->Release();
}

int ResourceManager::CountGroupRecords(const std::string& group, const Table& table) const
{
    if (group.empty())
        return static_cast<int>(table.size());
    int count = 0;
    // Each comparison adds 0 or 1. Of five records, three in the group and one of those
    // program-supplied, the group counts 2, while an empty name counts 5.
    for (const auto& [id, record] : table)
        count += record->group == group && !record->programSupplied;
    return count;
}

int ResourceManager::CountGroupResources(const std::string& group) const
{
    return CountGroupImages(group) + CountGroupSounds(group) + CountGroupFonts(group);
}

const std::vector<BaseRes*>* ResourceManager::GroupList(const std::string& group) const
{
    const auto it = mGroupLists.find(group);
    return it == mGroupLists.end() ? nullptr : &it->second;
}

int ResourceManager::GetLoadCount(const std::string& group) const
{
    // Searches instead of indexing, so asking about an unknown group adds no entry.
    const auto it = mLoadCounts.find(group);
    return it == mLoadCounts.end() ? 0 : it->second;
}

SharedImageHandle ResourceManager::LookupImage(const std::string& id) const
{
    const auto it = mImages.find(id);
    return it == mImages.end() ? SharedImageHandle() : static_cast<ImageRes&>(*it->second).imageHandle;
}

Font* ResourceManager::LookupFont(const std::string& id) const
{
    const auto it = mFonts.find(id);
    // The record keeps ownership; the pointer is good only as long as the record holds this font.
    return it == mFonts.end() ? nullptr : static_cast<FontRes&>(*it->second).font.get();
}

SharedImageHandle ResourceManager::FetchImage(const std::string& id)
{
    const auto it = mImages.find(id);
    if (it == mImages.end())
        return {};
    auto* record = static_cast<ImageRes*>(it->second.get());
    if (record->IsLoaded())
        return record->imageHandle;
    // The error is not cleared first, so an earlier text stays, though it does not prevent this
    // load. A failure here also sets the error state that makes LoadPendingStep stop a group load
    // in progress.
    if (record->programSupplied || !FillImageRecord(record))
        return {};
    return record->imageHandle;
}

Font* ResourceManager::FetchFont(const std::string& id)
{
    const auto it = mFonts.find(id);
    if (it == mFonts.end())
        return nullptr;
    auto* record = static_cast<FontRes*>(it->second.get());
    if (record->font)
        return record->font.get();
    if (record->programSupplied || !FillFontRecord(record))
        return nullptr;
    return record->font.get();
}

// The exception names what was not found; the manager keeps its first error as it is.
SharedImageHandle ResourceManager::RequireImage(const std::string& id)
{
    const auto it = mImages.find(id);
    if (it != mImages.end() && static_cast<ImageRes&>(*it->second).IsLoaded())
        return static_cast<ImageRes&>(*it->second).imageHandle;
    const std::string text = FormatText("Image resource not found: %s", id.c_str());
    RecordError(text);
    throw ResourceManagerException(text);
}

int ResourceManager::RequireSound(const std::string& id)
{
    const auto it = mSounds.find(id);
    // -1 marks a sound that is not loaded, so 0 is a valid id.
    if (it != mSounds.end() && static_cast<SoundRes&>(*it->second).soundId != -1)
        return static_cast<SoundRes&>(*it->second).soundId;
    const std::string text = FormatText("Sound resource not found: %s", id.c_str());
    RecordError(text);
    throw ResourceManagerException(text);
}

}  // namespace Tulo
