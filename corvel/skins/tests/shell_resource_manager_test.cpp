/*
 * Loads resource groups from a manifest, step by step or whole, with the demo data or with small
 * manifests written to a temporary folder. It follows a resource from its declaration through
 * loading to the lookups of the manager and the skin, and back to null after unloading. Manifest
 * paths are relative, so a test enters the right folder before it parses. The host is declared
 * before the managers that hold a pointer to it, and so outlives them.
 */
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"

#include "framework/image/memory_image.h"
#include "framework/resources/memory_resource_host.h"
#include "framework/sound/tests/sound_test_rig.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace kovra::corvel {
namespace {

namespace fs = std::filesystem;

// Has to be absolute: the tests below read from it after they have moved to a temporary folder.
const fs::path demo_data = KOVRA_BUILD_DATA_DIR;

// The demo data's manifest is read from the folder that holds the data, as the program reads it.
TEST(ShellResourceManager, LoadsTheDemoGroupOneResourceAtATime)
{
    // The rig keeps ownership of the sound manager and the host gets a bare pointer, so the rig is
    // declared first and destroyed last.
    Tulo::testing::SoundRig sounds;
    Tulo::MemoryResourceHost host(sounds.manager.get());
    Tulo::testing::InFolder in(demo_data.parent_path());
    ResourceManager resources(&host);
    ASSERT_TRUE(resources.ParseManifestFile("data/resources.xml")) << resources.GetLastErrorText();
    resources.start_loading("Init");
    EXPECT_EQ(resources.total_count(), resources.CountGroupResources("Init"));
    // Images, sounds, fonts; "!program" is the program's own image, not counted. The close
    // question's button pictures and font are among them: the window's close asks it from the
    // first logo on.
    EXPECT_EQ(resources.total_count(), (3 + 4) + 3 + (4 + 1));
    int steps = 0;
    while (resources.load_next()) {
        ++steps;
        EXPECT_EQ(resources.loaded_count(), steps);
        // The group does not count as loaded even after its last resource. With 15 resources, 15
        // calls return true and the 16th returns false and completes the group, so a caller must
        // go on until false.
        EXPECT_FALSE(resources.IsGroupLoaded("Init"));
    }
    EXPECT_EQ(steps, resources.total_count());
    EXPECT_TRUE(resources.IsGroupLoaded("Init"));
    EXPECT_NE(resources.LookupImage("IMAGE_PANEL").GetImage(), nullptr);
    EXPECT_NE(resources.LookupFont("FONT_MAIN"), nullptr);
}

// The order of the members matters: the folder must exist before it is entered, and it is left
// before it is removed.
struct InTempData : ::testing::Test {
    platform::testing::TempDir dir;
    Tulo::testing::InFolder in{dir.path()};
    Tulo::MemoryResourceHost host;

