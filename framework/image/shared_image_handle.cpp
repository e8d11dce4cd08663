/*
 * Keeps the reference count of a shared image record in step with the handles on it, and lets a
 * handle hold an unshared image instead. Constructors and assignments count a record up, and
 * Release counts it down. Lookups prefer the unshared image.
 */
#include "framework/image/shared_image_handle.h"

#include "framework/image/image_host.h"
#include "framework/image/memory_image.h"

namespace Tulo {

SharedImageHandle::SharedImageHandle(SharedImage* record) : mSharedImage(record)
{
    if (mSharedImage != nullptr)
        ++mSharedImage->mRefCount;
}

SharedImageHandle::SharedImageHandle(const SharedImageHandle& other)
    : mSharedImage(other.mSharedImage), mUnsharedImage(other.mUnsharedImage)
{
    if (mSharedImage != nullptr)
        ++mSharedImage->mRefCount;
}

SharedImageHandle::~SharedImageHandle()
{
    Release();
}

SharedImageHandle& SharedImageHandle::operator=(const SharedImageHandle& other)
{
    if (this == &other)
        return *this;  // releasing first would drop the record we are asked to keep
    Release();
    mSharedImage = other.mSharedImage;
    if (mSharedImage != nullptr)
        ++mSharedImage->mRefCount;
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(SharedImage* record)
{
    if (record != nullptr)
        ++record->mRefCount;  // counted before the release, so re-assigning one's own record keeps it
    Release();
    mSharedImage = record;
    return *this;
}

// Lets go of any record first, so the handle then holds only the given image, which is not
// counted.
SharedImageHandle& SharedImageHandle::operator=(MemoryImage* image)
{
    Release();
    mUnsharedImage = image;
    return *this;
}

// Leaves both pointers null, so a second call does nothing. The last handle does not delete the
// record: it asks the host, if there is one, for a cleanup.
void SharedImageHandle::Release()
{
    if (mOwnsUnshared)
        delete mUnsharedImage;
    mUnsharedImage = nullptr;
    if (mSharedImage != nullptr && --mSharedImage->mRefCount == 0) {
        if (ImageHost* host = GetDefaultImageHost())
            host->RequestSharedImageCleanup();
    }
    mSharedImage = nullptr;
}

MemoryImage* SharedImageHandle::GetImage() const
{
    if (mUnsharedImage != nullptr)
        return mUnsharedImage;
    return mSharedImage != nullptr ? mSharedImage->mImage : nullptr;
}

// Ignores an unshared image, unlike GetImage, and gives null when no record is held.
MemoryImage* SharedImageHandle::GetSharedImageOnly() const
{
    return mSharedImage != nullptr ? mSharedImage->mImage : nullptr;
}

}  // namespace Tulo
