#include "gui/tools/image_cache_demo_scene.h"

#include "base/config/config_store.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "gui/view/object_images.h"
#include "gui/view/task_list_picture.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "platform/random.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace kovra::game::gui::demo {

namespace {

// The checker's corners stretched over rectangles narrower and wider than its half.
void objects_demo_corners(Tulo::Graphics& g, Tulo::MemoryImage& checker)
{
    const math::Rect2<int> rects[] = {math::Rect2<int>(8, 8, 48, 48), math::Rect2<int>(56, 8, 119, 38),
                                      math::Rect2<int>(56, 46, 73, 106), math::Rect2<int>(81, 46, 111, 76)};
    for (const math::Rect2<int>& r : rects)
        lib::draw_image_corners(g, checker, r);
}

// The checker as it is, mirrored left to right, top to bottom and both.
void objects_demo_mirrors(Tulo::Graphics& g)
{
    const struct {
        bool horizontally, vertically;
    } ways[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    int x = 128;
    for (const auto& way : ways) {
        const auto copy = checker_texture(32, 4);
        lib::mirror_image(*copy, way.horizontally, way.vertically);
        g.DrawImage(copy.get(), x, 8);
        x += 36;
    }
}

// The task list picture of a checker presentation turned by half a radian, fitted into a box
// of 72 and outlined in yellow: the outline, then the picture inside it.
void objects_demo_task_picture(Tulo::Graphics& g)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kovra_object_images_demo_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto checker = checker_texture(48, 6);
    (void)Tulo::SavePng((folder / "checker.png").string(), *checker);
    corvel::ConfigStore& store = corvel::application_config();
    const std::string images_folder = store.get("data/@objects_images_folder", "data\\Gui\\Objects");
    store.set("data/@objects_images_folder", folder.string());
    (void)store.load_values();

    core::ObjsDataReader reader;
    auto data = std::make_shared<logic::PresentationData>();
    data->id = BasicStrDup<char>(std::string("checker"));
    data->file_name = "checker.png";
    reader.data()->presentations[data->id] = data;
    core::ContourParams outline;
    outline.width = 3;
    outline.color = lib::Rgb{255, 230, 0};
    lib::TaskListPicture result;
    lib::task_list_picture(result, reader, {"checker", 0.5f, false, false}, nullptr, {72, 72}, outline);
    g.SetColor(Tulo::Color(90, 90, 90));
    g.DrawRect(272, 48, 72, 72);
    if (result.picture && result.picture_before_outline) {
        g.DrawImage(result.picture.get(), 272, 48);
        g.DrawImage(result.picture_before_outline.get(), 272 + result.outline_offset.x(),
                    48 + result.outline_offset.y());
    }

    store.set("data/@objects_images_folder", images_folder);
    (void)store.load_values();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// Where the fairy may enter a small screen: 80 points of the border enlarged by half of a
// 16 x 12 object, on all four edges.
void objects_demo_border_points(Tulo::Graphics& g)
{
    const int left = 380, top = 24;
    g.SetColor(Tulo::Color(60, 160, 255));
    g.DrawRect(left, top, 96, 72);
    platform::srand(5);
    g.SetColor(Tulo::Color(255, 80, 80));
    for (int i = 0; i < 80; ++i) {
        const math::Point2<float> p = lib::random_border_point({16.0f, 12.0f}, {96, 72});
        g.FillRect(left + static_cast<int>(p.x()) - 1, top + static_cast<int>(p.y()) - 1, 3, 3);
    }
}

}  // namespace

std::shared_ptr<Tulo::MemoryImage> draw_object_images_demo()
{
    auto picture = filled_image(object_images_scene_width, object_images_scene_height, 0xFF202830u);
    Tulo::Graphics g(picture.get());
    const auto checker = checker_texture(64, 8);
    objects_demo_corners(g, *checker);
    objects_demo_mirrors(g);
    objects_demo_task_picture(g);
    objects_demo_border_points(g);
    return picture;
}

}  // namespace kovra::game::gui::demo
