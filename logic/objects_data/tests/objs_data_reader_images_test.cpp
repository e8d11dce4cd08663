// The reader's image and editor side: representations, masks and their file, the level's lists
// and the object files written for the level editor, the order of the tables.

#include "logic/objects_data/objs_data_reader.h"

#include "base/config/config_store.h"
#include "base/exception.h"
#include "base/testing/log_capture.h"
#include "core/session/session.h"
#include "core/player/profiles.h"
#include "core/skin/skin_images.h"
#include "core/tests/bytes.h"
#include "logic/actions/session_game_actions.h"
#include "logic/level/level_marking.h"
#include "logic/level/play_params.h"
#include "logic/objects_data/mask_data.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/shadow_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/level_files.h"
#include "logic/testing/objs_data_manager_fixture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace kovra::game::core {
namespace {

namespace fs = std::filesystem;
using logic::RepresentationType;
using Name = BasicStrDup<char>;

Name name(const std::string& text)
{
    return Name(text);
}

// Images that exist for the listed paths; every request is recorded.
struct FakeSkinImages final : SkinImages {
    // The fake installs itself as the process-wide image source and the destructor sets that
    // source back to null, not to an earlier one, so two fakes must not overlap. The tests declare
    // it before their reader, so it is still in place when the reader is destroyed.
    FakeSkinImages() { set_skin_images(this); }
    ~FakeSkinImages() override { set_skin_images(nullptr); }
    // The " (no cache)" suffix puts the flag into the recorded text, so one string comparison
    // checks both path and flag. A hit is a new 2 by 2 image at each call, which cannot be
    // mistaken for the 1 by 1 image the reader makes for a contour.
    std::shared_ptr<PixelImage> get_image(const std::string& path, bool no_cache) override
    {
        requests.push_back(path + (no_cache ? " (no cache)" : ""));
        return existing.contains(path) ? std::make_shared<ArgbImage>(2, 2) : nullptr;
    }
    std::set<std::string> existing;
    std::vector<std::string> requests;
};

// The values are put into the application's single store first and load_values() runs last, so the
// settings have to be complete when this is called. Readers in the same process share that store.
void configure(const std::map<std::string, std::string>& values)
{
    corvel::ConfigStore& store = corvel::application_config();
    (void)store.load("");
    for (const auto& [key, value] : values)
        store.set(key, value);
    (void)store.load_values();
}

// A working folder of its own (the mask data file lies at a path relative to it) holding a copy
// of the object files beside the tests as the objects folder.
class ReaderFiles : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the temporary folder exists and
    // is already the working folder when the files are copied into it.
    ReaderFiles()
    {
        // copy_file() does not create the target's folder, so it has to be made before the loop.
        fs::create_directories(dir / "objects");
        for (const char* file : {"Static.xml", "Animated.xml", "Compound.xml", "shadows.xml", "light_sources.xml"})
            fs::copy_file(logic::testing::objects_fixture_path(file), dir / "objects" / file);
        // The short images folder "img" is what the expected request paths in the tests begin
        // with.
        configure({{"data/@objects_folder", (dir / "objects").string()}, {"data/@objects_images_folder", "img"}});
    }
    // The store outlives the fixture, so the paths into the temporary folder are taken out before
    // the folder itself goes.
    ~ReaderFiles() override { configure({}); }

    // This is the same file the reader reaches through the bare relative path, because the working
    // folder is the temporary one.
    [[nodiscard]] fs::path mask_file() const { return dir / kMaskDataPath; }

    // The order of these two members matters: in_dir is built from dir's path, and on the way out
    // it is destroyed first, while the folder still exists.
    const platform::testing::TempDir dir;
    const logic::testing::CurrentDir in_dir{dir.path()};
};

