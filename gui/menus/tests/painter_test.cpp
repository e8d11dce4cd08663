/*
 * Exercises the painting board with real pointer input and real files, then compares pixels, log
 * lines and folders. PainterFixture puts a screen system, a session, a temporary user folder and
 * one Painter together; strokes enter through the system's input and are read back from the
 * painter's picture. Saving and loading are not called directly: a change of profile or the
 * program_exits action, both sent through the session, sets them off. The last two tests need no
 * board and use the static path and removal functions alone.
 */
#include "gui/menus/painter.h"

#include "gui/lib/image_cache.h"
#include "gui/session/game_basic_screen.h"
#include "gui/session/tests/session_fixture.h"
#include "gui/testing/pictures_by_path.h"
#include "gui/testing/test_images.h"

#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/session_game_actions.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/screens/screen_control.h"
#include "corvel/testing/window_input.h"
#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

namespace fs = std::filesystem;
using testing::SessionFixture;

// A 40 x 30 board at (100, 100), its left 10 columns unpaintable; a red tube and an eraser.
constexpr const char* kPainterCommon = R"(<menu><main>
  <Painter position="100;100" dimensions="40;30" board_mask_fname="data/mask" surface_lighting_fname="data/light">
    <Brush_BrushParams size="6" smooth_len="2"/>
    <Eraser_BrushParams size="6" alpha_max="100" smooth_len="1"/>
    <ColoursTubes>
      <ColourTube_0 position="0;0" color="255;0;0" cursor_image_fname="data/cursor" cursor_shift="1;1"/>
      <ColourTube_1 position="0;40" color="0;0;0" eraser="true" cursor_image_fname="data/cursor" cursor_shift="1;1"/>
    </ColoursTubes>
  </Painter>
</main></menu>)";
// The second text repeats the node names of the first and adds the clear button and the sizes of
// the tubes. SessionFixture takes both, so a renamed node has to change in both places.
constexpr const char* kPainterSkin = R"(<menu><main><Painter>
  <button_clear position="200;0" dimensions="30;20"/>
  <ColoursTubes><ColourTube_0 position="0;0" dimensions="30;30"/><ColourTube_1 position="0;40" dimensions="30;30"/></ColoursTubes>
</Painter></main></menu>)";

// The board's mask (its left 10 columns black), light and cursor pictures.
struct PainterPictures : kovra::testing::PicturesByPath {
    // The names here are the ones the common skin gives for the mask, light and cursors. Mask and
    // light are 40 x 30 like the board.
    PainterPictures()
    {
        auto mask = kovra::testing::solid_image(40, 30, 0xFFFFFFFFu);
        // Pixels lie row by row, so (x, y) is at y * 40 + x. Columns 0 to 9 turn opaque black and
        // column 10 is the first to stay white.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 10; ++x)
                mask->GetBits()[y * 40 + x] = 0xFF000000u;
        pictures["data/mask"] = mask;
        pictures["data/light"] = kovra::testing::solid_image(40, 30, 0xFFFFFFFFu);
        pictures["data/cursor"] = kovra::testing::solid_image(2, 2, 0xFF00FF00u);
    }
};

// Gives the screen system a controller that carries the fixture's session and adds no behaviour of
// its own.
class PainterController final : public SessionControllerBase {
public:
    PainterController(ScreenSystem* system, core::Session* session) : SessionControllerBase(system, nullptr)
    {
        set_session(session);
    }
};

// Members are built in the order they are declared and destroyed in reverse, and several use
// earlier ones: the session takes the profiles and the user folder, the owner takes the system,
// the painter takes the owner. Keep that order when adding a member.
struct PainterFixture {
    PainterFixture() : f(kPainterSkin, kPainterCommon)
    {
        // The controller goes in before the owner is pushed, and the tick lets the requested push
        // happen before the board is built on that screen. The user folder is set before the build
        // too, with its closing slash, because picture paths are relative to it.
        f.system.set_session_controller(std::make_shared<PainterController>(&f.system, &session));
        f.system.request_push_screen(&owner);
        f.tick();
        painter.set_user_folder(user_folder.path().string() + "/");
        painter.build(owner);
    }
    // Adds a new profile on each call. A test that returns to an earlier player selects the stored
    // profile instead of calling this again.
    void log_in(const std::string& name)
    {
        profiles.add(std::make_shared<core::Profile>(name));
        session.select_profile(profiles.find(name));
    }
    void move(int x, int y)
    {
        corvel::testing::send_move(f.system, x, y);
    }
    // The event carries the cursor's current position, so call move first; a press lands wherever
    // the last move ended.
    void button(bool down)
    {
        const math::Point2i at = f.system.cursor_position();
        corvel::testing::send_input(f.system, Tulo::InputEvent::pointer(down ? Tulo::InputKind::button_down : Tulo::InputKind::button_up,
                                                                       at.x(), at.y(), Tulo::kClickLeft));
    }
    // A stroke through the screen points, one frame per point.
    void stroke(const std::vector<math::Point2i>& points)
    {
        // The cursor is brought to the first point before the press, so no line is drawn from
        // where it was before. The loop then visits that point again with the button down.
        move(points.front().x(), points.front().y());
        painter.update();
        button(true);
        for (const math::Point2i p : points) {
            move(p.x(), p.y());
            painter.update();
        }
        // No update follows the release. The tests read the picture straight afterwards, so the
        // commit has to happen while the release is handled.
        button(false);
    }
    // Takes board coordinates, not screen ones: screen (120, 115) is pixel (20, 15) as the board
    // starts at (100, 100). Alpha is in the top byte and red in the next. Nothing checks the
    // range.
    std::uint32_t pixel(int x, int y) const { return painter.picture().GetBits()[y * 40 + x]; }
    fs::path picture_file(const std::string& name) const { return user_folder.path() / Painter::picture_path(name); }

