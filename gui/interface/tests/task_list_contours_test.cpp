// The developers' contour sheets: each marked object's own image beside the outline the task
// list shows for it, written under "!contours/".

#include "gui/interface/task_list_contours.h"
#include "gui/interface/tests/task_list_fixture.h"

#include "framework/testing/png_reading.h"
#include "logic/level/level_marking.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kovra::game::gui {
namespace {

using testing::TaskListFixture;

// Makes a folder the current directory for the length of a scope, because the sheets are written
// to a path relative to it. The directory belongs to the whole process, so the destructor puts the
// old one back even when the scope is left early. Copying is forbidden, as each copy would restore
// it again.
class ContoursInFolder {
public:
    explicit ContoursInFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ContoursInFolder() { std::filesystem::current_path(m_previous); }
    ContoursInFolder(const ContoursInFolder&) = delete;
    ContoursInFolder& operator=(const ContoursInFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

// Registers a static object with a single state whose presentation is the given one. Object and
// presentation have different names, so the test can tell which of the two names a sheet.
void contours_add_static(logic::ObjsDataManager& manager, const std::string& name, const std::string& presentation)
{
    auto p = std::make_shared<logic::PresentationData>();
    p->id = BasicStrDup<char>(presentation);
    manager.data()->presentations[p->id] = p;
    auto data = std::make_shared<logic::StaticObjData>();
    data->name = BasicStrDup<char>(name);
    data->states.push_back({BasicStrDup<char>(presentation), {}});
    manager.data()->objs[data->name] = data;
}

// Only the object name and the editor flag vary between places; the position is the same for each.
logic::Place marked_place(std::uint32_t id, const std::string& obj, bool marked)
{
    logic::Place place(id, logic::Position(0, 0, {0, 0}, 1, 1));
    place.set_obj_name(logic::ObjCreationData::Name(obj));
    place.set_editor_flag(marked);
    return place;
}

TEST(TaskListContours, EachMarkedObjectGetsASheetOfItsImageBesideItsOutline)
{
    TaskListFixture f;
    TaskListHooks hooks = f.hooks();
    // Collects the name of each item the hook is asked to draw, which shows both which places were
    // passed over and that the presentation's name is used.
    std::vector<std::string> asked;
    hooks.build_object_picture = [&asked](const logic::TasksListImages::ImageItem& item, logic::ImageType type,
                                          math::Dimensions2i box, const core::ContourParams&) {
        asked.push_back(item.name.str());
        EXPECT_EQ(type, logic::ImageType::contour);
        // The box is one grid cell for pictures: a column 100 wide and a row 30 high.
        EXPECT_EQ(box, math::Dimensions2i(100, 30));
        // The first image is the outline and the second the object's own picture. Their sizes
        // differ from each other and from the box, so the sheet's layout can be read from its
        // pixels.
        ElementImages record;
        record.image = kovra::testing::solid_image(48, 68, 0xFF00FF00u);
        record.second_image = kovra::testing::solid_image(40, 60, 0xFFFF0000u);
        return record;
    };
    TaskListInterface panel(&f.desktop, testing::task_list_key, hooks);
    logic::ObjsDataManager objs;
    contours_add_static(objs, "cup", "p_cup");
    contours_add_static(objs, "bowl", "p_bowl");
    logic::LevelMarking marking;
    marking.places().push_back(marked_place(1, "cup", true));
    marking.places().push_back(marked_place(2, "bowl", false));     // not marked: skipped
    marking.places().push_back(marked_place(3, "no_such", true));   // no data: reported, skipped

    const platform::testing::TempDir dir;
    {
        // The inner scope ends before the checks, so the old current directory is back by then and
        // the sheets are found through the temporary folder's path.
        const ContoursInFolder in(dir.path());
        create_task_list_contours(marking, panel, objs);
    }
    EXPECT_EQ(asked, std::vector<std::string>{"p_cup"});
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "!contours" / "p_bowl.png"));
    const auto sheet = Tulo::testing::ReadPng((dir.path() / "!contours" / "p_cup.png").string());
    // The width is 40 for the object, 50 for the gap and 48 for the outline. The height is that of
    // the taller picture, 68, and the object is centred in it: (68 - 60) / 2 = 4.
    ASSERT_EQ(sheet.width, 138);
    ASSERT_EQ(sheet.height, 68);
    const auto at = [&sheet](int x, int y) { return sheet.pixels[static_cast<std::size_t>(y) * sheet.width + x]; };
    // Drawing over the transparent sheet may take a level off a channel.
    const auto near = [](std::uint32_t a, std::uint32_t b) {
        // Compares the four channels one by one, alpha included, and accepts a difference of 1, so
        // 0xFE matches 0xFF.
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1)
                return false;
        return true;
    };
    EXPECT_EQ(at(0, 3) >> 24, 0u);                // above the object image
    EXPECT_TRUE(near(at(0, 4), 0xFFFF0000u));  // the object at (0, 4)
    // The object's last pixel: x is 40 - 1 and y is 4 + 60 - 1.
    EXPECT_TRUE(near(at(39, 63), 0xFFFF0000u));
    EXPECT_EQ(at(60, 30) >> 24, 0u);               // the 50-pixel gap
    EXPECT_TRUE(near(at(90, 0), 0xFF00FF00u));  // the outline at (90, 0)
}

TEST(TaskListContours, ANameFromTheLevelDataStaysInsideTheSheetsFolder)
{
    // Each slash, backslash and dot in these names turns into one underscore, so the six
    // characters of "../../" become six underscores and no name can climb out of the folder or add
    // a level to it.
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"p_cup", "!contours/p_cup.png"},
        {"../../etc/passwd", "!contours/______etc_passwd.png"},
        {"/abs\\path", "!contours/_abs_path.png"},
        {"a..b", "!contours/a__b.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(task_list_contour_path(c.name), c.path) << c.name;
}

}  // namespace
}  // namespace kovra::game::gui