// An extension of three letters is cut off, so "Key.png" and "Key" ask for the same path, while
// "a.b" and "Lock.jpeg" keep theirs. A name that climbs out with ".." or is absolute yields no
// image and does not even reach the image source.
TEST_F(ReaderFiles, IconsAndPartsComeFromTheImagesFolderWithoutAThreeLetterExtension)
{
    FakeSkinImages images;
    images.existing = {"img/Representations/Icons/Key", "img/Representations/Parts/a.b", "img/shadows/lamp.png"};
    ObjsDataReader reader;
    const struct {
        const char* name;
        RepresentationType type;
        // Null means that no request at all may be made, which is a stricter check than an image
        // that is asked for and not found.
        const char* request;
        bool found;
    } cases[] = {
        {"Key.png", RepresentationType::icon, "img/Representations/Icons/Key", true},
        {"Key", RepresentationType::icon, "img/Representations/Icons/Key", true},
        {"a.b", RepresentationType::part, "img/Representations/Parts/a.b", true},
        {"Lock.jpeg", RepresentationType::icon, "img/Representations/Icons/Lock.jpeg", false},
        {"../../secret.png", RepresentationType::icon, nullptr, false},
        {"/etc/passwd", RepresentationType::part, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        images.requests.clear();
        // The two calls differ in the flag they pass on: image_representation() with false makes a
        // plain request, while load_representation() asks past the cache. The record is cleared
        // between them so that each is checked alone.
        const auto image = reader.image_representation(c.name, c.type, false);
        EXPECT_EQ(image != nullptr, c.found);
        EXPECT_EQ(images.requests, c.request ? std::vector<std::string>{c.request} : std::vector<std::string>{});
        images.requests.clear();
        EXPECT_EQ(reader.load_representation(c.name, c.type), c.found);
        EXPECT_EQ(images.requests,
                  c.request ? std::vector<std::string>{std::string(c.request) + " (no cache)"} : std::vector<std::string>{});
    }
    images.requests.clear();
    // Shadow images keep their extension, unlike icons and parts: "lamp.png" is requested as
    // "img/shadows/lamp.png".
    EXPECT_TRUE(load_shadow_image("lamp.png", false));
    EXPECT_EQ(images.requests, std::vector<std::string>{"img/shadows/lamp.png"});
    EXPECT_FALSE(load_shadow_image("../lamp.png", false));
    EXPECT_EQ(obj_image_path("chest.png"), "img/chest.png");
}

// Contours do not come from the skin images, so the fake must record nothing through the whole
// test. Loading one reports success without a request or a log line, both directly and through the
// loader callback in the table set.
TEST_F(ReaderFiles, ContoursComeFromTheirCacheOrAsANewImageOfOnePixel)
{
    FakeSkinImages images;
    ObjsDataReader reader;
    kovra::testing::LogCapture log;
    EXPECT_TRUE(reader.load_representation("door", RepresentationType::contour));
    EXPECT_TRUE(reader.data()->representation_loader("door", RepresentationType::contour));
    EXPECT_TRUE(images.requests.empty());
    EXPECT_EQ(log.text(), "");

    // Without a cached contour each call makes another image and logs a line. The result is not
    // put into the cache, so two calls give two different pointers and two log lines.
    const auto first = reader.image_representation("door", RepresentationType::contour, false);
    const auto second = reader.image_representation("door", RepresentationType::contour, false);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->width(), 1);
    EXPECT_EQ(first->height(), 1);
    EXPECT_EQ(log.count("ObjsDataReader::image_representation(door, representation_contour\n"), 2);

    const auto cached = std::make_shared<ArgbImage>(5, 4);
    // contours() hands out the cache itself, so a test can plant an entry. A planted image is
    // returned as the same pointer, and reading the common objects empties the cache.
    reader.contours()["door"] = cached;
    EXPECT_EQ(reader.image_representation("door", RepresentationType::contour, false), cached);
    reader.read_common_objs(false);
    EXPECT_TRUE(reader.contours().empty());
    EXPECT_TRUE(images.requests.empty());
}

// The table set is shared and can outlive the reader, as it does here through the outer pointer.
// The reader's destructor therefore has to clear the callback, or a later call would reach a
// destroyed reader.
TEST_F(ReaderFiles, TheTableSetsLoaderGoesWithTheReader)
{
    std::shared_ptr<logic::ObjsDataManager::Data> data;
    {
        ObjsDataReader reader;
        data = reader.data();
        EXPECT_TRUE(data->representation_loader);
    }
    EXPECT_FALSE(data->representation_loader);
}