    PainterPictures pictures;
    SessionFixture f;
    platform::testing::TempDir user_folder;
    // Keeps the variable pointed at the temporary folder while the fixture lives. It reads the
    // folder's path, so it must come after user_folder, and it stands before the profiles and the
    // session so that it is set when they are built.
    const platform::testing::ScopedEnvironment data_home{"KOVRA_DATA_HOME", user_folder.path().string()};
    core::Profiles profiles;
    core::SingleSession session{profiles, user_folder.path().string() + "/", std::make_unique<logic::SessionGameActions>()};
    BasicScreen owner{&f.system, ""};
    Painter painter{&owner.control(), "menu/main/Painter"};
};

TEST(Painter, BuildsTheBoardFromTheCommonSkin)
{
    PainterFixture p;
    EXPECT_EQ(p.painter.box_position(), math::Point2i(100, 100));
    EXPECT_EQ(p.painter.width(), 40);
    EXPECT_EQ(p.painter.height(), 30);
    ASSERT_EQ(p.painter.tubes().size(), 2u);
    EXPECT_FALSE(p.painter.tubes()[0].eraser);
    EXPECT_TRUE(p.painter.tubes()[1].eraser);
    EXPECT_EQ(p.painter.tubes()[0].cursor_shift, math::Point2i(1, 1));
    // The skin gives the brush no alpha_max, and 255 is what the board uses then; the eraser's 100
    // comes from the skin.
    EXPECT_EQ(p.painter.brush_params(), (lib::BrushParams{6.0f, 255.0f, 2.0f}));
    EXPECT_EQ(p.painter.eraser_params(), (lib::BrushParams{6.0f, 100.0f, 1.0f}));
    // The two columns on either side of the mask's edge: 9 is the last black one, 10 the first
    // white one.
    EXPECT_FALSE(p.painter.paintable().at(9, 5));
    EXPECT_TRUE(p.painter.paintable().at(10, 5));
}

TEST(Painter, AStrokeIsCommittedOnReleaseAndTheEraserTakesItAway)
{
    PainterFixture p;
    // On the board this runs from (5, 15) to (25, 15). It starts on the masked columns and passes
    // over (20, 15), so one stroke shows both a blocked and a painted pixel.
    p.stroke({{105, 115}, {125, 115}});
    EXPECT_EQ(p.pixel(20, 15) >> 24, 0xFFu);  // committed onto the picture (blending rounds the red)
    EXPECT_GE((p.pixel(20, 15) >> 16) & 0xFF, 0xFCu);
    EXPECT_EQ(p.pixel(5, 15), 0u);            // the mask blocked the start
    // After the commit the stroke layer is empty again; otherwise the same stroke would be there
    // twice.
    EXPECT_EQ(p.painter.stroke_layer().GetBits()[15 * 40 + 20], 0u);
    p.painter.select_tube(1);
    // The cursor rests on one spot for both frames, yet the eraser takes its 100 only once: 255 -
    // 100 leaves an alpha of 155.
    p.stroke({{120, 115}, {120, 115}});
    EXPECT_EQ(p.pixel(20, 15) >> 24, 255u - 100u);  // one dab of the eraser's strength
    EXPECT_GE((p.pixel(20, 15) >> 16) & 0xFF, 0xFCu);  // the colour stays
    // The clear button empties the board also in the middle of a stroke.
    p.move(120, 115);
    // The button stays down through clear and the following update, so the unfinished stroke must
    // not come back. The pixel is wholly 0 afterwards, colour included, unlike after the eraser.
    p.button(true);
    p.painter.clear();
    p.painter.update();
    EXPECT_EQ(p.pixel(20, 15), 0u);
}

