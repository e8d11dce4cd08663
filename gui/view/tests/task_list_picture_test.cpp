/*
 * Checks how a picture for the task list is made, either from a presentation in the object data or
 * from a representation supplied by the skin. The fixture writes a small two-coloured picture to a
 * temporary folder, points the application configuration at that folder and registers
 * presentations that use the file. Each test passes a box, an outline and a result to the
 * function, then looks at the sizes, sampled colours and outline offset left in the result. The
 * configuration and the skin images are shared state, so the helpers that set them also reset them
 * on destruction.
 */
#include "gui/view/task_list_picture.h"

#include "base/config/config_store.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "core/skin/skin_images.h"
#include "logic/level/play_params.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

namespace kovra::game::lib {
namespace {

constexpr std::uint32_t kPictureRed = 0xFFFF0000u;
constexpr std::uint32_t kPictureBlue = 0xFF0000FFu;

// A 20 x 10 picture, red on the left half and blue on the right, in an objects folder of its
// own; a presentation of it, and one that plays it as two frames of 20 x 5.
class TaskListPictureTest : public ::testing::Test {
protected:
    TaskListPictureTest()
    {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                pixels.push_back(x < 10 ? kPictureRed : kPictureBlue);
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return from the
        // function and so cannot be used in a constructor.
        EXPECT_TRUE(Tulo::SavePng((dir / "thing.png").string(), pixels.data(), 20, 10));
        corvel::ConfigStore& store = corvel::application_config();
        store.set("data/@objects_images_folder", dir.path().string());
        (void)store.load_values();
        add("thing", 1);
        add("strip", 2);
        outline.width = 2;
        outline.color = lib::Rgb{255, 255, 0};
    }
    ~TaskListPictureTest() override
    {
        // The store outlives the fixture, so the setting must stop naming the temporary folder,
        // which goes away with dir after this body.
        corvel::application_config().set("data/@objects_images_folder", std::string("data\\Gui\\Objects"));
        (void)corvel::application_config().load_values();
    }
    // Both ids share one picture file and differ only in the row count. The map is keyed by id, so
    // adding an id again replaces its entry.
    void add(const char* id, int rows)
    {
        auto data = std::make_shared<logic::PresentationData>();
        data->id = BasicStrDup<char>(std::string(id));
        data->file_name = "thing.png";
        data->num_rows = rows;
        reader.data()->presentations[data->id] = data;
    }

