// The application as the images' host, through its own window, display and keys, headless: the
// image set and its passes, shared images, copies, screenshots, the image dump, the video
// statistics and the 3D confirmation.

#include "framework/util/application_data_folder.h"
#include "framework/util/critical_section.h"
#include "framework/display/direct3d_tester.h"
#include "framework/display/display_interface.h"
#include "framework/image/graphics.h"
#include "framework/image/png_writer.h"
#include "framework/resources/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/tests/sound_test_rig.h"
#include "framework/surface/dd_image.h"
#include "framework/testing/png_reading.h"
#include "framework/testing/test_app.h"
#include "framework/testing/app_parts_access.h"
#include "platform/headless/headless_display_services.h"
#include "platform/message_box.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

using Tulo::DDImage;

// Replaces the system's message boxes for as long as the object lives: texts and captions are
// recorded and the chosen answer is returned at once. The handler holds a pointer to this object,
// so the object must stay where it was built, and the destructor puts the former handler back.
struct MessageBoxes {
    std::vector<std::string> captions;
    std::vector<std::string> texts;
    // Returned for each box shown; a test that needs Yes or No sets it before the box appears.
    int answer = platform::id_ok;
    platform::MessageBoxHandler previous;
    MessageBoxes()
    {
        previous = platform::set_message_box_handler([this](const char* text, const char* caption, std::uint32_t, void*) {
            texts.push_back(text);
            captions.push_back(caption);
            return answer;
        });
    }
    ~MessageBoxes() { platform::set_message_box_handler(previous); }
};

// A headless application with a main window, a 64 by 48 drawing area and temporary folders for
// data and settings. Members are built from top to bottom and destroyed in reverse: the folders
// and services come first because the later members use them, and the application goes first at
// the end, while its display services still exist.
struct AppImages : ::testing::Test {
    platform::testing::TempDir data;
    platform::testing::TempDir config;
    platform::testing::ScopedEnvironment configHome{"KOVRA_CONFIG_HOME", config.path().string()};
    MessageBoxes boxes;
    platform::HeadlessServices host;
    std::unique_ptr<platform::DisplayServices> displayServices = platform::make_headless_display_services(host.windows, host.clock);
    Tulo::testing::TestApp app{host};

    AppImages()
    {
        // The folder is given with a closing slash; screenshots and dumps are looked for directly
        // below it.
        Tulo::SetApplicationDataFolder(data.path().string() + "/");
        app.Product().mRegistryKey = "Kovra\\Images";
        // The screenshot and image dump tests rely on this size.
        app.Window().SizeDrawingArea(64, 48);
        app.DisplayModes().UseDisplayDevices(displayServices.get());
        app.MakeMainWindow();
    }
    // The application data folder is process-wide, so it is cleared for whatever test runs next.
    ~AppImages() override { Tulo::SetApplicationDataFolder(""); }

    // Makes an image of one colour for the application's display. The caller owns it and must let
    // it go before the fixture's application ends.
    std::unique_ptr<DDImage> Image(int w, int h, std::uint32_t argb)
    {
        auto image = std::make_unique<DDImage>(app.DisplayModes().Display());
        // Widening the width first makes the whole product a size_t rather than an int.
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, argb);
        image->AssignBits(pixels.data(), w, h, true);
        return image;
    }
    // A key pressed and released through the main window, then handled by the main loop.
    void Press(std::uintptr_t key)
    {
        app.MainWindowInput(Tulo::InputEvent::press(Tulo::InputKind::key_down, static_cast<std::uint32_t>(key)).to(app.Window().MainWindow()));
        app.MainWindowInput(Tulo::InputEvent::press(Tulo::InputKind::key_up, static_cast<std::uint32_t>(key)).to(app.Window().MainWindow()));
        app.ProcessDeferredInput(false);
    }
    // Sends one half of a key press, so a modifier stays down across the following calls until it
    // is released with false. A test that forgets the release would change the meaning of its next
    // key.
    void Hold(std::uintptr_t key, bool down)
    {
        app.MainWindowInput(Tulo::InputEvent::press(down ? Tulo::InputKind::key_down : Tulo::InputKind::key_up,
                                                    static_cast<std::uint32_t>(key))
                                .to(app.Window().MainWindow()));
        app.ProcessDeferredInput(false);
    }
    // Enters Ctrl+Alt+K through the normal input path, which the F8 and F11 tests need before
    // their own keys. The modifiers are released again, so later presses arrive without them.
    void SwitchDeveloperKeysOn()
    {
        Hold(platform::vk_control, true);
        Hold(platform::vk_menu, true);
        Press('K');
        Hold(platform::vk_menu, false);
        Hold(platform::vk_control, false);
        // A failed assertion here leaves just this helper, not the test that called it.
        ASSERT_TRUE(app.RunState().DebugKeysOn());
    }
    std::filesystem::path Data() const { return data.path(); }
};

