#pragma once
// Images loaded by name are shared: the application keeps a record per name, and every holder
// keeps a handle that counts as one reference. A handle can hold a private image instead. When
// the last reference goes, the handle only asks the application to clean up; the application
// frees unreferenced shared images later, under the display lock.

namespace Tulo {

class MemoryImage;

// The application's record of one shared image; the image is owned by the application's map.
struct SharedImage {
    MemoryImage* mImage = nullptr;
    int mRefCount = 0;
};

class SharedImageHandle {
public:
    SharedImageHandle() = default;
    // Holds the record (one more reference) when it is not null.
    explicit SharedImageHandle(SharedImage* record);
    // Holds the same record and sees the same private image, without owning it.
    SharedImageHandle(const SharedImageHandle& other);
    ~SharedImageHandle();

    // Releases, then holds the other's record; the other's private image is not taken.
    SharedImageHandle& operator=(const SharedImageHandle& other);
    // Releases, then holds the record with one more reference.
    SharedImageHandle& operator=(SharedImage* record);
    // Releases, then holds the image privately.
    SharedImageHandle& operator=(MemoryImage* image);

    // Deletes the private image when owning it and drops one reference of the record; the
    // owning flag keeps its value.
    void Release();

    // The private image when one is held, else the record's image, else null.
    [[nodiscard]] MemoryImage* GetImage() const;
    [[nodiscard]] MemoryImage* GetSharedImageOnly() const;

    SharedImage* mSharedImage = nullptr;  // not owned
    MemoryImage* mUnsharedImage = nullptr;
    bool mOwnsUnshared = false;
};

}  // namespace Tulo