    const platform::testing::TempDir dir;
    core::ObjsDataReader reader;
    core::ContourParams outline;
};

// Red or blue as drawn (scaling may round a channel); 0 for anything else.
std::uint32_t task_picture_colour_at(Tulo::MemoryImage& image, int x, int y)
{
    // Pixels lie row by row without padding, so the index is y times the width plus x.
    const std::uint32_t p = image.GetBits()[y * image.GetWidth() + x];
    const std::uint32_t alpha = p >> 24, red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
    // The tolerances absorb rounding: 0xFFFC0300 still counts as red, since 252 is over 245, green
    // 3 is within 8 and blue is 0.
    if (alpha < 250 || green > 8)
        return 0;
    return red > 245 && blue < 8 ? kPictureRed : blue > 245 && red < 8 ? kPictureBlue : 0;
}

TEST_F(TaskListPictureTest, PicturesAreTurnedFittedAndOutlined)
{
    // The 44-pixel box less 2 outline pixels on each side leaves 40. A 20 x 10 picture therefore
    // doubles to 40 x 20, a 20 x 5 frame becomes 40 x 10, and a quarter turn makes 10 x 20, fitted
    // as 20 x 40.
    const struct {
        const char* name;
        TaskListPictureParams params;
        int width, height;           // of the fitted picture
        // Zero skips the colour check. After a quarter turn the two colours lie one above the
        // other, so mid-height falls on their border and shows neither reliably.
        std::uint32_t left, right;   // its colours at mid-height near both ends
    } cases[] = {
        {"as it is", {"thing"}, 40, 20, kPictureRed, kPictureBlue},
        {"mirrored", {"thing", 0.0f, true, false}, 40, 20, kPictureBlue, kPictureRed},
        {"upside down", {"thing", 0.0f, false, true}, 40, 20, kPictureRed, kPictureBlue},
        {"turned a quarter", {"thing", std::numbers::pi_v<float> / 2, false, false}, 20, 40, 0, 0},
        {"first frame of two", {"strip"}, 40, 10, kPictureRed, kPictureBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskListPicture result;
        task_list_picture(result, reader, c.params, nullptr, {44, 44}, outline);
        ASSERT_TRUE(result.picture_before_outline);
        Tulo::MemoryImage& fitted = *result.picture_before_outline;
        EXPECT_EQ(fitted.GetWidth(), c.width);
        EXPECT_EQ(fitted.GetHeight(), c.height);
        if (c.left) {
            // One pixel in from each end keeps clear of the border pixels and far from the colour
            // change in the middle.
            EXPECT_EQ(task_picture_colour_at(fitted, 1, c.height / 2), c.left);
            EXPECT_EQ(task_picture_colour_at(fitted, c.width - 2, c.height / 2), c.right);
        }
        ASSERT_TRUE(result.picture);
        EXPECT_EQ(result.picture->GetWidth(), c.width + 4);  // the outline around it
        EXPECT_EQ(result.picture->GetHeight(), c.height + 4);
        EXPECT_EQ(result.outline_offset, math::Point2<int>(2, 2));
    }
}

// The skin's images: a 20 x 10 icon "thing" in the objects folder.
struct IconImages final : core::SkinImages {
    // Registers itself as the global skin images, so it must live as long as the calls that look
    // images up.
    explicit IconImages(std::string folder) : icon(std::move(folder) + "/Representations/Icons/thing")
    {
        core::set_skin_images(this);
    }
    ~IconImages() override { core::set_skin_images(nullptr); }
    std::shared_ptr<core::PixelImage> get_image(const std::string& path, bool) override
    {
        // Paths are compared as plain text, so only the exact icon path yields an image.
        if (path != icon)
            return nullptr;
        auto image = std::make_shared<core::ArgbImage>(20, 10);
        std::fill(image->bits().begin(), image->bits().end(), kPictureRed);
        return image;
    }
    std::string icon;
};

TEST_F(TaskListPictureTest, ARepresentationFillsTheWholeBoxWithoutOutline)
{
    const IconImages images(dir.path().string());
    TaskListPicture result;
    const logic::ImageType icon = logic::ImageType::icon;
    // The scale is the smaller of 30 / 20 = 1.5 and 50 / 10 = 5, which gives 30 x 15. No outline
    // is expected, so the full box width is used.
    task_list_picture(result, reader, {"thing"}, &icon, {30, 50}, outline);
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(result.picture->GetWidth(), 30);
    EXPECT_EQ(result.picture->GetHeight(), 15);
    EXPECT_EQ(task_picture_colour_at(*result.picture, 15, 7), kPictureRed);
    EXPECT_FALSE(result.picture_before_outline);
    EXPECT_EQ(result.outline_offset, math::Point2<int>(0, 0));
}

TEST_F(TaskListPictureTest, WithoutAPictureTheResultStaysAsItWas)
{
    const IconImages images(dir.path().string());
    // Shared pointers compare by address, so the check below shows that the result still holds
    // this very object and not merely an equal image.
    const auto kept = std::make_shared<Tulo::MemoryImage>();
    const logic::ImageType icon = logic::ImageType::icon;
    const struct {
        const char* id;
        const logic::ImageType* representation;
    } cases[] = {{"unknown", nullptr}, {"unknown", &icon}, {"../../thing", &icon}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TaskListPicture result;
        result.picture = kept;
        task_list_picture(result, reader, {c.id}, c.representation, {44, 44}, outline);
        EXPECT_EQ(result.picture, kept);
        EXPECT_FALSE(result.picture_before_outline);
    }
}

}  // namespace
}  // namespace kovra::game::lib