TEST_F(ReaderFiles, TablesAndLevelListsAreInTheNamesOrder)
{
    // Pooled in an order that is not the alphabet's: the pool's addresses must not decide.
    for (const char* text : {"zebra", "mango", "apple", "kiwi"})
        (void)name(text);
    ObjsDataReader reader;
    for (const char* text : {"kiwi", "apple", "zebra", "mango"}) {
        // Each object goes in once through add_level_obj_data(), which fills both the table and
        // the level's list. The insertion order kiwi, apple, zebra, mango differs from the
        // alphabet and from the pooling order above, so neither can pass for sorting.
        auto obj = std::make_shared<logic::StaticObjData>();
        obj->set_presentation(name(text), name(text));
        reader.add_level_obj_data(obj);
    }
    std::vector<std::string> table_order;
    for (const auto& [key, record] : reader.data()->objs)
        table_order.push_back(key.str());
    EXPECT_EQ(table_order, (std::vector<std::string>{"apple", "kiwi", "mango", "zebra"}));
    std::vector<std::string> level_order;
    for (const auto& obj : reader.level_objs_data())
        level_order.push_back(obj->name.str());
    EXPECT_EQ(level_order, table_order);
}

// Candidates are "mask_", the given name and a counter from 0. Number 0 is taken by an object and
// number 1 by a presentation, so the first free one is 2; a check of one table alone would return
// a name already in use.
TEST_F(ReaderFiles, FreeMaskNamesSkipObjectAndPresentationNames)
{
    ObjsDataReader reader;
    EXPECT_EQ(reader.free_mask_name("door"), "mask_door_0");
    auto obj = std::make_shared<logic::StaticObjData>();
    obj->set_presentation(name("mask_door_0"), name("x"));
    reader.add_obj_data(obj);
    auto presentation = std::make_shared<logic::PresentationData>();
    presentation->id = name("mask_door_1");
    reader.add_presentation_data(presentation);
    EXPECT_EQ(reader.free_mask_name("door"), "mask_door_2");
}

TEST_F(ReaderFiles, ARemovedMaskFreesItsName)
{
    ObjsDataReader reader;
    auto mask = std::make_shared<MaskData>("mask_door_0", math::Point2f(1, 2), nullptr, math::Point2f(0, 0));
    // Registering gives the mask an object and a presentation under its own name. Removal has to
    // undo both as well as the mask entry, because any of them left behind could keep number 0
    // occupied.
    mask->register_in(reader);
    reader.add_mask_data(mask);
    EXPECT_EQ(reader.free_mask_name("door"), "mask_door_1");
    reader.remove_mask_data("mask_door_0");
    EXPECT_FALSE(reader.mask_data("mask_door_0"));
    EXPECT_FALSE(reader.obj_data(name("mask_door_0")));
    EXPECT_FALSE(reader.presentation_data(name("mask_door_0")));
    EXPECT_EQ(reader.free_mask_name("door"), "mask_door_0");
    reader.remove_mask_data("mask_door_0");  // gone already: nothing happens
    EXPECT_TRUE(reader.masks().empty());
}

// The mask data file of one mask "lid" under the key "lid".
core::testing::Bytes mask_file_bytes()
{
    // The body is built apart because its byte length stands in front of it in the file. It holds
    // the name, two points, the count 2 with the cells 5 and 6, the offset (1, 2), then width 2
    // and height 1.
    core::testing::Bytes body;
    body.u8(0).text("lid").f32(10).f32(20).f32(8).f32(18).u32(2).u8(5).u8(6).i32(1).i32(2).u32(2).u32(1);
    core::testing::Bytes file;
    // The header takes 21 bytes and the single byte after it is number 21, so the mask count
    // starts at byte 22. The damaged-file test cuts and patches at these positions.
    file.header().u8(0).u32(1).text("lid");
    file.u32(2).new_name("class kovra::game::core::MaskData").u32(static_cast<std::uint32_t>(body.data.size()));
    file.raw(body.data).new_block(3, core::testing::Bytes().new_name("long"));
    return file;
}

