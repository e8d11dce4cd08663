// The import of artwork as level objects: cutting full-screen pictures written by the test, their
// placement, the pairing of shadows, and the files written (or not) below the objects folder.

#include "gui/level_editor/objects_from_images.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "framework/image_files/image_lib.h"
#include "gui/level_editor/tests/import_art.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/shadow_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kovra::game::lib::objs_from_images {
namespace {

namespace fs = std::filesystem;

using gui::editor_testing::Art;
using gui::editor_testing::ScriptedBoxes;

// Redirects the objects folder of the shared configuration into a temporary folder for one test.
// Source pictures go below "art" and saved ones below "objects", so the two never mix and a test
// can tell what save() wrote.
class ObjsFromImagesTest : public ::testing::Test {
protected:
    ObjsFromImagesTest()
    {
        corvel::ConfigStore& store = corvel::application_config();
        (void)store.load("");
        // Set after load() and before load_values(), so that the values taken over already hold
        // the temporary folder.
        store.set("data/@objects_images_folder", (dir / "objects").string());
        (void)store.load_values();
    }
    ~ObjsFromImagesTest() override
    {
        (void)corvel::application_config().load("");
        (void)corvel::application_config().load_values();
    }

    // Writes the art as a PNG below the test's "art" folder and returns its path.
    std::string paint(const std::string& relative, const Art& art)
    {
        return gui::editor_testing::paint_art(dir / "art" / relative, art);
    }

    // Where a saved file is expected: "F/cup.png" gives <dir>/objects/F/cup.png.
    [[nodiscard]] fs::path written(const std::string& relative) const { return dir / "objects" / relative; }