TEST_F(AppImages, ImagesAreHostedByTheApplicationAndFollowTheDisplay)
{
    auto image = Image(4, 4, 0xFF336699);
    EXPECT_EQ(image->mApp, &app.Images());
    EXPECT_TRUE(app.Images().HasImage(image.get()));
    ASSERT_NE(app.Images().GetDisplayPixelFormat(), nullptr);
    EXPECT_EQ(app.Images().GetDisplayPixelFormat()->redMask, app.DisplayModes().Display()->mRedMask);

    // Held only in its surface, the image survives a rebuild of the display: read back before,
    // built again after.
    image->mWantsSurface = true;
    // From here the pixels exist in the surface alone, so the display change below must read them
    // back before the old surface is lost.
    image->DiscardBits();
    ASSERT_EQ(image->mBits, nullptr);
    app.DisplayModes().SetDisplay3D(true, true);
    ASSERT_TRUE(app.IsDisplay3D());
    ASSERT_NE(image->GetBits(), nullptr);
    // Index 5 is the second pixel of the second row in an image 4 wide; any pixel would do, as all
    // have one colour.
    EXPECT_EQ(image->GetBits()[5], 0xFF336699u);
    app.DisplayModes().SetDisplay3D(false, true);
    EXPECT_NE(image->PeekSurface(), nullptr) << "wanted in a surface, it gets one again";
    EXPECT_EQ(image->GetBits()[5], 0xFF336699u);
    // The image has to go before the count, which otherwise would include it besides the display's
    // own.
    image.reset();
    EXPECT_EQ(app.Images().CountImages(), app.DisplayModes().Display()->mSurfaceImages.size()) << "only the display's own images remain";
}

// An image that asks, each time it is told something, whether another thread could take the
// display's lock right now.
class LockProbeImage : public Tulo::MemoryImage {
public:
    LockProbeImage(Tulo::ImageHost* host, Tulo::CriticalSection& lock) : MemoryImage(host), mLock(lock) {}
    void ReapplyMemoryOptions() override
    {
        Probe();
        MemoryImage::ReapplyMemoryOptions();
    }
    void DropDisplayFormatCaches() override
    {
        Probe();
        MemoryImage::DropDisplayFormatCaches();
    }
    void DropCachesAndTexture() override
    {
        Probe();
        MemoryImage::DropCachesAndTexture();
    }
    std::uint32_t* GetBits() override
    {
        Probe();
        return MemoryImage::GetBits();
    }
    // One entry for each call the image received: true when the lock was refused to the other
    // thread, that is, when the walk was holding it.
    std::vector<bool> heldElsewhere;

private:
    // The attempt is made on a new thread because a lock that lets its owner in again would tell
    // the walking thread nothing. The join settles the result before it is recorded and keeps the
    // walk waiting, so the answer belongs to this very moment.
    void Probe()
    {
        bool taken = false;
        std::thread([&] {
            taken = mLock.TryEnter();
            // A lock that was free is given back at once, or the walk could later block on it.
            if (taken)
                mLock.Leave();
        }).join();
        heldElsewhere.push_back(!taken);
    }
    Tulo::CriticalSection& mLock;
};