TEST_F(ReaderFiles, MaskDataFileIsWrittenAndReadBack)
{
    {
        ObjsDataReader reader;
        auto mask = std::make_shared<MaskData>("lid", math::Point2f(10, 20), nullptr, math::Point2f(8, 18));
        // The grid is 4 wide and 2 high, and its filled cells 6 and 7 lie in row 1, columns 2 and
        // 3. Cutting away the empty border leaves 2 by 1 cells and moves the offset from (-1, 1)
        // by (2, 1) to (1, 2), which is what the expected bytes hold.
        mask->set_cells({0, 0, 0, 0, 0, 0, 5, 6}, {-1, 1}, 4, 2);
        reader.add_mask_data(mask);
        ASSERT_TRUE(reader.write_mask_data());
        EXPECT_EQ(platform::testing::TempDir::read(mask_file()), mask_file_bytes().data);
    }
    ObjsDataReader reader;
    const logic::ObjsDataManager manager(reader.data());
    reader.read_common_objs(true);
    ASSERT_EQ(reader.masks().size(), 1u);
    const auto lid = reader.mask_data("lid");
    ASSERT_TRUE(lid);
    EXPECT_EQ(lid->reader(), &reader);
    EXPECT_EQ(lid->cells(), (std::vector<std::uint8_t>{5, 6}));
    EXPECT_EQ(lid->offset(), math::Point2i(1, 2));
    // Each cell becomes the alpha byte of a pixel with its colour bits at zero, so cell 5 gives
    // 0x05000000.
    EXPECT_EQ(lid->mask_image()->bits(), (std::vector<std::uint32_t>{0x05000000u, 0x06000000u}));
    EXPECT_TRUE(manager.obj_data_exists(name("lid")));
    // The draw offset is the first point minus the second point moved by the cut offset: (10, 20)
    // - ((8, 18) + (1, 2)) = (1, 0).
    EXPECT_EQ(manager.presentation_data(name("lid"))->draw_offset, math::Point2f(10 - 9, 20 - 20));
    EXPECT_EQ(reader.mask_data("none"), nullptr);

    // Widening for the editor and cutting again leave the stored form as it was.
    reader.update_masks_for_editing();
    // The stored 2 by 1 grid grows to 3 by 3 for editing, so it has to be cut again before writing
    // for the file to come out byte for byte the same.
    EXPECT_EQ(lid->width(), 3u);
    EXPECT_EQ(lid->height(), 3u);
    reader.update_masks_for_play();
    ASSERT_TRUE(reader.write_mask_data());
    EXPECT_EQ(platform::testing::TempDir::read(mask_file()), mask_file_bytes().data);

    // A missing file is no error and empties the masks, in contrast to a damaged one, which throws
    // and keeps them.
    fs::remove(mask_file());
    reader.read_mask_data();
    EXPECT_TRUE(reader.masks().empty());
}

// Reading must finish before the reader's masks are replaced. The test loads a whole file first
// and then checks after each refusal that the very same mask object is still there, not an equal
// copy.
TEST_F(ReaderFiles, ADamagedMaskDataFileIsRefusedNamingItAndTheMasksStay)
{
    const std::string whole = mask_file_bytes().data;
    std::string claims_more = whole;
    claims_more.replace(22, 4, std::string("\xFF\xFF\x00\x00", 4));  // 65535 masks
    std::string unknown_class = whole;
    // The replacement has the same length as the original, so the lengths and positions in the
    // stream stay right and the class name is the one thing wrong.
    unknown_class.replace(unknown_class.find("MaskData"), 8, "MaskDatX");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"header only", whole.substr(0, 21)},
        {"cut in the body", whole.substr(0, whole.size() - 20)},
        {"cut in the counting block", whole.substr(0, whole.size() - 2)},
        {"more masks claimed than bytes", claims_more},
        {"an unknown class", unknown_class},
        {"not an object stream", "hello, world"},
    };
    ObjsDataReader reader;
    dir.write(kMaskDataPath, whole);
    reader.read_mask_data();
    const auto lid = reader.mask_data("lid");
    ASSERT_TRUE(lid);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(kMaskDataPath, c.bytes);
        // Reaching the line after the read means nothing was thrown, which is recorded as a
        // failure. The message must contain the file's path so that a user can tell which file is
        // damaged.
        try {
            reader.read_mask_data();
            ADD_FAILURE() << "read";
        } catch (const io::Failure& failure) {
            EXPECT_NE(std::string(failure.what()).find(kMaskDataPath), std::string::npos) << failure.what();
        }
        EXPECT_EQ(reader.mask_data("lid"), lid);
        EXPECT_EQ(reader.masks().size(), 1u);
    }
}