TEST(Painter, ThePictureFollowsThePlayerThroughItsOwnFile)
{
    PainterFixture p;
    p.log_in("Ann");
    p.stroke({{112, 105}, {130, 125}});
    // A copy, because the board's own pixels change as soon as another player is selected.
    const std::vector<std::uint32_t> anns(p.painter.picture().GetBits(), p.painter.picture().GetBits() + 40 * 30);
    p.log_in("Bob");  // Ann's picture is saved, Bob has none yet
    ASSERT_TRUE(fs::exists(p.picture_file("Ann")));
    // No temporary file may be left beside the finished picture.
    EXPECT_FALSE(fs::exists(p.picture_file("Ann").string() + ".tmp"));
    EXPECT_EQ(p.pixel(20, 15), 0u);
    p.stroke({{115, 110}, {115, 112}});
    // Going back to Ann does two things, both checked below: Bob's short stroke is written to his
    // file and Ann's pixels return exactly as they were.
    p.session.select_profile(p.profiles.find("Ann"));
    EXPECT_EQ(std::vector<std::uint32_t>(p.painter.picture().GetBits(), p.painter.picture().GetBits() + 40 * 30), anns);
    ASSERT_TRUE(fs::exists(p.picture_file("Bob")));

    // A saved picture of another size is not used.
    ImageLib::Image small(3, 3);
    // Bob's file is replaced while Ann is selected, so the board's next save goes to Ann's file
    // and the 3 x 3 picture is still there when Bob is loaded.
    ASSERT_TRUE(ImageLib::SavePng(p.picture_file("Bob").string(), small));
    p.session.select_profile(p.profiles.find("Bob"));
    EXPECT_EQ(std::vector<std::uint32_t>(p.painter.picture().GetBits(), p.painter.picture().GetBits() + 40 * 30),
              std::vector<std::uint32_t>(40 * 30, 0u));
}

void write_painter_file(const fs::path& file, const std::string& bytes)
{
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be resized or loaded at once.
    std::ofstream(file, std::ios::binary) << bytes;
}

// A picture that does not read is moved to a numbered ".bad" name before the board saves over
// its place, and the log says so; the board starts empty.
TEST(Painter, ADamagedPictureIsKeptAsideBeforeTheBoardIsSaved)
{
    const struct {
        const char* name;
        std::string bytes;
        std::uintmax_t size;  // of a file far larger than a painting, made sparse
        // A piece of the reason, expected exactly once in the log.
        const char* said;
    } cases[] = {
        {"not a PNG", "these bytes are no picture", 0, "PNG: "},
        {"cut short", ImageLib::EncodePng(ImageLib::Image(40, 30)).substr(0, 60), 0, "too short"},
        {"huge", "", std::uintmax_t{1} << 30, "too large (1073741824 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PainterFixture p;
        const fs::path file = p.picture_file("Ann");
        fs::create_directories(file.parent_path());
        write_painter_file(file, c.bytes);
        // Growing the empty file sets its length without writing the data. The size 1 << 30 is the
        // 1073741824 bytes that the message names.
        if (c.size)
            fs::resize_file(file, c.size);
        // With ".bad" already taken, the damaged file has to go to ".1.bad", and the earlier one
        // must keep its content.
        write_painter_file(file.string() + ".bad", "an earlier one");
        kovra::testing::LogCapture log;
        p.log_in("Ann");
        EXPECT_EQ(log.count("\"" + file.string() + "\": "), 1) << log.text();
        EXPECT_EQ(log.count(c.said), 1) << log.text();
        EXPECT_EQ(log.count("kept as \"" + file.string() + ".1.bad\""), 1) << log.text();
        EXPECT_EQ(p.pixel(20, 15), 0u);
        p.stroke({{112, 105}, {130, 125}});
        // Nobody else logs in here, so the exit action is what makes the board save the new
        // stroke.
        logic::GameAction exits(logic::GameActionId::program_exits);
        logic::game_packet_sender(p.session.game_actions())->send(exits);
        EXPECT_EQ(platform::testing::TempDir::read(file.string() + ".bad"), "an earlier one");
        // The huge file is compared by size alone, which avoids reading a gigabyte into memory.
        if (c.size)
            EXPECT_EQ(fs::file_size(file.string() + ".1.bad"), c.size);
        else
            EXPECT_EQ(platform::testing::TempDir::read(file.string() + ".1.bad"), c.bytes);
        // The picture's own name now holds a readable painting of the board's width, so the save
        // went through after the damaged file was moved.
        const auto saved = ImageLib::ReadPng(file.string());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->width, 40);
    }
}