// The loading thread makes and destroys images while the main thread walks the set: every walk
// holds the display's lock while it tells the images.
TEST_F(AppImages, EveryWalkOverTheImageSetHoldsTheDisplayLock)
{
    // The dump in the last row is reached by a key that works for developers, so these keys are
    // enabled once for all rows.
    SwitchDeveloperKeysOn();
    const struct {
        const char* name;
        std::function<void()> walk;
    } walks[] = {
        {"commit", [&] { app.Images().CommitImagesPass(); }},
        {"purge", [&] { app.Images().PurgeImagesPass(); }},
        {"release", [&] { app.Images().ReleaseImagesPass(); }},
        {"image dump (Shift+F11)",
         [&] {
             Hold(platform::vk_shift, true);
             Press(0x7A);
             Hold(platform::vk_shift, false);
         }},
    };
    for (const auto& w : walks) {
        SCOPED_TRACE(w.name);
        // Each walk gets a new probe, which joins the application's image set when built and
        // starts with an empty record.
        LockProbeImage probe(&app.Images(), app.DisplayModes().Display()->DisplayLock());  // without pixels: the dump asks for them
        w.walk();
        // Without this check a walk that passed the probe by would succeed, since an empty record
        // contains no false entry.
        ASSERT_FALSE(probe.heldElsewhere.empty()) << "the probe was told nothing";
        EXPECT_EQ(std::count(probe.heldElsewhere.begin(), probe.heldElsewhere.end(), false), 0);
    }
}

TEST_F(AppImages, TheResourceManagerTakesTheApplicationsSharedImages)
{
    // Four opaque blue pixels, for a picture of 2 by 2.
    const std::vector<std::uint32_t> blue(4, 0xFF0000FF);
    const std::string path = (Data() / "pic.png").string();
    ASSERT_TRUE(Tulo::SavePng(path, blue.data(), 2, 2));
    const std::string manifest = (Data() / "resources.xml").string();
    // The stream is a temporary that closes at the end of the statement, so the manifest is
    // complete on disk before it is parsed.
    std::ofstream(manifest) << "<ResourceManifest><Resources id=\"G\"><Image path=\"" << path
                            << "\" id=\"PIC\"/></Resources></ResourceManifest>";
    Tulo::ResourceManager& resources = *app.Resources().GetResourceManager();
    EXPECT_EQ(resources.GetHost(), &app.Resources());
    ASSERT_TRUE(resources.ParseManifestFile(manifest)) << resources.GetLastErrorText();
    ASSERT_TRUE(resources.LoadGroup("G")) << resources.GetLastErrorText();
    Tulo::MemoryImage* image = resources.LookupImage("PIC").GetImage();
    // The resource manager must get the application's surface images, not plain memory images, for
    // drawing on its display.
    ASSERT_NE(dynamic_cast<DDImage*>(image), nullptr);
    // Starts as true so that the false expected below must have been written by the call.
    bool isNew = true;
    EXPECT_EQ(app.Images().GetSharedImageRef(path, "", &isNew).GetImage(), image);
    EXPECT_FALSE(isNew);

    // Forgetting waits for the last holder; after it the file is read afresh.
    app.Images().ForgetSharedImage(path, "");
    // The group still holds the image, so the request to forget it has not yet taken effect. The
    // handle asked for here is not kept, which leaves the group as the last holder.
    EXPECT_EQ(app.Images().GetSharedImageRef(path, "", &isNew).GetImage(), image);
    resources.ReleaseGroup("G");
    app.Images().ForgetSharedImage(path, "");
    (void)app.Images().GetSharedImageRef(path, "", &isNew);
    EXPECT_TRUE(isNew);

    // The resource host passes errors on to a message box, which the fixture's handler records.
    app.Resources().ShowErrorMessage("font trouble");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "font trouble");
}

