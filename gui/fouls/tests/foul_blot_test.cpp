// The blot foul: how blots grow over a level, erasing along the demo's recorded brush wipe until
// the blot ends, the eraser cursor, and the blot kept in the level's save and resumed from it.

#include "gui/fouls/foul_blot.h"

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/testing/log_capture.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/app/cursor_manager.h"
#include "gui/brush/brush_data_file.h"
#include "gui/level/level_save.h"
#include "gui/level/tests/forest_home.h"
#include "gui/lib/brush_params.h"
#include "gui/testing/reference_image.h"
#include "gui/testing/table_skin.h"
#include "gui/testing/test_images.h"
#include "gui/tools/blot_demo_scene.h"
#include "gui/view/obj_visuals_cache.h"
#include "platform/path_resolver.h"
#include "platform/random.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

namespace kovra::game::gui {
namespace {

using testing::TableSkin;

// Stands in for both interfaces the cursor manager needs. Each cursor gets the same one-pixel
// picture and no offset, so the tests can tell cursors apart only by the manager's current id.
class Cursors final : public CursorSystem, public CursorPictures {
public:
    int cursor_kind() const override { return 0; }
    void set_cursor_kind(int) override {}
    void show_system_cursor(bool) override {}
    std::shared_ptr<Tulo::Image> picture(const std::string&) override { return kovra::testing::solid_image(1, 1, ~0u); }
    std::optional<math::Point2i> offset(const std::string&) override { return std::nullopt; }
};

// A desktop with a 100 x 60 play area at (10, 20) and opaque square blot pictures of the sizes
// given.
class BlotDesktop final : public FoulBlotHost {
public:
    explicit BlotDesktop(std::vector<int> picture_sizes, std::uint32_t pixel = 0xFF202040u)
    {
        // Pictures are stored under the blot's path plus an index counted from 0, so the sizes
        // {40, 24} become pictures 0 and 1. An empty list leaves the cache without blot pictures.
        for (std::size_t i = 0; i < picture_sizes.size(); ++i)
            visuals.images()[std::string(FoulBlot::pictures_path) + std::to_string(i)] =
                kovra::testing::solid_image(picture_sizes[i], picture_sizes[i], pixel);
        cursors.set_custom(true);
        // Id 0 is the cursor that must come back after the eraser, unless a test sets another.
        cursors.set_cursor(0);
    }

    math::Rect2<int> play_area() const override { return area; }
    math::Point2<int> mouse_position() const override { return mouse; }
    ObjVisualsCache& obj_visuals_cache() override { return visuals; }
    CursorManager* cursor_manager() override { return &cursors; }
    bool play_input_enabled() const override { return input; }
    void set_play_input_enabled(bool enabled) override { input = enabled; }