    // As a member it exists before the constructor body, which needs its path, and outlives the
    // destructor body, which resets the configuration.
    platform::testing::TempDir dir;
};

std::string str(BasicStrDup<char> text) { return text.str(); }

// A picture is cut to its painted box, and the box is placed as if the whole picture were centred
// on a 1024 x 768 screen. For "smaller" that is (1024 - 800) / 2 + 100 = 212 across and (768 -
// 600) / 2 + 200 = 284 down; for "larger", (1024 - 1100) / 2 + 0 = -38 and (768 - 800) / 2 + 0 =
// -16.
TEST_F(ObjsFromImagesTest, CutsThePaintedBoxAndPlacesItWhereItWasPainted)
{
    const struct {
        const char* name;
        Art art;
        float x, y;
    } cases[] = {
        {"full_screen", {}, 100.0f, 200.0f},
        {"smaller", {800, 600, 100, 200, 149, 219}, 212.0f, 284.0f},  // centred on a 1024 x 768 screen
        {"larger", {1100, 800, 0, 0, 9, 9}, -38.0f, -16.0f},           // halves truncate toward zero
        {"one_pixel", {1024, 768, 5, 7, 5, 7}, 5.0f, 7.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = build("F", {paint(std::string(c.name) + ".png", c.art)});
        ASSERT_EQ(result->images_data().size(), 1u);
        // The list holds pointers to the base type; the cast proves that a picture was cut, and
        // gives access to the offset and the source size.
        const auto cut = std::dynamic_pointer_cast<ImageTruncatedData>(result->images_data()[0]);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->name, std::string("F/") + c.name);
        // Both edges belong to the box, hence the + 1: 149 - 100 + 1 = 50 wide, and "one_pixel"
        // gives 1 rather than 0.
        EXPECT_EQ(cut->image->width, c.art.right - c.art.left + 1);
        EXPECT_EQ(cut->image->height, c.art.bottom - c.art.top + 1);
        // The offset is counted in the source picture, before centring, so "smaller" keeps (100,
        // 200) here while its placement moves to (212, 284).
        EXPECT_EQ(cut->offset, math::Point2i(c.art.left, c.art.top));
        EXPECT_EQ(cut->source_size, math::Point2i(c.art.width, c.art.height));
        ASSERT_EQ(result->objs_placements().size(), 1u);
        const ObjPlacement& placement = result->objs_placements()[0];
        EXPECT_EQ(str(placement.obj_name), std::string("F/") + c.name);
        EXPECT_EQ(placement.position, math::Point2f(c.x, c.y));
        ASSERT_TRUE(placement.image_params);
        EXPECT_EQ(placement.image_params->size,
                  math::Point2f(static_cast<float>(cut->image->width), static_cast<float>(cut->image->height)));
        // With a zero pivot the position above is the top left corner of the cut picture.
        EXPECT_EQ(placement.image_params->pivot, math::Point2f(0.0f, 0.0f));
        EXPECT_TRUE(placement.shadow_name.empty());
    }
}

TEST_F(ObjsFromImagesTest, AnyAlphaAboveZeroCountsAndTheCutKeepsThePixels)
{
    // Painted by hand, because the fixture's paint() fills a whole box with one opaque colour and
    // could not show which single pixels count.
    ImageLib::Image image(40, 30);
    image.Row(3)[4] = 0x01000000u;   // alpha 1: counts
    image.Row(20)[30] = 0xFF00FF00u; // the other corner of the box
    image.Row(25)[35] = 0x00FFFFFFu; // alpha 0 of any colour: does not count
    const fs::path path = dir / "art" / "faint.png";
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(ImageLib::SavePng(path.string(), image));

    const auto result = build("F", {path.string()});
    ASSERT_EQ(result->images_data().size(), 1u);
    const auto cut = std::dynamic_pointer_cast<ImageTruncatedData>(result->images_data()[0]);
    ASSERT_TRUE(cut);
    // The box runs from (4, 3) to (30, 20), so it is 30 - 4 + 1 = 27 wide and 20 - 3 + 1 = 18
    // high. Had the pixel at (35, 25) counted, it would be 32 x 23.
    EXPECT_EQ(cut->offset, math::Point2i(4, 3));
    ASSERT_EQ(cut->image->width, 27);
    ASSERT_EQ(cut->image->height, 18);
    // The corner pixels keep their exact values, the almost transparent one included. The far
    // corner (30, 20) of the source lies at row 20 - 3 = 17, column 30 - 4 = 26 of the cut.
    EXPECT_EQ(cut->image->Row(0)[0], 0x01000000u);
    EXPECT_EQ(cut->image->Row(17)[26], 0xFF00FF00u);
}

TEST_F(ObjsFromImagesTest, AnObjectWithItsShadowBecomesObjectPresentationShadowAndPlacement)
{
    const std::string table = paint("Table.png", {});
    // The shadow overlaps its object but starts 10 pixels further left and 15 lower, which gives
    // the relative position checked below.
    const std::string shadow = paint("Table_shadow.png", {1024, 768, 90, 215, 159, 224});
    const auto result = build("F", {table, shadow});

    ASSERT_EQ(result->images_data().size(), 2u);
    ASSERT_EQ(result->objs_data().size(), 1u);
    const logic::StaticObjData& obj = *result->objs_data()[0];
    EXPECT_EQ(str(obj.name), "F/Table");
    EXPECT_EQ(obj.group, "F");
    // Both states of the object show the same presentation, since there is only one picture for
    // it.
    ASSERT_EQ(obj.states.size(), 2u);
    EXPECT_EQ(str(obj.states[0].presentation_name), "F/Table");
    EXPECT_EQ(str(obj.states[1].presentation_name), "F/Table");

    ASSERT_EQ(result->presentations_data().size(), 1u);
    const auto presentation = result->presentation_data(BasicStrDup<char>(std::string("F/Table")));
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation->file_name, "F/Table");
    EXPECT_EQ(str(presentation->title_key), "F/Table");
    EXPECT_EQ(presentation->out_type, logic::out_usual);
    // The shadow is looked up under its own name to show that it did not become an object's
    // presentation too.
    EXPECT_FALSE(result->presentation_data(BasicStrDup<char>(std::string("F/Table_shadow"))));

    ASSERT_EQ(result->shadows_data().size(), 1u);
    // A shadow's name climbs one folder before naming "F", unlike the presentation's "F/Table";
    // the placement must use the same spelling to refer to it.
    EXPECT_EQ(result->shadows_data()[0]->file_name, "../F/Table_shadow");
    EXPECT_EQ(result->shadows_data()[0]->junction_point, math::Point2f(0.0f, 0.0f));

    // The owner's file name has a capital: its shadow still reaches it.
    ASSERT_EQ(result->objs_placements().size(), 1u);
    const ObjPlacement& placement = result->objs_placements()[0];
    EXPECT_EQ(str(placement.shadow_name), "../F/Table_shadow");
    // Relative to the object and not to the screen: 90 - 100 = -10 and 215 - 200 = 15. The size
    // comes from the shadow's own box, 159 - 90 + 1 = 70 by 224 - 215 + 1 = 10.
    EXPECT_EQ(placement.shadow_position, math::Point2f(-10.0f, 15.0f));
    EXPECT_EQ(placement.shadow_image_params.size, math::Point2f(70.0f, 10.0f));