// What stands in the picture's place but cannot be read is reported and never replaced.
TEST(Painter, APictureThatCannotBeReadIsLeftInPlace)
{
    const struct {
        const char* name;
        // Puts something other than a regular file at the picture's path; its parent folder exists
        // by then.
        std::function<void(const fs::path&)> make;
        const char* said;
    } cases[] = {
        {"folder", [](const fs::path& file) { fs::create_directories(file / "inside"); }, "a folder"},
        {"named pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "a named pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PainterFixture p;
        const fs::path file = p.picture_file("Ann");
        fs::create_directories(file.parent_path());
        c.make(file);
        // One capture spans both the login and the exit, so the failed load and the failed save
        // must each be reported once.
        kovra::testing::LogCapture log;
        p.log_in("Ann");  // at once: opening the pipe would block
        EXPECT_EQ(log.count("Cannot load the painting \"" + file.string() + "\": " + c.said), 1) << log.text();
        p.stroke({{112, 105}, {130, 125}});
        logic::GameAction exits(logic::GameActionId::program_exits);
        logic::game_packet_sender(p.session.game_actions())->send(exits);
        EXPECT_EQ(log.count("Cannot save \"" + file.string() + "\": " + c.said), 1) << log.text();
        // Looks at the entry itself without opening it, which matters for the pipe. Unlike a
        // damaged picture, it is not moved to a ".bad" name either.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file)));
        EXPECT_FALSE(fs::is_regular_file(file));
        EXPECT_FALSE(fs::exists(file.string() + ".bad"));
    }
}

// There is no login, so the stroke belongs to no player. Even the "Painter" folder, where every
// player's path begins, must not appear.
TEST(Painter, NobodyLoggedInAtTheExitSavesNothing)
{
    PainterFixture p;
    p.stroke({{112, 105}, {130, 125}});
    logic::GameAction exits(logic::GameActionId::program_exits);
    logic::game_packet_sender(p.session.game_actions())->send(exits);
    EXPECT_FALSE(fs::exists(p.user_folder.path() / "Painter"));
}

// An ordinary name is used as it stands. One that is empty, is made of dots, holds a separator or
// control character, or starts with ".~" becomes ".~" and two hex digits for each byte of the
// whole name: "a\b" has the bytes 61 5c 62 and gives ".~615c62".
TEST(Painter, EveryPlayerNameStaysOneFolderBelowThePaintersFolder)
{
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"Ann", "Painter/Ann/image.png"},
        {"Anna Maria", "Painter/Anna Maria/image.png"},
        {"\xC0\xED\xFF", "Painter/\xC0\xED\xFF/image.png"},  // a Windows-1251 name, kept as it is
        {"", "Painter/.~/image.png"},
        {".", "Painter/.~2e/image.png"},
        {"..", "Painter/.~2e2e/image.png"},
        {"../x", "Painter/.~2e2e2f78/image.png"},
        {"/etc", "Painter/.~2f657463/image.png"},
        {"a\\b", "Painter/.~615c62/image.png"},
        {"tab\t", "Painter/.~74616209/image.png"},
        {".~41", "Painter/.~2e7e3431/image.png"},  // never the spelling of another name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Painter::picture_path(c.name), c.path);
    }
}

// A removed player's picture goes, with its folder when nothing else lies there; nothing is
// removed through a symbolic link or for a name that would climb out of the painter's folder.
TEST(Painter, ARemovedPlayersPictureGoesAndNothingOutsideIt)
{
    namespace fs = std::filesystem;
    const platform::testing::TempDir root;
    // The closing slash is needed, since the relative picture path is appended to this string.
    const std::string user = (root / "user").string() + "/";
    const auto picture = [&](const std::string& name) { return fs::path(user + Painter::picture_path(name)); };
    const auto write = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "picture";
    };
    write(picture("Ann"));
    write(picture("Bob"));
    // A second file in Bob's folder, so the picture can go but the folder has to stay.
    write(picture("Bob").parent_path() / "kept.txt");
    write(root / "elsewhere/image.png");
    // Cid's folder is a link to "elsewhere", where an image.png lies. The link's parent folder
    // must exist already; writing Ann's picture made it.
    fs::create_directory_symlink(root / "elsewhere", picture("Cid").parent_path());
    write(root / "user/image.png");  // where ".." would lead

    // "Nobody" never had a picture, so removing one that is absent has to pass quietly.
    for (const char* name : {"Ann", "Bob", "Cid", "..", "Nobody"})
        Painter::remove_picture(user, name);
    EXPECT_FALSE(fs::exists(picture("Ann").parent_path()));
    EXPECT_FALSE(fs::exists(picture("Bob")));
    EXPECT_TRUE(fs::exists(picture("Bob").parent_path() / "kept.txt"));
    // For Cid both the link and the picture behind it survive.
    EXPECT_TRUE(fs::exists(root / "elsewhere/image.png"));
    EXPECT_TRUE(fs::is_symlink(picture("Cid").parent_path()));
    EXPECT_TRUE(fs::exists(root / "user/image.png"));
}

}  // namespace
}  // namespace kovra::game::gui