    // Wraps the body in a single group "G", written to the folder the test runs in.
    void manifest(const std::string& body)
    {
        dir.write("resources.xml", "<ResourceManifest><Resources id=\"G\">" + body + "</Resources></ResourceManifest>");
    }
    static void copy(const fs::path& from, const fs::path& to)
    {
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    }
    // The width of the loaded image of the id, -1 when none.
    static int width(ResourceManager& resources, const std::string& id)
    {
        Tulo::MemoryImage* image = resources.LookupImage(id).GetImage();
        return image ? image->GetWidth() : -1;
    }
};

TEST_F(InTempData, TheLanguageCopyOfAnImageWinsWhileItExists)
{
    Skin::set_language("ru");
    manifest("<Image path=\"data/images/a.png\" id=\"A\"/>");
    copy(demo_data / "images/panel.png", dir / "data/images/a.png");
    copy(demo_data / "images/lantern.png", dir / "data/ru/images/a.png");
    // Measured through hosts of their own, so that the fixture's host has not seen either picture
    // before the managers load them.
    const int panel = [] {
        Tulo::MemoryResourceHost other;
        return other.LoadImageFile((demo_data / "images/panel.png").string())->GetWidth();
    }();
    const int lantern = [] {
        Tulo::MemoryResourceHost other;
        return other.LoadImageFile((demo_data / "images/lantern.png").string())->GetWidth();
    }();
    // The width is what tells the two pictures apart below, so equal widths would make the test
    // meaningless.
    ASSERT_NE(panel, lantern);

    {
        ResourceManager resources(&host);
        ASSERT_TRUE(resources.ParseManifestFile("resources.xml"));
        ASSERT_TRUE(resources.LoadGroup("G")) << resources.GetLastErrorText();
        EXPECT_EQ(width(resources, "A"), lantern);
    }
    // The first manager is gone at the end of its block, so its picture can be dropped from the
    // host's shared ones. Otherwise the second load could be given the old picture instead of
    // reading the files again.
    host.CleanSharedImages();
    fs::remove(dir / "data/ru/images/a.png");
    ResourceManager resources(&host);
    ASSERT_TRUE(resources.ParseManifestFile("resources.xml"));
    ASSERT_TRUE(resources.LoadGroup("G")) << resources.GetLastErrorText();
    EXPECT_EQ(width(resources, "A"), panel);
    Skin::set_language("en");
}

TEST_F(InTempData, AResourceThatFailsStopsTheLoading)
{
    manifest("<Image path=\"data/images/none.png\" id=\"NONE\"/>");
    ResourceManager resources(&host);
    ASSERT_TRUE(resources.ParseManifestFile("resources.xml"));
    // Starting only counts the group's resources. The missing file is noticed when its turn comes
    // in load_next, which throws.
    resources.start_loading("G");
    EXPECT_EQ(resources.total_count(), 1);
    try {
        (void)resources.load_next();
        FAIL() << "a missing image loaded";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("Can't load resources"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(resources.IsGroupLoaded("G"));
}

// The skin reads the manifest when it is made and hands out what a loaded group holds.
TEST(SkinResourceIds, ImagesAndFontsOfALoadedGroup)
{
    Tulo::testing::SoundRig sounds;
    Tulo::MemoryResourceHost host(sounds.manager.get());
    Tulo::testing::InFolder in(demo_data.parent_path());
    ResourceManager resources(&host);
    const std::string saved = Skin::resources_path();
    Skin::set_resources_path("data/resources.xml");
    Skin skin(&resources, "", "en", "", false);
    // The path is static and was needed only while the skin was made, so it goes back at once for
    // the tests that follow.
    Skin::set_resources_path(saved);

    EXPECT_EQ(skin.try_image("IMAGE_PANEL"), nullptr);  // declared, not loaded yet
    skin.load_resources("Init");
    EXPECT_NE(skin.image("IMAGE_PANEL"), nullptr);
    EXPECT_NE(skin.font("FONT_TITLE"), nullptr);
    EXPECT_EQ(skin.try_font("FONT_NONE"), nullptr);
    // Returns a text even when nothing is thrown, so a call that wrongly succeeds fails the search
    // for the message below.
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // The plain lookups throw and name the id, while the try_ ones return null for the same
    // unknown id.
    EXPECT_NE(message([&] { (void)skin.image("IMAGE_NONE"); }).find("Image resource not found: IMAGE_NONE"),
              std::string::npos);
    EXPECT_NE(message([&] { (void)skin.font("FONT_NONE"); }).find("Font resource not found: FONT_NONE"),
              std::string::npos);
    skin.unload_resources("Init");
    // Unloading keeps the ids declared but empty, so the lookups give null again as they did
    // before loading.
    EXPECT_EQ(skin.try_image("IMAGE_PANEL"), nullptr);
    EXPECT_EQ(skin.try_font("FONT_TITLE"), nullptr);
}

}  // namespace
}  // namespace kovra::corvel