    math::Rect2<int> area{10, 20, 110, 80};
    math::Point2<int> mouse{0, 0};
    ObjVisualsCache visuals;
    // Must stay declared before the manager below, which is built from it and takes it twice, once
    // for each interface.
    Cursors cursor_host;
    CursorManager cursors{cursor_host, cursor_host};
    bool input = true;
};

// Tests that need more settings copy this map and add to it; keys left out fall to the blot's own
// defaults. With no smoothing the brush has a hard edge.
const std::map<std::string, std::string> blot_skin = {
    {"menu/game/fouls/FoulBlot/BrushParams/@size", "16"},
    {"menu/game/fouls/FoulBlot/BrushParams/@smooth_len", "0"},
};

// Rows of the play area swept left to right, 8 pixels apart, one frame each 10 pixels.
std::vector<math::Point2<int>> sweep(const BlotDesktop& desk)
{
    // Gives 9 rows (y from 20 to 84) of 13 points (x from 0 to 120), 117 in all. The rows are half
    // a brush of 16 apart, so neighbouring strokes overlap, and they run past the area's edges so
    // that no border strip is left.
    std::vector<math::Point2<int>> path;
    for (int y = desk.area.top(); y < desk.area.bottom() + 8; y += 8)
        for (int x = desk.area.left() - 10; x <= desk.area.right() + 10; x += 10)
            path.push_back({x, y});
    return path;
}

// The mouse along the demo's recorded brush wipe (the brush editor's recording), fitted to the
// play area.
std::vector<math::Point2<int>> recorded_wipe(const BlotDesktop& desk)
{
    BrushData wipe = load_brush_data(std::string(KOVRA_GUI_BUILT_DATA_DIR) +
                                     "/Gui/Effects/BrushPushScreenEffect/brush_data.dat");
    // The recording is first scaled to the area's size and then moved by its corner, since the
    // keys count from (0, 0). Only the key positions are used, not their times: each key becomes
    // one frame.
    EXPECT_TRUE(wipe.rescale_to({desk.area.width(), desk.area.height()}));
    std::vector<math::Point2<int>> path;
    for (const auto& key : wipe.track.positions)
        path.push_back({desk.area.left() + static_cast<int>(key.value.x()),
                        desk.area.top() + static_cast<int>(key.value.y())});
    return path;
}

// Counts from the pixels themselves, with alpha in the top byte, as an independent check on the
// counters the blot keeps while erasing.
int visible_pixels(Tulo::MemoryImage& image, int threshold)
{
    int count = 0;
    const std::uint32_t* bits = image.GetBits();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
        count += static_cast<int>(bits[i] >> 24) >= threshold;
    return count;
}

TEST(FoulBlot, BlotsGrowInNumberAndScaleOverTheLevel)
{
    const TableSkin skin(blot_skin);
    BlotDesktop desk({40});
    FoulBlot blot;
    blot.init(FoulBlot::foul_type_blot, &desk, FoulBlot::desktop_skin_path);
    // The number of pictures grows first, one per blot up to 3; only then does the scale rise by
    // 0.25 per blot up to 1. The fifth blot thus has 3 pictures at 0.75, and the ninth shows that
    // both limits hold.
    const struct {
        unsigned n;
        int num;
        float scale;
    } cases[] = {{1, 1, 0.25f}, {2, 2, 0.25f}, {3, 3, 0.25f}, {4, 3, 0.5f}, {5, 3, 0.75f}, {6, 3, 1.0f}, {9, 3, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(blot.blots_num(c.n), c.num);
        EXPECT_FLOAT_EQ(blot.blot_scale(c.n), c.scale);
    }
    // The first blot: one 40 x 40 picture at a quarter of its size.
    platform::srand(3);
    blot.start();
    EXPECT_EQ(blot.blots_started(), 1u);
    // 40 * 0.25 is 10, so the single opaque picture covers 10 x 10 = 100 pixels.
    EXPECT_EQ(blot.visible_at_start(), 100);
    EXPECT_EQ(blot.image_position(), (math::Point2<int>{10, 20}));
    ASSERT_TRUE(blot.image());
    EXPECT_EQ(blot.image()->GetWidth(), 100);
    EXPECT_EQ(blot.image()->GetHeight(), 60);
    EXPECT_FALSE(desk.input);
}

TEST(FoulBlot, ABlotIsMadeFromTheSeedInPictureYXOrder)
{
    const TableSkin skin(blot_skin);
    BlotDesktop desk({40, 24});
    FoulBlot blot;
    blot.init(FoulBlot::foul_type_blot, &desk, FoulBlot::desktop_skin_path);
    // Draws the same random numbers the blot will draw, in the same order: picture, then y, then
    // x. Changing the order or adding a draw in the blot's start breaks this test and changes
    // which blot a seed gives.
    platform::srand(11);
    const int index = platform::rand() % 2;
    // The first blot's scale of 0.25 makes the pictures 10 and 6 pixels wide. The ranges of y and
    // x are shortened by that size, which keeps the picture wholly inside the area.
    const int size = index == 0 ? 10 : 6;
    const int y = platform::rand() % (60 - size);
    const int x = platform::rand() % (100 - size);
    // Seeds again, so that start() sees the numbers just predicted.
    platform::srand(11);
    blot.start();
    ASSERT_TRUE(blot.image());
    Tulo::MemoryImage& image = *blot.image();
    // The count and two opposite corners together pin the square's place: a shifted or clipped one
    // would fail at least one of the three checks. Indices use the area's width of 100 and count
    // from its corner, not the screen's.
    EXPECT_EQ(visible_pixels(image, 255), size * size);
    EXPECT_EQ(image.GetBits()[y * 100 + x] >> 24, 255u);
    EXPECT_EQ(image.GetBits()[(y + size - 1) * 100 + x + size - 1] >> 24, 255u);
}

TEST(FoulBlot, ScriptedErasingEndsTheBlotAndGivesTheInputAndCursorBack)
{
    const struct {
        const char* need;
        const char* visible_alpha;
        bool all_gone;  // the blot ends only once every visible pixel is gone
    } cases[] = {
        {"1.0", "100", true},
        {"0.5", "100", false},
        {"1.0", "300", true},  // beyond an alpha: taken as 255, the pictures' own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.need) + " " + c.visible_alpha);
        std::map<std::string, std::string> values = blot_skin;
        values["menu/game/fouls/FoulBlot/@erased_part_need"] = c.need;
        values["menu/game/fouls/FoulBlot/@visible_pixel_alpha"] = c.visible_alpha;
        // Starts at full size, so the pictures are 30 or 20 pixels wide and take many frames to
        // rub out.
        values["menu/game/fouls/FoulBlot/blot_scale/@start_value"] = "1";
        const TableSkin skin(values);
        BlotDesktop desk({30, 20});
        FoulBlot blot;
        blot.init(FoulBlot::foul_type_blot, &desk, FoulBlot::desktop_skin_path);
        // The skin gives only 16 and 0; the 255 between them comes out without a setting.
        EXPECT_EQ(blot.brush_params(), (lib::BrushParams{16, 255, 0}));
        desk.mouse = {0, 0};  // outside the play area
        platform::srand(5);
        blot.start();
        ASSERT_TRUE(blot.is_erasing());
        EXPECT_FALSE(desk.input);
        const int at_start = blot.visible_at_start();
        const int threshold = std::min(std::stoi(c.visible_alpha), 255);
        ASSERT_GT(at_start, 0);

        blot.update(0.01f);
        EXPECT_EQ(desk.cursors.current_id(), 0);  // outside: the cursor stays
        // Inside the area, which spans 10 to 110 across and 20 to 80 down. The eraser appears on
        // the update after the mouse enters, and the former cursor returns on the update after it
        // leaves.
        desk.mouse = {50, 40};
        blot.update(0.01f);
        EXPECT_EQ(desk.cursors.current_id(), FoulBlot::cursor_blot_eraser);
        desk.mouse = {200, 40};
        blot.update(0.01f);
        EXPECT_EQ(desk.cursors.current_id(), 0);  // out again: given back

        int frames = 0;
        for (const math::Point2<int> p : recorded_wipe(desk)) {
            if (!blot.is_erasing())
                break;
            desk.mouse = p;
            blot.update(0.01f);
            ++frames;
            // The running count is the erased picture's own.
            if (blot.is_erasing()) {
                // Compared after each frame, so a count that drifts is caught at the frame where
                // it first goes wrong, not at the end. The threshold must be the clamped one: 300
                // could match no pixel.
                ASSERT_EQ(blot.visible_now(), visible_pixels(*blot.erased_image(), threshold)) << "frame " << frames;
            }
        }
        EXPECT_FALSE(blot.is_erasing());
        EXPECT_TRUE(desk.input);
        EXPECT_EQ(desk.cursors.current_id(), 0);
        EXPECT_FALSE(blot.image());
        // image() is empty once the blot has ended, but the erased picture is still kept and can
        // be counted.
        const int left = visible_pixels(*blot.erased_image(), threshold);
        if (c.all_gone)
            EXPECT_EQ(left, 0);
        else
            EXPECT_LE(left, at_start / 2);
        // With a need of 0.5 some pixels must be left, which proves the blot ended early: of a 30
        // x 30 picture's 900 pixels, at most 450 but more than 0. In the other cases the bound of
        // -1 always holds.
        EXPECT_GT(left, c.all_gone ? -1 : 0);
        // Ended: further frames change nothing and draw nothing.
        blot.update(0.01f);
        EXPECT_TRUE(desk.input);
    }
}

TEST(FoulBlot, ABlotStartedOverAnotherStillGivesTheFirstCursorBack)
{
    std::map<std::string, std::string> values = blot_skin;
    values["menu/game/fouls/FoulBlot/blot_scale/@start_value"] = "1";
    const TableSkin skin(values);
    BlotDesktop desk({30});
    FoulBlot blot;
    blot.init(FoulBlot::foul_type_blot, &desk, FoulBlot::desktop_skin_path);
    // An id other than the desktop's starting 0, so that falling back to 0 would not pass for
    // giving the cursor back.
    desk.cursors.set_cursor(5);
    platform::srand(2);
    blot.start();
    desk.mouse = {50, 40};
    blot.update(0.01f);
    ASSERT_EQ(desk.cursors.current_id(), FoulBlot::cursor_blot_eraser);
    // If this start remembered the cursor now showing, the eraser would be given back at the end
    // and stay on the screen for good.
    blot.start();  // while the eraser shows
    for (const math::Point2<int> p : recorded_wipe(desk)) {
        desk.mouse = p;
        blot.update(0.01f);
    }
    ASSERT_FALSE(blot.is_erasing());
    EXPECT_EQ(desk.cursors.current_id(), 5);
}

TEST(FoulBlot, NothingVisibleMeansNoBlotAndTheInputStays)
{
    // The last case is the contrast: it does start a blot and is checked apart from the others.
    // Alpha 0x40 is 64, too faint to count as visible.
    const struct {
        const char* name;
        std::vector<int> sizes;
        std::uint32_t pixel;
    } cases[] = {
        {"no pictures", {}, 0xFF000000u},
        {"pictures fainter than the threshold", {40}, 0x40000000u},
        {"a picture as large as the play area", {400}, 0xFF000000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TableSkin skin(blot_skin);
        BlotDesktop desk(c.sizes, c.pixel);
        FoulBlot blot;
        blot.init(FoulBlot::foul_type_blot, &desk, FoulBlot::desktop_skin_path);
        // Must be in place before start(), or the message checked below would be missed.
        const kovra::testing::LogCapture log;
        blot.start();
        blot.update(0.01f);
        if (c.sizes.size() == 1 && c.sizes[0] == 400) {
            // Scaled to 100 x 100 it has no room to move: it lies at the corner, over the whole area.
            EXPECT_TRUE(blot.is_erasing());
            // The picture is 400 * 0.25 = 100 pixels square, but the 40 rows below the area are
            // cut off, so 6000 pixels count and not 10000.
            EXPECT_EQ(blot.visible_at_start(), 100 * 60);
            continue;
        }
        EXPECT_FALSE(blot.is_erasing());
        EXPECT_TRUE(desk.input);
        EXPECT_TRUE(blot.is_finished());
        // Only the lack of pictures breaks the expectation and is logged; pictures that are merely
        // faint end quietly.
        EXPECT_EQ(log.expectations("num > 0 && scale > 0 && images_num > 0"), c.sizes.empty() ? 1 : 0);
    }
}

TEST(FoulBlot, ABlotIsSavedWithTheLevelAndResumedFromIt)
{
    testing::ForestHome home;
    const std::string picture =
        platform::normalize_separators(level_save_picture_path(home.session->level_save_path("0;1")));
    std::map<std::string, std::string> values = blot_skin;
    values["menu/game/fouls/FoulBlot/blot_scale/@start_value"] = "1";
    const TableSkin skin(values);

    int visible_saved = 0;
    {
        testing::ForestPlay play(home);
        play.desktop.files.set_name("0;1");  // the campaign's id of the level, which its save goes by
        play.start("by_title", 5);
        BlotDesktop desk({30});
        FoulBlot blot;
        blot.init(FoulBlot::foul_type_blot, &desk, FoulBlot::desktop_skin_path);
        platform::srand(7);
        blot.start();
        blot.start();  // a second blot replaces the first
        const std::vector<math::Point2<int>> path = sweep(desk);
        // A third of the path is 39 points, exactly the first three rows, so the blot is partly
        // rubbed but not finished when it is saved.
        for (std::size_t i = 0; i < path.size() / 3; ++i) {
            desk.mouse = path[i];
            blot.update(0.01f);
        }
        ASSERT_TRUE(blot.is_erasing());
        visible_saved = blot.visible_now();
        ASSERT_LT(visible_saved, blot.visible_at_start());
        LevelSaveHooks hooks;
        hooks.save_blot = [&blot](io::OStream& out, const std::string& path) { blot.save(out, path); };
        ASSERT_TRUE(save_level(*home.session, play.desktop.files, play.game, hooks));
    }
    ASSERT_TRUE(std::filesystem::exists(picture));

    testing::ForestPlay play(home);
    play.desktop.files.set_name("0;1");
    // A new desktop and a new blot that was never started: whatever the checks below find can only
    // have come from the save.
    BlotDesktop desk({30});
    FoulBlot blot;
    blot.init(FoulBlot::foul_type_blot, &desk, FoulBlot::desktop_skin_path);
    LevelSaveHooks hooks;
    hooks.load_blot = [&blot](io::IStream& in, const std::string& path) { blot.load(in, path); };
    ASSERT_EQ(resume_level(*home.session, play.desktop.files, play.game, play.creator, hooks).read,
              LevelSaveRead::loaded);
    EXPECT_EQ(blot.blots_started(), 2u);
    EXPECT_EQ(blot.visible_now(), visible_saved);
    ASSERT_TRUE(blot.image());
    EXPECT_EQ(visible_pixels(*blot.image(), 100), visible_saved);
    // Loading restores the picture and counts but does not take the input; that waits for the
    // first update.
    EXPECT_FALSE(blot.is_erasing());
    EXPECT_TRUE(desk.input);
    desk.mouse = {60, 50};
    blot.update(0.01f);  // the first frame resumes erasing on the saved picture
    EXPECT_TRUE(blot.is_erasing());
    EXPECT_FALSE(desk.input);
    for (const math::Point2<int> p : sweep(desk)) {
        desk.mouse = p;
        blot.update(0.01f);
    }
    EXPECT_FALSE(blot.is_erasing());
    EXPECT_TRUE(desk.input);
    blot.start();
    EXPECT_EQ(blot.blots_started(), 3u);  // the count goes on from the save
}

TEST(FoulBlot, ASaveWithoutItsPictureOrPathLeavesNoBlot)
{
    const platform::testing::TempDir dir;
    const std::string save_path = (dir.path() / "level_forest.sav").string();
    const TableSkin skin(blot_skin);
    BlotDesktop desk({40});
    FoulBlot blot;
    blot.init(FoulBlot::foul_type_blot, &desk, FoulBlot::desktop_skin_path);
    blot.start();
    io::MemBuf record;
    {
        const kovra::testing::LogCapture log;
        io::OStream out(&record);
        // Without a path there is nowhere to put the picture, so the failure is logged, yet the
        // 21-byte record is still written.
        blot.save(out, "");
        EXPECT_EQ(log.expectations("!game_save_path.empty()"), 1);
    }
    EXPECT_EQ(record.size(), 21u);  // the record, but no picture
    {
        io::OStream out(&record);
        // Appends a second record behind the first, which is why the reading below starts at
        // offset 21.
        blot.save(out, save_path);
    }
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "level_forest_foul_blot.png"));
    std::filesystem::remove(dir.path() / "level_forest_foul_blot.png");
    FoulBlot loaded;
    loaded.init(FoulBlot::foul_type_blot, &desk, FoulBlot::desktop_skin_path);
    io::IStream in(&record);
    ASSERT_TRUE(in.seekg(21));
    loaded.load(in, save_path);
    EXPECT_GT(loaded.visible_now(), 0);  // the record says pixels were left ...
    EXPECT_FALSE(loaded.image());        // ... but without the picture there is no blot
    // The update that would resume a loaded blot must not start erasing when there is no picture
    // to erase.
    loaded.update(0.01f);
    EXPECT_FALSE(loaded.is_erasing());
}

TEST(FoulBlot, AHalfRubbedBlotMatchesItsReference)
{
    // Draws with the built data and compares with a picture kept in the source tree, so a wanted
    // change in the blot's look needs a new reference.
    const auto picture = demo::draw_blot_demo(KOVRA_GUI_BUILT_DATA_DIR);
    kovra::testing::expect_reference(std::string(KOVRA_GUI_SOURCE_DIR) + "/fouls/tests/reference", "blot_half_rubbed.png",
                                     picture);
}

}  // namespace
}  // namespace kovra::game::gui
