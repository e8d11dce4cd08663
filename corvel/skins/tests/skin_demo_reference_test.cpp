// The demo skin's screens, built from the build's data folder and compared with the reference
// pictures beside this test. Regenerate them on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/corvel/corvel_tests --gtest_filter='SkinDemo*'

#include "corvel/tools/skin_demo_scene.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/testing/png_reading.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kovra::corvel {
namespace {

// Saves the picture under its name for a look, then compares it with the reference picture of
// that name (or, with KOVRA_UPDATE_REFERENCE_IMAGES set, replaces the reference).
void expect_reference_picture(Tulo::MemoryImage& picture, const std::string& name)
{
    const std::string reference_path = std::string(KOVRA_CORVEL_SOURCE_DIR) + "/skins/tests/reference/" + name;
    ASSERT_TRUE(Tulo::SavePng(name, picture));
    if (std::getenv("KOVRA_UPDATE_REFERENCE_IMAGES") != nullptr) {
        ASSERT_TRUE(Tulo::SavePng(reference_path, picture));
        return;
    }
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const std::uint32_t* bits = picture.GetBits();
    const std::vector<std::uint32_t> pixels(bits, bits + width * height);
    const Tulo::testing::PngPicture reference = Tulo::testing::ReadPng(reference_path);
    ASSERT_EQ(reference.width, width) << reference_path;
    ASSERT_EQ(reference.height, height);
    const auto difference = Tulo::testing::ComparePictures(pixels, reference.pixels, 6);
    EXPECT_LE(difference.pixels_over, width * height / 200) << "largest difference " << difference.largest;
}

TEST(SkinDemo, TestScreenMatchesTheReferencePictures)
{
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        SkinDemoOptions options;
        options.data_folder = KOVRA_BUILD_DATA_DIR;
        options.language = language;
        kovra::testing::LogCapture log;
        std::string error;
        const auto picture = draw_skin_demo(options, error);
        ASSERT_TRUE(picture) << error;
        // The skin names a picture that does not exist: reported, drawn as nothing.
        EXPECT_EQ(log.count("The picture of \"menu/test_screen/missing\" is missing"), 1);
        expect_reference_picture(*picture, std::string("skin_demo_") + language + ".png");
    }
}

// Every skinned control once (buttons in three states, a check box, an edit box, a slider and a
// list with its scroll bar), drawn from the demo data's "Controls" resources.
TEST(SkinDemo, ControlsScreenMatchesTheReferencePicture)
{
    SkinDemoOptions options;
    options.data_folder = KOVRA_BUILD_DATA_DIR;
    options.language = "en";
    options.controls = true;
    std::string error;
    const auto picture = draw_skin_demo(options, error);
    ASSERT_TRUE(picture) << error;
    expect_reference_picture(*picture, "controls_demo_en.png");
}

TEST(SkinDemo, AMissingDataFolderIsAnErrorNotACrash)
{
    SkinDemoOptions options;
    options.data_folder = "/nonexistent/kovra-data";
    std::string error;
    EXPECT_FALSE(draw_skin_demo(options, error));
    EXPECT_NE(error.find("no data folder"), std::string::npos);
}

}  // namespace
}  // namespace kovra::corvel
