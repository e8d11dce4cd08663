/*
 * Exercises the image cache with real PNG files in a temporary folder, with an image inside a pack
 * file and with one built in memory. A cache is a plain object owned by the caller, while the
 * loader behind get_image is installed globally, so a test that replaces it has to put it back.
 * What was looked for and what failed is read from a log capture that must exist before the call
 * it watches.
 */
#include "gui/lib/image_cache.h"

#include "base/testing/log_capture.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/pak/pak_interface.h"
#include "framework/pak/pak_writer.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::game::lib {
namespace {

using platform::testing::TempDir;

// Counts what get_image asks the installed loader; puts the file loader back afterwards.
class CountingLoader {
public:
    CountingLoader()
    {
        // The installed function holds this object's address until the destructor replaces it, so
        // the object must stay where it is; that is why copying is deleted.
        set_image_loader([this](const std::string& path) {
            ++calls;
            return load_image_file(path);
        });
    }
    ~CountingLoader() { set_image_loader({}); }
    CountingLoader(const CountingLoader&) = delete;
    CountingLoader& operator=(const CountingLoader&) = delete;
    int calls = 0;
};

std::string two_by_one_png()
{
    const std::uint32_t pixels[2] = {0xFF102030u, 0x80FFFFFFu};
    return Tulo::EncodePng(pixels, 2, 1);
}

TEST(GetImage, LoadsOncePerCacheAndRemembersFailures)
{
    const TempDir dir;
    const std::string present = dir.write("lamp.png", two_by_one_png()).string();
    const std::string missing = (dir / "missing.png").string();
    const CountingLoader loader;
    ImageCache cache;

    const auto image = get_image(cache, present);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetFilePath(), present);
    // The second request returns the same object, not an equal copy.
    EXPECT_EQ(get_image(cache, present), image);
    EXPECT_FALSE(get_image(cache, missing));
    EXPECT_FALSE(get_image(cache, missing));
    EXPECT_EQ(loader.calls, 2);  // once per path, the failure included
    // A failed load leaves an entry too, so being in the cache doesn't mean that there is an image
    // to use.
    EXPECT_TRUE(has_image(cache, missing));

    ImageCache other;  // another owner loads again
    EXPECT_TRUE(get_image(other, present));
    EXPECT_EQ(loader.calls, 3);
}

TEST(GetImage, ReportsWhatWasLookedForWhenAsked)
{
    const TempDir dir;
    const std::string present = dir.write("lamp.png", two_by_one_png()).string();
    // Cuts the four characters of ".png".
    const std::string present_base = present.substr(0, present.size() - 4);  // found without extension
    const std::string missing = (dir / "nowhere/lamp").string();
    const struct {
        std::string path;
        bool report;
        std::string looked_for;  // the file whose existence is logged; empty: none
        int exists;
        bool failed;
    } cases[] = {
        {present_base, true, present, 1, false},
        {present, true, present, 1, false},  // a name with its extension is looked for as named
        {missing, true, missing + ".png", 0, true},
        {missing + ".png", true, missing + ".png", 0, true},
        {missing + "2", false, "", 0, false},  // failures without the flag stay quiet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh cache for each case, since a remembered path would be answered without a lookup
        // and leave nothing in the log.
        ImageCache cache;
        const kovra::testing::LogCapture log;
        (void)get_image(cache, c.path, c.report);
        EXPECT_EQ(log.count("current_directory = \""), c.report ? 1 : 0);
        // One lookup at most: a missing extension is added before the file is looked for, not
        // after a first try under the bare name.
        EXPECT_EQ(log.count("p_FileExists("), c.looked_for.empty() ? 0 : 1) << log.text();
        if (!c.looked_for.empty()) {
            EXPECT_EQ(log.count("p_FileExists(" + c.looked_for + ") = " + std::to_string(c.exists)), 1) << log.text();
        }
        EXPECT_EQ(log.count(".png.png"), 0) << log.text();
        // The failure names the path as the caller wrote it, without the added extension.
        EXPECT_EQ(log.expectations("Could not load image: " + c.path), c.failed ? 1 : 0) << log.text();
    }
}

TEST(GetImage, ADamagedFileIsNamedInTheLog)
{
    const TempDir dir;
    std::string damaged = two_by_one_png();
    // Half the bytes keep the start of a PNG but lose its end, so the file exists and fails only
    // when it is decoded.
    damaged.resize(damaged.size() / 2);
    const std::string path = dir.write("broken.png", damaged).string();
    ImageCache cache;
    const kovra::testing::LogCapture log;
    EXPECT_FALSE(get_image(cache, path));
    EXPECT_EQ(log.count("damaged image file \"" + path + "\""), 1) << log.text();
}

TEST(GetImage, ImagesInsidePackFilesAreFoundAndLoaded)
{
    const TempDir dir;
    Tulo::PakWriter writer;
    ASSERT_TRUE(writer.Add("images/packed.png", two_by_one_png(), 1));
    dir.write("main.pak", writer.Build());
    Tulo::PakInterface pak(dir.path().string());
    ASSERT_TRUE(pak.AddPack((dir / "main.pak").string()));

    EXPECT_TRUE(p_FileExists("images/packed.png"));
    // Names inside a pack match whatever their case, and a backslash counts as a slash.
    EXPECT_TRUE(p_FileExists("IMAGES\\Packed.png"));
    EXPECT_FALSE(p_FileExists("images/other.png"));
    ImageCache cache;
    // The extension is completed for packed images as well: the pack holds "images/packed.png".
    const auto image = get_image(cache, "images/packed");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 2);
}

TEST(ImageCacheEntries, StoreRemoveAndTheirReports)
{
    ImageCache cache;
    auto built = std::make_shared<Tulo::MemoryImage>();
    // The file path serves as the key, because store_image takes no separate name; it has to be
    // set before storing.
    built->SetFilePath("data/gui/lightings/dark-invert");
    {
        const kovra::testing::LogCapture log;
        store_image(cache, built);
        // A null image is reported and not stored: the single report counted below is this one,
        // and the cache is empty once the other image is removed.
        store_image(cache, nullptr);
        EXPECT_EQ(log.expectations("image"), 1);
    }
    // Nothing is read from disk here; the stored object itself comes back.
    EXPECT_EQ(get_image(cache, "data/gui/lightings/dark-invert"), built);

    const kovra::testing::LogCapture log;
    remove_image(cache, "data/gui/lightings/dark-invert");
    EXPECT_FALSE(has_image(cache, "data/gui/lightings/dark-invert"));
    // Nothing is left to erase the second time, so the check for exactly one removed entry fails
    // and is logged. The first removal logs nothing, which the count of 1 also proves.
    remove_image(cache, "data/gui/lightings/dark-invert");
    EXPECT_EQ(log.expectations("n == 1"), 1);
    EXPECT_TRUE(cache.empty());
}

}  // namespace
}  // namespace kovra::game::lib
