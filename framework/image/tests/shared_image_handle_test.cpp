/*
 * These tests check how handles share an image through a counted record and how a handle may carry
 * a private image as well. Each handle on a record adds one to its count, and the host is asked
 * for a clean-up when the last one goes. A private image hides the shared one in GetImage, and is
 * deleted by the handle if mOwnsUnshared is set.
 */
#include "framework/image/shared_image_handle.h"

#include "framework/image/memory_image.h"
#include "framework/testing/test_image_host.h"

#include <gtest/gtest.h>

using Tulo::MemoryImage;
using Tulo::SharedImage;
using Tulo::SharedImageHandle;
using Tulo::testing::TestImageHost;

namespace {

// Installs a test host as the application for the shared-image clean-up flag.
class SharedImageHandleTest : public ::testing::Test {
protected:
    SharedImageHandleTest() { Tulo::SetDefaultImageHost(&host); }
    // Runs before the host member is destroyed, so the default never points at a dead host.
    ~SharedImageHandleTest() override { Tulo::SetDefaultImageHost(nullptr); }
    TestImageHost host;
};

TEST_F(SharedImageHandleTest, CountsOneReferencePerHandle)
{
    MemoryImage image(nullptr);
    // The count starts at 0 because the record itself holds no reference; the handles add theirs.
    SharedImage record{&image, 0};
    {
        SharedImageHandle a(&record);
        SharedImageHandle b(a);
        EXPECT_EQ(record.mRefCount, 2);
        EXPECT_EQ(b.GetImage(), &image);
        EXPECT_EQ(b.GetSharedImageOnly(), &image);
        // The count falls from 2 to 1, so no clean-up is asked for yet. The end of the scope drops
        // the last one.
        a.Release();
        EXPECT_EQ(host.cleanupRequests, 0);
    }
    EXPECT_EQ(record.mRefCount, 0);
    EXPECT_EQ(host.cleanupRequests, 1);  // only when the count reaches 0
}

TEST_F(SharedImageHandleTest, PrivateImagesAreSeenByCopiesButNotTakenByAssignment)
{
    MemoryImage shared(nullptr);
    MemoryImage priv(nullptr);
    SharedImage record{&shared, 0};

    SharedImageHandle both(&record);
    SharedImageHandle copy(both);
    copy.mUnsharedImage = &priv;
    EXPECT_EQ(copy.GetImage(), &priv);  // the private image comes first
    EXPECT_EQ(copy.GetSharedImageOnly(), &shared);

    SharedImageHandle seen(copy);
    EXPECT_EQ(seen.GetImage(), &priv);
    // The copy constructor takes the private pointer but not its ownership, so two handles do not
    // both delete one image.
    EXPECT_FALSE(seen.mOwnsUnshared);

    SharedImageHandle onlyPrivate;
    onlyPrivate = &priv;
    SharedImageHandle assigned;
    assigned = onlyPrivate;
    EXPECT_EQ(assigned.GetImage(), nullptr);  // an assigned handle does not take the private image

    assigned = copy;
    EXPECT_EQ(assigned.GetImage(), &shared);
    // The four are both, copy, seen and assigned; onlyPrivate has no record.
    EXPECT_EQ(record.mRefCount, 4);
    assigned = assigned;
    EXPECT_EQ(record.mRefCount, 4);
    // Assigning the record already held must give up one reference and take one, leaving the count
    // as it was.
    assigned = &record;
    EXPECT_EQ(record.mRefCount, 4);
}

TEST_F(SharedImageHandleTest, AnOwningHandleDeletesItsPrivateImage)
{
    // A host of its own for this image: its set shows whether the image is still alive. It is
    // declared before the handle and so outlives it.
    TestImageHost images;
    SharedImageHandle handle;
    handle = new MemoryImage(&images);
    // Assigning a plain pointer does not make the handle an owner here; the test sets that itself
    // before relying on deletion.
    handle.mOwnsUnshared = true;
    EXPECT_EQ(images.images.size(), 1u);
    handle.Release();
    EXPECT_TRUE(images.images.empty());
    EXPECT_EQ(handle.GetImage(), nullptr);
    EXPECT_TRUE(handle.mOwnsUnshared);  // the flag keeps its value
    handle.mOwnsUnshared = false;
}

}  // namespace
