#pragma once
// The resource manager: every image, sound and font of the program known by a string id and
// sorted into named groups, declared by XML manifests and loaded (and released) a group at a
// time, in one call or one record per step so that a loading screen can show progress.
//
// A manifest:
//   <ResourceManifest>
//     <Resources id="Init">
//       <SetDefaults path="images" idprefix="IMAGE_"/>
//       <Image path="hero.png" rows="1" cols="4" anim="loop" framedelay="10"/>
//       <Sound path="sounds/click" volume="0.8"/>
//       <Font path="fonts/main.txt" tags="shadow"/>
//       <Font path="!sys:Tahoma" size="8" bold/>
//     </Resources>
//   </ResourceManifest>
//
// Failures are recorded, not thrown: the first error text since the last reset stays (with the
// line and file of the manifest while one is read), and the operation answers false. Only the
// strict lookups (Require*) throw. A derived manager may wrap the three loaders and the
// destructor; every internal call of a virtual operation is a virtual call.

#include "framework/resources/resource_records.h"

#include <exception>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tulo {

class Font;
class ResourceHost;
class XMLParser;
struct XMLElement;

class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(std::string text) : message(std::move(text)) {}
    [[nodiscard]] const char* what() const noexcept override { return message.c_str(); }
    std::string message;
};

class ResourceManager {
public:
    using Table = std::map<std::string, std::unique_ptr<BaseRes>>;

    explicit ResourceManager(ResourceHost* host);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // --- reading manifests ---
    // Adds the file's declarations; false when an error is recorded afterwards (also one
    // recorded before the call).
    bool ParseManifestFile(const std::string& fileName);
    [[nodiscard]] bool HasError() const { return mFailed; }
    [[nodiscard]] std::string GetLastErrorText() const { return mErrorText; }
    // Records the text unless an error is recorded already; always false.
    bool RecordError(const std::string& text);
    void ClearError();

    // The element readers. ParseResourceCommon takes the record into the table
    // (record is then empty) when it returns true.
    virtual bool ParseResourceCommon(const XMLElement& element, std::unique_ptr<BaseRes>& record, Table& table);
    virtual bool ParseSoundElement(const XMLElement& element);
    virtual bool ParseImageElement(const XMLElement& element);
    virtual bool ParseFontElement(const XMLElement& element);
    virtual bool ParseDefaultsElement(const XMLElement& element);
    virtual bool ParseGroupBody();

    // --- groups ---
    virtual void ReleaseGroup(const std::string& group);
    // Releases the table's records of the group (every record for an empty group).
    virtual void ReleaseGroupInTable(Table& table, const std::string& group);

    // --- loading one record; false after recording an error ---
    virtual bool FillImageRecord(ImageRes* record);
    virtual bool FillFontRecord(FontRes* record);
    virtual bool FillSoundRecord(SoundRes* record);

    // Releases and deletes every record.
    virtual ~ResourceManager();

    // One more record of the current group; false when none is left or a load failed.
    virtual bool LoadPendingStep();
    // Called by each loader with its record after a successful load.
    virtual void OnRecordLoaded(BaseRes* record) {}
    // Clears the error, makes the group current, counts one more load of it.
    virtual void BeginGroupLoad(const std::string& group);
    virtual void MarkGroupLoaded(const std::string& group);
    // Loads every record of the group not loaded yet; false (group not marked) on an error.
    virtual bool LoadGroup(const std::string& group);

    // --- strict lookups: record an error and throw when not loaded ---
    virtual SharedImageHandle RequireImage(const std::string& id);
    virtual int RequireSound(const std::string& id);

    [[nodiscard]] bool IsGroupLoaded(const std::string& group) const { return mLoadedGroups.count(group) != 0; }
    void ReleaseTable(Table& table);

    // Records of a group not supplied by the program (every record for an empty group).
    [[nodiscard]] int CountGroupRecords(const std::string& group, const Table& table) const;
    [[nodiscard]] int CountGroupImages(const std::string& group) const { return CountGroupRecords(group, mImages); }
    [[nodiscard]] int CountGroupSounds(const std::string& group) const { return CountGroupRecords(group, mSounds); }
    [[nodiscard]] int CountGroupFonts(const std::string& group) const { return CountGroupRecords(group, mFonts); }
    [[nodiscard]] int CountGroupResources(const std::string& group) const;

    // Plain lookups: the loaded object, or an empty handle or null; nothing is loaded.
    [[nodiscard]] SharedImageHandle LookupImage(const std::string& id) const;
    [[nodiscard]] Font* LookupFont(const std::string& id) const;
    // Fetching lookups: a declared record is loaded first (its group neither counted nor marked).
    SharedImageHandle FetchImage(const std::string& id);
    Font* FetchFont(const std::string& id);

    // The records, for tools that walk them (resdemo) and for tests.
    [[nodiscard]] const Table& Images() const { return mImages; }
    [[nodiscard]] const Table& Sounds() const { return mSounds; }
    [[nodiscard]] const Table& Fonts() const { return mFonts; }
    [[nodiscard]] const std::vector<BaseRes*>* GroupList(const std::string& group) const;
    [[nodiscard]] int GetLoadCount(const std::string& group) const;
    [[nodiscard]] const std::string& GetCurrentGroup() const { return mCurrentGroup; }
    [[nodiscard]] ResourceHost* GetHost() const { return mHost; }

    // "5,,7" gives 5, 0, 7: a number at the start and after every comma, 0 where none reads.
    static void ParseIntList(const std::u16string& text, std::vector<int>& out);

    // Merges the blue channel of another image into the record's image as its alpha.
    bool ApplyAlphaImage(ImageRes* record, MemoryImage* image);
    bool ApplyAlphaGrid(ImageRes* record, MemoryImage* image);

protected:
    Table mImages;
    Table mSounds;
    Table mFonts;
    std::unique_ptr<XMLParser> mReader;  // only while a manifest is read
    std::string mErrorText;
    bool mFailed = false;
    ResourceHost* mHost;
    std::string mCurrentGroup;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    std::map<std::string, std::vector<BaseRes*>> mGroupLists;
    std::vector<BaseRes*>* mCurrentGroupList = nullptr;
    std::size_t mStepPosition = 0;
    std::set<std::string> mLoadedGroups;
    std::map<std::string, std::int32_t> mLoadCounts;

private:
    bool ParseManifestBody();
    // A record of the kind made from the element's common part; null after an error.
    template <class Record>
    Record* DeclareRecord(const XMLElement& element, Table& table);
};

}  // namespace Tulo