TEST_F(AppImages, DdsurfaceKeepsAnOpaquePictureInItsSurfaceOnly)
{
    const std::vector<std::uint32_t> opaque(4, 0xFF336699);
    // One pixel with an alpha of 0x80 is enough to make the picture not opaque.
    const std::vector<std::uint32_t> partly{0xFF336699, 0x80336699, 0xFF336699, 0xFF336699};
    ASSERT_TRUE(Tulo::SavePng((Data() / "opaque.png").string(), opaque.data(), 2, 2));
    ASSERT_TRUE(Tulo::SavePng((Data() / "partly.png").string(), partly.data(), 2, 2));
    const struct {
        const char* id;
        const char* file;
        const char* attributes;
        bool surface;  // the picture lives in a surface, its bits gone
    } cases[] = {
        {"OPAQUE", "opaque.png", " ddsurface=\"1\"", true},
        {"PARTLY", "partly.png", " ddsurface=\"1\" nopal=\"1\"", false},  // its alpha needs the bits
        {"PLAIN", "opaque.png", " nopal=\"1\"", false},       // no surface asked for
    };
    std::string records;
    // Each record gets its own id as variant as well. Two records name opaque.png, and with the
    // same path and variant they could be given one shared image, mixing the results of "OPAQUE"
    // and "PLAIN".
    for (const auto& c : cases)
        records += std::string("<Image path=\"") + (Data() / c.file).string() + "\" variant=\"" + c.id + "\" id=\"" +
                   c.id + "\"" + c.attributes + "/>";
    const std::string manifest = (Data() / "resources.xml").string();
    std::ofstream(manifest) << "<ResourceManifest><Resources id=\"G\">" << records << "</Resources></ResourceManifest>";
    Tulo::ResourceManager& resources = *app.Resources().GetResourceManager();
    ASSERT_TRUE(resources.ParseManifestFile(manifest)) << resources.GetLastErrorText();
    ASSERT_TRUE(resources.LoadGroup("G")) << resources.GetLastErrorText();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* image = dynamic_cast<DDImage*>(resources.LookupImage(c.id).GetImage());
        ASSERT_NE(image, nullptr);
        // The three checks go together: a picture kept in a surface has no bits in memory, and one
        // that keeps its bits has no surface.
        EXPECT_EQ(image->mWantsSurface, c.surface);
        EXPECT_EQ(image->PeekSurface() != nullptr, c.surface);
        EXPECT_EQ(image->mBits == nullptr, c.surface);
    }
    // The half-transparent pixel must come through loading with its alpha unchanged.
    EXPECT_EQ(resources.LookupImage("PARTLY").GetImage()->GetBits()[1], 0x80336699u);
    resources.ReleaseGroup("G");
}