    // The script answers No, so an unexpected question would make save() fail instead of passing
    // unnoticed.
    ScriptedBoxes boxes({platform::id_no});
    for (const auto& image : result->images_data())
        EXPECT_TRUE(image->save());
    EXPECT_TRUE(boxes.asked.empty());  // nothing to overwrite: no question
    const auto table_png = ImageLib::LoadImage(written("F/Table.png").string(), false);
    ASSERT_TRUE(table_png);
    EXPECT_EQ(table_png->width, 50);
    EXPECT_EQ(table_png->height, 20);
    EXPECT_TRUE(fs::exists(written("F/Table_shadow.png")));
}

// A file ending in "_shadow" becomes a shadow only if the rest of its name matches another chosen
// file; otherwise it stays an ordinary object. In the third case the shadow is chosen before its
// object, so the pairing must not depend on the order of the files.
TEST_F(ObjsFromImagesTest, ShadowPairingByName)
{
    const struct {
        const char* name;
        std::vector<const char*> chosen;
        // The expected names are in the order of the result's lists. A paired shadow keeps the
        // spelling of its own file, as "../F/LAMP_SHADOW" does beside "F/lamp".
        std::vector<const char*> objects;
        std::vector<const char*> shadows;
    } cases[] = {
        {"shadow without its object is an object", {"lamp_shadow.png"}, {"F/lamp_shadow"}, {}},
        {"the bare suffix is an object", {"_shadow.png"}, {"F/_shadow"}, {}},
        {"pairing ignores case", {"LAMP_SHADOW.png", "lamp.png"}, {"F/lamp"}, {"../F/LAMP_SHADOW"}},
        {"two objects, one shadow",
         {"cup.png", "bowl.png", "cup_shadow.png"},
         {"F/cup", "F/bowl"},
         {"../F/cup_shadow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> paths;
        for (const char* file : c.chosen)
            paths.push_back(paint(file, {}));
        const auto result = build("F", paths);
        std::vector<std::string> objects, shadows, paired;
        for (const auto& obj : result->objs_data())
            objects.push_back(str(obj->name));
        for (const auto& shadow : result->shadows_data())
            shadows.push_back(shadow->file_name);
        for (const auto& placement : result->objs_placements())
            if (!placement.shadow_name.empty())
                paired.push_back(str(placement.shadow_name));
        // The literals are turned into strings so that the texts are compared and not their
        // addresses.
        EXPECT_EQ(objects, std::vector<std::string>(c.objects.begin(), c.objects.end()));
        EXPECT_EQ(shadows, std::vector<std::string>(c.shadows.begin(), c.shadows.end()));
        // The shadow names found in the placements must equal the list of shadows: none is left
        // without an owner, and none is given to two objects. "F/bowl" has no shadow and was
        // skipped above.
        EXPECT_EQ(paired, shadows);
    }
}

TEST_F(ObjsFromImagesTest, ImagesThatGiveNothingToPlaceAreReportedAndLeftOut)
{
    // Has to exist before build() runs, since the reports are made there.
    kovra::testing::LogCapture log;
    const std::string good = paint("a/cup.png", {});
    const std::string again = paint("b/cup.png", {});  // the same name from another folder
    // The right and bottom edges lie before the left and top ones, so the painting loops run zero
    // times and the file is wholly transparent.
    const std::string empty = paint("clear.png", {1024, 768, 0, 0, -1, -1});
    const std::string missing = (dir / "art" / "missing.png").string();
    // The repeated cup comes last, so its report also shows that build() goes on after a file that
    // is missing or has nothing painted.
    const auto result = build("F", {good, missing, empty, again});

    EXPECT_EQ(log.expectations("Could not load image: " + missing), 1);
    EXPECT_EQ(log.expectations("!box_is_empty"), 1);
    EXPECT_EQ(log.expectations("!obj_data_id.empty() && obj_id_to_image_index.find(obj_data_id) == "
                               "obj_id_to_image_index.end()"),
              1);
    // Only the first cup: its picture is not written over by the second one's.
    ASSERT_EQ(result->images_data().size(), 1u);
    ASSERT_EQ(result->objs_data().size(), 1u);
    EXPECT_EQ(result->presentations_data().size(), 1u);
    ASSERT_EQ(result->objs_placements().size(), 1u);
    EXPECT_EQ(str(result->objs_placements()[0].obj_name), "F/cup");

    // No chosen files is a valid input and gives an empty result.
    EXPECT_TRUE(build("F", {})->images_data().empty());
}

TEST_F(ObjsFromImagesTest, AnExistingPictureIsReplacedOnlyWhenTheDeveloperAgrees)
{
    const auto result = build("F", {paint("cup.png", {})});
    ASSERT_EQ(result->images_data().size(), 1u);
    ImageData& cup = *result->images_data()[0];
    const fs::path png = written("F/cup.png");
    // Nothing has been saved yet, so the folder must be made before the old file can be put there.
    fs::create_directories(png.parent_path());
    std::ofstream(png) << "old";
    // Reads the file anew at each call, so it shows what is on disk after a save() and not what
    // was there before.
    const auto contents = [&] {
        std::ifstream in(png, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    {
        // The block ends this script before the next one starts, so the handlers are put back in
        // the reverse order of their setting.
        ScriptedBoxes boxes({platform::id_no});
        EXPECT_FALSE(cup.save());
        // The question names the folder with "/F/cup.png" appended, so the text is built in the
        // same way here; png.string() could differ in its separators.
        EXPECT_EQ(boxes.asked, std::vector<std::string>{"Подтверждение: Перезаписать файл: " +
                                                         (dir / "objects").string() + "/F/cup.png?"});
        EXPECT_EQ(contents(), "old");
    }
    {
        ScriptedBoxes boxes({platform::id_yes});
        EXPECT_TRUE(cup.save());
        EXPECT_EQ(boxes.asked.size(), 1u);
        const auto image = ImageLib::LoadImage(png.string(), false);
        ASSERT_TRUE(image);
        // The width of the cut box, 149 - 100 + 1, shows that "old" gave way to a real picture.
        EXPECT_EQ(image->width, 50);
    }
}

TEST_F(ObjsFromImagesTest, AnAnimationBecomesOneObjectWithItsFilesCopied)
{
    const fs::path art = dir / "art";
    fs::create_directories(art);
    // Each file holds its own name as its text, which lets the copies be told apart below. Two of
    // them are a3d files, one with the extension in capitals.
    for (const char* file : {"a.a3d", "a.png", "b.A3D"})
        std::ofstream(art / file) << file;
    const std::vector<std::string> paths = {(art / "a.a3d").string(), (art / "a.png").string(),
                                            (art / "b.A3D").string()};
    kovra::testing::LogCapture log;
    // An empty result for the folder "F", which add_animation_3d() then fills.
    const auto result = build("F", {});
    add_animation_3d(*result, "b", paths);
    // The capital extension counts as well, so two a3d files are found and reported, yet the
    // object is still made.
    EXPECT_EQ(log.expectations("Ошибка\nСреди выбранных файлов несколько с расширением a3d"), 1);

    ASSERT_EQ(result->objs_data().size(), 1u);
    EXPECT_EQ(str(result->objs_data()[0]->name), "F/Animations3D/b");
    const auto presentation = result->presentation_data(BasicStrDup<char>(std::string("F/Animations3D/b")));
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation->out_type, logic::out_animation_3d);
    EXPECT_EQ(presentation->file_name, "F/Animations3D/b/b");
    ASSERT_EQ(result->objs_placements().size(), 1u);
    // An animation has no painted box to measure: it is placed at the origin and carries no image
    // parameters.
    EXPECT_EQ(result->objs_placements()[0].position, math::Point2f(0.0f, 0.0f));
    EXPECT_FALSE(result->objs_placements()[0].image_params);

    // A single entry stands for the whole set of files, and its save() copies all three.
    ASSERT_EQ(result->images_data().size(), 1u);
    EXPECT_TRUE(result->images_data()[0]->save());
    for (const char* file : {"a.a3d", "a.png", "b.A3D"}) {
        std::ifstream in(written(std::string("F/Animations3D/b/") + file));
        std::string text;
        in >> text;
        EXPECT_EQ(text, file);
    }
    // A second save finds the files there: refused, nothing copied over them.
    ScriptedBoxes boxes({platform::id_no});
    EXPECT_FALSE(result->images_data()[0]->save());
    // A refusal does not end the questions: each of the three files is asked about, and save()
    // still returns false.
    EXPECT_EQ(boxes.asked.size(), 3u);
}

}  // namespace
}  // namespace kovra::game::lib::objs_from_images