TEST_F(ReaderFiles, TheMaskDataFileIsWrittenAtTheEndOnlyWhenCheating)
{
    for (const bool cheating : {false, true}) {
        SCOPED_TRACE(cheating);
        // The file is removed before each round, so its presence at the end can be due to that
        // round's reader alone.
        fs::remove(mask_file());
        configure({{"data/@objects_folder", (dir / "objects").string()}, {"debug/@cheating", cheating ? "1" : "0"}});
        {
            ObjsDataReader reader;
            auto mask = std::make_shared<MaskData>("lid", math::Point2f(10, 20), nullptr, math::Point2f(8, 18));
            mask->set_cells({5, 6}, {1, 2}, 2, 1);
            reader.add_mask_data(mask);
        }
        EXPECT_EQ(fs::exists(mask_file()), cheating);
    }
}

TEST_F(ReaderFiles, LevelObjectsAndShadowsAreSavedForTheEditorAndReadBack)
{
    const std::string level = fs::path(logic::testing::objects_fixture_path("")).parent_path().parent_path() / "level";
    ObjsDataReader reader;
    reader.read_common_objs(true);
    reader.read_objs_files({level + "/level_objs.xml", level + "/level_shadows.xml", level + "/level_light_sources.xml"});
    // One more object, whose presentation is registered but not among the level's.
    auto extra = std::make_shared<logic::StaticObjData>();
    // The presentation "vase" comes from the common files, so it is in the table but not in the
    // level's list. Saving looks among the level's presentations, hence the single report below
    // and an object saved without its state.
    extra->set_presentation(name("extra"), name("vase"));
    reader.add_level_obj_data(extra);

    kovra::testing::LogCapture log;
    // The folder "saved" does not exist yet, so saving has to create it.
    ASSERT_TRUE(reader.save_objs((dir / "saved/objs.xml").string()));
    EXPECT_EQ(log.count("EXPECT: "), 1) << log.text();
    EXPECT_EQ(log.expectations("it != presentations.end()"), 1);
    ASSERT_TRUE(reader.save_shadows((dir / "saved/shadows.xml").string()));

    ObjsDataReader other;
    other.read_objs_files((dir / "saved/objs.xml").string(), (dir / "saved/shadows.xml").string(), "");
    const auto names = [](const NameSet& set) {
        std::vector<std::string> texts;
        for (const Name& n : set)
            texts.push_back(n.str());
        return texts;
    };
    EXPECT_EQ(names(other.level_obj_names()), (std::vector<std::string>{"barrel", "chest", "extra"}));
    EXPECT_EQ(names(other.level_presentation_names()), names(reader.level_presentation_names()));
    EXPECT_EQ(names(other.level_shadow_names()), (std::vector<std::string>{"chest", "lamp"}));
    for (const Name& id : reader.level_presentation_names()) {
        SCOPED_TRACE(id.str());
        // The two readers hold separate records, so the values are compared and not the pointers.
        EXPECT_EQ(*other.presentation_data(id), *reader.presentation_data(id));
    }
    EXPECT_TRUE(other.obj_data(name("extra"))->states.empty());  // its presentation was left out

    // Names without registered data are left out of the lists and the files, and reported.
    reader.add_level_shadow_data([] {
        auto shadow = std::make_shared<logic::ShadowData>();
        shadow->file_name = "gone";
        return shadow;
    }());
    // Erasing straight from the table leaves the name in the level's list. That is the mismatch
    // wanted here: three names are listed and two records are returned.
    reader.data()->shadows.erase(name("gone"));
    log.clear();
    EXPECT_EQ(reader.level_shadows_data().size(), 2u);
    EXPECT_EQ(log.count("EXPECT: "), 1) << log.text();
    EXPECT_EQ(log.expectations("shadow_data_"), 1);

    // A file that cannot be written is said so and leaves what stood there.
    fs::create_directories(dir / "blocked" / "objs.xml");
    log.clear();
    EXPECT_FALSE(reader.save_objs((dir / "blocked/objs.xml").string()));
    EXPECT_EQ(log.count("EXPECT: saved\n"), 1);
}

TEST_F(ReaderFiles, TheSessionOwnsItsReader)
{
    const platform::testing::TempDir home;
    Profiles profiles;
    auto reader = std::make_shared<ObjsDataReader>();
    // The weak pointer watches the reader without owning it. The shared one is moved into the
    // session, so expiry after the scope shows that the session held the last owner.
    const std::weak_ptr<ObjsDataReader> watched = reader;
    {
        SingleSession session(profiles, home.path().string() + "/", std::make_unique<logic::SessionGameActions>(),
                              std::move(reader));
        EXPECT_EQ(session.objs_data_reader(), watched.lock().get());
    }
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace kovra::game::core