TEST_F(AppImages, SharedImagesAreFoundByNameAndFreedAfterTheirLastHandle)
{
    // Six pixels, for a picture 3 wide and 2 high.
    const std::vector<std::uint32_t> red(6, 0xFFFF0000);
    const std::string path = (Data() / "pic.png").string();
    ASSERT_TRUE(Tulo::SavePng(path, red.data(), 3, 2));
    bool isNew = false;
    Tulo::SharedImageHandle first = app.Images().GetSharedImageRef(path, "", &isNew);
    EXPECT_TRUE(isNew);
    ASSERT_NE(first.GetImage(), nullptr);
    EXPECT_EQ(first.GetImage()->GetWidth(), 3);
    std::filesystem::remove(path);  // only the first call reads the file
    std::string upper = path;
    // The character is made unsigned first, because toupper is undefined for negative values,
    // which bytes above 127 can be. The upper-case path then shows that the search ignores case.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Tulo::SharedImageHandle second = app.Images().GetSharedImageRef(upper, "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(second.GetImage(), first.GetImage());

    // "!" names an image to fill; a file that does not load gives none, and its record stays.
    Tulo::SharedImageHandle named = app.Images().GetSharedImageRef("!canvas", "", nullptr);
    ASSERT_NE(named.GetImage(), nullptr);
    EXPECT_NE(dynamic_cast<DDImage*>(named.GetImage()), nullptr);
    Tulo::SharedImageHandle missing = app.Images().GetSharedImageRef((Data() / "none.png").string(), "", nullptr);
    EXPECT_EQ(missing.GetImage(), nullptr);

    // The bare pointer is kept for asking the image set about membership after the handles are
    // gone; once the image is freed it must not be followed.
    Tulo::MemoryImage* image = first.GetImage();
    first.Release();
    second.Release();
    EXPECT_TRUE(app.Images().HasImage(image)) << "kept until the next update";
    // The release of the last handle does not free the image; the next update does, so code
    // running between the two can still find it in the set.
    app.StepOnce();
    EXPECT_FALSE(app.Images().HasImage(image));
    // The two left are "!canvas" and the file that did not load, whose record counts although it
    // has no image.
    EXPECT_EQ(app.Images().CountSharedImages(), 2u);
}

TEST_F(AppImages, CopiesAreSurfaceImagesWithTheCelLayout)
{
    auto image = Image(4, 2, 0xFF00FF00);
    // Makes the second pixel a half-transparent red, so that the copy shows whether alpha
    // survives.
    image->GetBits()[1] = 0x80FF0000;
    // The bits were written directly, so the image has to be told before anything made from the
    // old pixels is used.
    image->MarkBitsChanged();
    image->SetCelColumns(2);
    std::unique_ptr<DDImage> whole(app.Images().CopyImage(image.get()));
    EXPECT_EQ(whole->GetCelColumns(), 2);
    // Drawn over transparent pixels, so blended: an opaque channel of 255 may come out 254.
    EXPECT_EQ(whole->GetBits()[0] & 0xFFFF00FF, 0xFF000000u);
    EXPECT_GE((whole->GetBits()[0] >> 8) & 0xFF, 0xFEu);
    EXPECT_EQ(whole->GetBits()[1] >> 24, 0x80u);
    // The rectangle starts at column 1 and is 2 wide, so the copy's second pixel is the source's
    // third, which is green. Copying from column 0 by mistake would put the red pixel there.
    std::unique_ptr<DDImage> part(app.Images().CopyImageRect(image.get(), {1, 0, 2, 2}));
    EXPECT_EQ(part->GetWidth(), 2);
    EXPECT_EQ(part->GetBits()[1] & 0xFFFF00FF, 0xFF000000u);
}

TEST_F(AppImages, TheScreenshotKeySavesWhatTheScreenShows)
{
    SwitchDeveloperKeysOn();
    DDImage* screen = app.DisplayModes().Display()->GetFrameImage();
    Tulo::Graphics g(screen);
    g.SetColor(Tulo::Color(255, 0, 0));
    g.FillRect(0, 0, 64, 48);
    // A small blue block on the red ground shows that positions are kept, not just colours.
    g.SetColor(Tulo::Color(0, 0, 255));
    g.FillRect(10, 5, 4, 3);
    Press(0x7A);  // F11
    const auto shot = Tulo::testing::ReadPng((Data() / "_screenshots/image1.png").string());
    ASSERT_EQ(shot.width, 64);
    ASSERT_EQ(shot.height, 48);
    EXPECT_EQ(shot.pixels[0], 0xFFFF0000u);
    // Row 5, column 10 is index 330 in a picture 64 wide, the top left corner of the blue block.
    EXPECT_EQ(shot.pixels[5 * 64 + 10], 0xFF0000FFu);
    // A second shot takes the next number instead of replacing the first file.
    Press(0x7A);
    EXPECT_TRUE(std::filesystem::exists(Data() / "_screenshots/image2.png"));
    EXPECT_EQ(app.DisplayModes().Display()->GetFrameImage(), screen) << "the screen is given back to the display";
}

TEST_F(AppImages, ShiftF11DumpsEveryImage)
{
    SwitchDeveloperKeysOn();
    auto image = Image(8, 4, 0xFF204080);
    image->SetFilePath("images/tile.png");
    std::filesystem::create_directories(Data() / "_dump");
    // A leftover file, to show that the dump clears its folder and does not merely write over it.
    std::ofstream(Data() / "_dump/stale.txt") << "from an earlier dump";
    // With Shift down the key makes the dump, without it a screenshot, so Shift is released right
    // after.
    Hold(platform::vk_shift, true);
    Press(0x7A);
    Hold(platform::vk_shift, false);
    EXPECT_FALSE(std::filesystem::exists(Data() / "_dump/stale.txt")) << "the folder is made anew";
    std::ifstream page(Data() / "_dump/imagelist.html");
    std::stringstream text;
    text << page.rdbuf();
    const std::string html = text.str();
    // Searching backwards from position 0 can match at the very start alone, so this tests how the
    // page begins.
    EXPECT_EQ(html.rfind("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>", 0), 0u);
    EXPECT_NE(html.find("Total Image Allocation: "), std::string::npos);
    EXPECT_NE(html.find("<TD>images/tile.png</TD>"), std::string::npos);
    EXPECT_NE(html.find("8 x 4<BR>"), std::string::npos);
    EXPECT_NE(html.find("<TD>Totals</TD>"), std::string::npos);
    // Largest first: the cursor areas and the screen, each held in its surface.
    EXPECT_NE(html.find("64 x 64<BR>16,384 bytes"), std::string::npos);
    // Surfaces are counted at 4 bytes a pixel: 64 x 48 x 4 is 12,288, and the 64 x 64 cursor area
    // comes to 16,384.
    EXPECT_NE(html.find("64 x 48<BR>12,288 bytes"), std::string::npos);
    EXPECT_LT(html.find("64 x 64"), html.find("64 x 48"));
    // The test's own image of 8 x 4 pixels is far smaller than the screen, so it must be listed
    // after it.
    EXPECT_LT(html.find("64 x 48"), html.find("8 x 4"));
    // Files are numbered from zero with four digits, and every picture has a full copy and a
    // thumbnail.
    EXPECT_TRUE(std::filesystem::exists(Data() / "_dump/img0000.png"));
    EXPECT_TRUE(std::filesystem::exists(Data() / "_dump/thumb0000.jpg"));
}

TEST_F(AppImages, F8ShowsTheStatisticsAndShiftF8SwitchesThe3DMode)
{
    // Two sounds loaded in the sound manager are counted.
    app.SoundLevels().StartSound();
    const std::string wave = Tulo::testing::Riff(Tulo::testing::FmtChunk(1, 22050, 16) +
                                                 Tulo::testing::DataChunk(Tulo::testing::Samples16(100, 1000)));
    // Binary mode keeps the sound data byte for byte; text mode could change line-end bytes on
    // Windows.
    std::ofstream(Data() / "beep.wav", std::ios::binary) << wave;
    // The path is given without its extension, which the sound manager finds itself. The ids have
    // gaps on purpose: the statistics must show 2 loaded sounds, not the highest id.
    for (const int id : {3, 7})
        ASSERT_TRUE(app.SoundLevels().GetSoundManager()->LoadSoundInto(id, (Data() / "beep").string()));
    SwitchDeveloperKeysOn();
    Press(0x77);
    ASSERT_EQ(boxes.captions, std::vector<std::string>{"Video Stats"});
    // Just the beginning is compared, because the number of images after it depends on what the
    // display holds.
    EXPECT_EQ(boxes.texts[0].rfind("3D-Mode is Off (3D is Unsupported on this system)\r\n\r\nNum Images: ", 0), 0u);
    EXPECT_NE(boxes.texts[0].find("\r\nNum Sounds: 2\r\n"), std::string::npos) << boxes.texts[0];
    Hold(platform::vk_shift, true);
    Press(0x77);
    Hold(platform::vk_shift, false);
    // The switch works by key even though the box above calls 3D unsupported on the headless
    // system.
    EXPECT_TRUE(app.IsDisplay3D());
    EXPECT_TRUE(app.DisplayModes().Mode3DChanged());
    ASSERT_EQ(boxes.captions.size(), 2u);
    EXPECT_EQ(boxes.captions[1], "Mode Switch");
    EXPECT_EQ(boxes.texts[1], "3D-Mode: ON");
    // The mode and its changed mark are both put back, so the application ends without a changed
    // mode waiting to be confirmed.
    app.DisplayModes().SetDisplay3D(false, true);
    Tulo::testing::AppPartsAccess::SetMode3DChanged(app.DisplayModes(), false);
}

TEST_F(AppImages, TheEndOfARunConfirmsAChanged3DMode)
{
    // Each row gives the stored choice, the state at the end of the run and the user's answer,
    // then what must follow. In the first row false is stored while 3D is on, so true is written
    // over it and no box appears. An empty stored or written field means that the setting "Is3D"
    // does not exist, which is different from false.
    const struct {
        const char* name;
        std::optional<bool> stored;
        bool errorFree;
        bool on;
        int answer;
        bool asked;
        std::optional<bool> written;
    } cases[] = {
        {"a stored choice is rewritten", false, false, true, platform::id_yes, false, true},
        {"no stored choice, 3D on: asked, yes", std::nullopt, false, true, platform::id_yes, true, true},
        {"no stored choice, 3D on: asked, no", std::nullopt, false, true, platform::id_no, true, false},
        {"no stored choice, 3D off: nothing kept", std::nullopt, false, false, platform::id_yes, false, std::nullopt},
        {"error-free: written without asking", std::nullopt, true, true, platform::id_no, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one application and one settings file, so what the row before wrote must
        // be removed first.
        app.Settings().DeleteRegValue("Is3D");
        if (c.stored)
            app.Settings().WriteRegFlag("Is3D", *c.stored);
        // Removes the tester of an earlier row; a row that is to count as error-free gets a newly
        // made one.
        app.DisplayModes().Display()->mTester.reset();
        if (c.errorFree)
            app.DisplayModes().Display()->mTester = std::make_unique<Tulo::D3DTester>();
        app.DisplayModes().Display()->SetUse3D(c.on);
        // Set for each row, because the confirmation is about a mode that changed during the run.
        Tulo::testing::AppPartsAccess::SetMode3DChanged(app.DisplayModes(), true);
        // Boxes from the row before would otherwise count as a question asked in this one.
        boxes.captions.clear();
        boxes.answer = c.answer;
        app.DisplayModes().ConfirmHardwareAcceleration();
        EXPECT_EQ(!boxes.captions.empty(), c.asked);
        bool written = false;
        const bool exists = app.Settings().ReadRegFlag("Is3D", &written);
        // Joins existence and value in one comparison, so a missing setting cannot pass for a
        // stored false.
        EXPECT_EQ(exists ? std::optional<bool>(written) : std::nullopt, c.written);
        // Answering No does more than store false: it also switches the running display out of 3D.
        if (c.asked && c.answer == platform::id_no) {
            EXPECT_FALSE(app.IsDisplay3D());
        }
    }
    // Several rows leave 3D on, so the display and the changed mark are reset before the fixture
    // is taken down.
    app.DisplayModes().Display()->SetUse3D(false);
    Tulo::testing::AppPartsAccess::SetMode3DChanged(app.DisplayModes(), false);
}

}  // namespace
