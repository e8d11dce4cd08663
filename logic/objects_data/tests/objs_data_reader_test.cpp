/*
 * Checks how the reader fills the object, presentation, shadow and light source tables from XML
 * files and how later reads change them. The fixture copies the object files into a temporary
 * folder and names it in the application's configuration; a read then fills the reader's tables,
 * which the tests query through a manager built on the same shared data. Much rests on identity: a
 * record that is read again must stay the same shared object with fresh values, so tests keep
 * pointers from before a read and compare them after it. Reports are checked through a log
 * capture, which has to exist before the read it watches.
 */
#include "logic/objects_data/objs_data_reader.h"

#include "base/config/config_store.h"
#include "base/exception.h"
#include "base/io/ofstream.h"
#include "base/io/stream_values.h"
#include "base/xml/xml_node_reader.h"
#include "base/testing/log_capture.h"
#include "logic/objects_data/animated_obj_data.h"
#include "logic/objects_data/compound_obj_data.h"
#include "logic/objects_data/light_source_presentation_data.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/shadow_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/objs_data_manager_fixture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

namespace kovra::game::core {
namespace {

namespace fs = std::filesystem;
using logic::testing::objects_fixture_path;
using Name = BasicStrDup<char>;

Name name(const char* text)
{
    return Name(std::string(text));
}

// The result is a sorted set, so the comparisons do not depend on the order in which a NameSet
// yields its names.
std::set<std::string> names_of(const NameSet& names)
{
    std::set<std::string> texts;
    for (const Name& n : names)
        texts.insert(n.str());
    return texts;
}

// Works for the tables whose keys are names. Comparing the whole key set with a literal one
// catches surplus records as well as missing ones.
template <class Table>
std::set<std::string> keys_of(const Table& table)
{
    std::set<std::string> texts;
    for (const auto& [key, record] : table)
        texts.insert(key.str());
    return texts;
}

// A copy of the object files beside the tests in a folder of its own, set as the objects folder.
class ObjsDataReaderTest : public ::testing::Test {
protected:
    // The reader member is already built when this body sets the folder, so the tests rely on the
    // folder being looked up at reading time and not at construction.
    ObjsDataReaderTest()
    {
        fs::create_directories(objects);
        for (const char* file : {"Static.xml", "Animated.xml", "Compound.xml", "shadows.xml", "light_sources.xml"})
            fs::copy_file(objects_fixture_path(file), objects / file);
        corvel::application_config().set("data/@objects_folder", objects.string());
        corvel::application_config().load_values();
    }

    // Writes the optional file of factors in the form the reader expects: one zero byte, then the
    // container, each entry being a presentation's name followed by a four-byte float.
    void write_scalings(const std::map<std::string, float>& scalings) const
    {
        io::OFStream out((objects / "scalings.dat").c_str());
        io::write_pod<1>(out, std::uint8_t{0});
        io::write_container(out, scalings, [](io::OStream& o, const std::pair<const std::string, float>& entry) {
            io::write_string(o, entry.first);
            io::write_pod<4>(o, entry.second);
        });
        // The tests read the file or ask its size right after this call, so the stream is closed
        // explicitly to have everything on disk.
        out.close();
    }

    // The level's files are read where they lie, in a folder "level" two parents up from the
    // fixture path, and are not part of the temporary copy.
    [[nodiscard]] std::string level_file(const char* name) const
    {
        return (fs::path(objects_fixture_path("")).parent_path().parent_path() / "level" / name).string();
    }

    // The declaration order is needed: the objects path is built from dir, and the manager takes
    // the table set of a reader that must exist by then.
    const platform::testing::TempDir dir;
    const fs::path objects = dir / "objects";
    ObjsDataReader reader;
    logic::ObjsDataManager manager{reader.data()};
};

TEST_F(ObjsDataReaderTest, CommonFilesFillEveryTable)
{
    const kovra::testing::LogCapture log;
    reader.read_common_objs(true);

    EXPECT_EQ(keys_of(manager.data()->objs),
              (std::set<std::string>{"barrel", "key", "vase", "lamp", "ghost", "clock", "bird", "shelf"}));
    // The static and compound records have plain names here, while those of the animated objects
    // carry the name of an image with its extension. Later tests look them up in that form.
    EXPECT_EQ(keys_of(manager.data()->presentations),
              (std::set<std::string>{"barrel_closed", "barrel_open", "key", "vase", "vase_broken", "lamp",
                                     "clock_idle.png", "clock_ring.png", "clock_open.png", "bird.png", "bird_sleeping.png",
                                     "shelf_empty", "shelf_book", "shelf_full"}));
    EXPECT_EQ(manager.shadow_names().size(), 2u);
    EXPECT_EQ(manager.shadow_data(name("lamp"))->junction_point, math::Point2f(12.5f, 3));
    const auto candle = manager.light_source_presentation_data(name("candle"));
    ASSERT_TRUE(candle);
    EXPECT_EQ(candle->lighting_image_default, "candle_glow.png");
    ASSERT_EQ(candle->light_source_animations.size(), 1u);
    EXPECT_EQ(candle->light_source_animations[0].lighting_animation.keys.size(), 2u);

    // Each record is of its file's kind and reads through the registry's queries.
    EXPECT_EQ(manager.obj_data(name("barrel"))->kind, logic::ObjData::static_kind);
    EXPECT_EQ(manager.obj_data(name("clock"))->kind, logic::ObjData::animated_kind);
    EXPECT_EQ(manager.obj_data(name("shelf"))->kind, logic::ObjData::compound_kind);
    EXPECT_EQ(logic::first_presentation_name(manager, name("clock")), name("clock_idle.png"));
    // The title key is the prefix "t_" and a presentation's name, here "barrel_open" and not
    // "barrel_closed".
    EXPECT_EQ(logic::takeable_title_key(manager, *manager.obj_data(name("barrel"))), "t_barrel_open");

    // Only the object without states is reported: "scalings.dat" is optional, every other file is there.
    EXPECT_EQ(log.count("EXPECT: "), 1) << log.text();
    EXPECT_EQ(log.expectations("!obj_data->states.empty()"), 1);
    EXPECT_EQ(reader.objs_added_count(), 5u);  // the static ones; animated and compound objects are made in place
    // The count is of additions and not of table entries: the static file leaves six presentations
    // in the table, and the second addition of "lamp" makes seven. Those of the animated and
    // compound objects are not counted.
    EXPECT_EQ(reader.presentations_added_count(), 7u);  // "lamp" is read at both of its states
}

// A reload updates the shared records in place, so pointers held elsewhere stay good. The sizes
// guard against appending: the bird's one state would become two if the old lists were not
// replaced.
TEST_F(ObjsDataReaderTest, AReloadReadsEveryRecordAsTheFirstReadDid)
{
    reader.read_common_objs(true);
    const auto bird = manager.obj_data(name("bird"));
    const auto shelf = manager.obj_data(name("shelf"));
    const auto barrel = manager.obj_data(name("barrel"));
    ASSERT_TRUE(bird && shelf && barrel);
    // The names are copied here, so the later comparison is between the state before and after the
    // reload and not of a list with itself.
    const auto bird_presentations = bird->presentations_names();
    EXPECT_EQ(bird->states.size(), 1u);

    reader.read_common_objs(true);
    EXPECT_EQ(manager.obj_data(name("bird")), bird);
    EXPECT_EQ(bird->states.size(), 1u);
    EXPECT_EQ(bird->presentations_names(), bird_presentations);
    EXPECT_EQ(dynamic_cast<const logic::CompoundObjData&>(*shelf).steps.size(), 2u);
    EXPECT_EQ(barrel->states.size(), 2u);
}

// A factor applies to the junction point of the presentation it names, whichever kind of object
// that belongs to: the three factors cover a static, an animated and a compound one. For
// "barrel_open" the file's (40, 90) times 0.5 gives (20, 45).
TEST_F(ObjsDataReaderTest, ScalingsMultiplyJunctionPointsOnceAtEveryRead)
{
    write_scalings({{"barrel_open", 0.5f}, {"clock_idle.png", 2.0f}, {"shelf_full", 0.25f}});
    reader.read_common_objs(true);
    EXPECT_EQ(reader.scalings().size(), 3u);
    const auto barrel_open = manager.presentation_data(name("barrel_open"));
    EXPECT_EQ(barrel_open->junction_point, math::Point2f(20, 45));
    EXPECT_EQ(manager.presentation_data(name("clock_idle.png"))->junction_point, math::Point2f(40, 80));
    EXPECT_EQ(manager.presentation_data(name("shelf_full"))->junction_point, math::Point2f(15, 25));
    // A presentation without an entry keeps the point from its file.
    EXPECT_EQ(manager.presentation_data(name("barrel_closed"))->junction_point, math::Point2f(40, 80));

    reader.read_common_objs(true);  // a reload scales the fresh values, not the scaled ones
    EXPECT_EQ(manager.presentation_data(name("barrel_open")), barrel_open);
    // Scaling the already scaled point would give (10, 22.5) here, so this value shows that the
    // read starts from the file again.
    EXPECT_EQ(barrel_open->junction_point, math::Point2f(20, 45));

    // Without the file the old factors must be dropped too. If they stayed, the point would come
    // out as (20, 45) again and not as the unscaled (40, 90).
    fs::remove(objects / "scalings.dat");
    reader.read_common_objs(true);
    EXPECT_TRUE(reader.scalings().empty());
    EXPECT_EQ(barrel_open->junction_point, math::Point2f(40, 90));
}

TEST_F(ObjsDataReaderTest, DamagedScalingsFileIsRefusedNamingIt)
{
    write_scalings({{"barrel_open", 0.5f}, {"lamp", 2.0f}});
    // A good read first, so that there are two factors which the refused reads could lose.
    reader.read_scalings();
    const auto full = fs::file_size(objects / "scalings.dat");
    // The sizes go down, so each step cuts the file further. In the other order resize_file()
    // would lengthen the file again and fill the gap with zeros, which is a different kind of
    // damage.
    for (const auto size : {full - 3, std::uintmax_t{22}, std::uintmax_t{5}}) {
        SCOPED_TRACE(size);
        fs::resize_file(objects / "scalings.dat", size);
        try {
            // The failure has to pass through the reading of the common files; an absent scalings
            // file is accepted, a broken one is not.
            reader.read_common_objs(true);
            ADD_FAILURE() << "read";
        } catch (const io::Failure& failure) {
            EXPECT_NE(std::string(failure.what()).find((objects / "scalings.dat").string()), std::string::npos)
                << failure.what();
        }
        EXPECT_EQ(reader.scalings().size(), 2u);  // the factors read before stay
    }
}

// The table of cases follows the reading order: static, animated, compound, then shadows and light
// sources. A missing static or shadows file is reported and the reading goes on, while a missing
// animated or compound file throws, which leaves the earlier objects in the tables and everything
// after it unread.
TEST_F(ObjsDataReaderTest, MissingFilesAreReportedAndAnimatedOrCompoundEndTheReading)
{
    const struct {
        const char* removed;
        const char* reported;
        // The number is part of the text the reader logs with the error, as in
        // "ObjsDataReader(465)", so it has to be kept equal to what the reader writes there.
        int error_line;  // 0: no error
        std::set<std::string> objects;
        bool shadows_and_lights_read;
    } cases[] = {
        {"Static.xml", "p_FileExists(file_path.c_str())", 0, {"clock", "bird", "shelf"}, true},
        {"Animated.xml", "p_FileExists(file_path.c_str())", 465, {"barrel", "key", "vase", "lamp", "ghost"}, false},
        {"Compound.xml", "p_FileExists(file_path.c_str())", 515,
         {"barrel", "key", "vase", "lamp", "ghost", "clock", "bird"}, false},
        {"shadows.xml", "p_FileExists(shadows_file_path.c_str())", 0,
         {"barrel", "key", "vase", "lamp", "ghost", "clock", "bird", "shelf"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        // Each case gets its own copy with one file taken away, so the fixture's folder stays
        // whole for the next case to copy from.
        const fs::path folder = dir / (std::string("without_") + c.removed);
        fs::copy(objects, folder);
        fs::remove(folder / c.removed);
        corvel::application_config().set("data/@objects_folder", folder.string());
        corvel::application_config().load_values();

        // The fixture's own reader is left aside: a new one per case starts with empty tables, so
        // records from an earlier case cannot hide a missing one.
        ObjsDataReader fresh;
        const logic::ObjsDataManager tables(fresh.data());
        const kovra::testing::LogCapture log;
        // Zero stands for a case that must not throw; there an exception would escape and fail the
        // test.
        if (c.error_line) {
            try {
                fresh.read_common_objs(true);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), "Cannot open" + (folder / c.removed).string());
            }
            EXPECT_EQ(log.count("ObjsDataReader(" + std::to_string(c.error_line) + ")"), 1) << log.text();
        } else {
            fresh.read_common_objs(true);
        }
        EXPECT_EQ(log.expectations(c.reported), 1) << log.text();
        EXPECT_EQ(keys_of(tables.data()->objs), c.objects);
        // The shadows case has its flag false and is singled out by name in the check that
        // follows. Without shadows.xml the lamp's shadow is absent but the candle is present,
        // because the light sources are still read.
        EXPECT_EQ(tables.shadow_exists(name("lamp")), c.shadows_and_lights_read && c.removed != std::string("shadows.xml"));
        EXPECT_EQ(tables.light_source_presentation_data(name("candle")) != nullptr,
                  c.shadows_and_lights_read || c.removed == std::string("shadows.xml"));
    }
}

// A level's files are read over the common ones. A record that is already registered takes the
// level's values in the same shared object, a new one is added, and the others stay; beside the
// tables the reader keeps the names that belong to the level.
TEST_F(ObjsDataReaderTest, LevelFilesRefreshRegisteredRecordsInPlace)
{
    reader.read_common_objs(true);
    const auto barrel = manager.obj_data(name("barrel"));
    const auto barrel_open = manager.presentation_data(name("barrel_open"));
    // The common read has already raised the counters, so the test notes them here and checks the
    // differences.
    const auto presentations_before = reader.presentations_added_count();
    const auto changes_before = reader.level_objs_change_count();

    reader.read_objs_files(level_file("level_objs.xml"), level_file("level_shadows.xml"),
                           level_file("level_light_sources.xml"));

    EXPECT_EQ(manager.presentation_data(name("barrel_open")), barrel_open);  // the same shared record...
    EXPECT_EQ(barrel_open->file_name, "barrel_open_level.png");             // ...with the level's data
    EXPECT_EQ(barrel_open->junction_point, math::Point2f(44, 88));
    EXPECT_TRUE(barrel_open->keys.empty());
    EXPECT_EQ(reader.presentations_added_count(), presentations_before + 3);
    // One read and the two objects "barrel" and "chest" make 1 + 2 = 3.
    EXPECT_EQ(reader.level_objs_change_count(), changes_before + 3);  // once per read, once per object

    EXPECT_EQ(manager.obj_data(name("barrel")), barrel);
    EXPECT_EQ(barrel->group, "Level");
    // The barrel had two states from the common file; the level's single state replaces them and
    // is not added to them.
    ASSERT_EQ(barrel->states.size(), 1u);
    EXPECT_TRUE(manager.obj_data_exists(name("chest")));
    EXPECT_TRUE(manager.obj_data_exists(name("clock")));  // earlier objects stay

    EXPECT_EQ(names_of(reader.level_obj_names()), (std::set<std::string>{"chest", "barrel"}));
    EXPECT_EQ(names_of(reader.level_presentation_names()),
              (std::set<std::string>{"chest", "barrel_open", "barrel_closed"}));
    EXPECT_EQ(names_of(reader.level_shadow_names()), (std::set<std::string>{"chest", "lamp"}));
    // The lamp's shadow had its junction point at (12.5, 3) from the common file, so the level's
    // value has replaced it.
    EXPECT_EQ(manager.shadow_data(name("lamp"))->junction_point, math::Point2f(1, 1));
    EXPECT_TRUE(manager.light_source_presentation_data(name("torch")));
    EXPECT_TRUE(manager.light_source_presentation_data(name("candle")));

    // The next level resets the level's names; files that cannot be opened add nothing, but the
    // light sources are read even without a shadows file.
    reader.read_objs_files(level_file("missing_objs.xml"), level_file("missing_shadows.xml"),
                           level_file("level_light_sources.xml"));
    EXPECT_TRUE(reader.level_obj_names().empty());
    EXPECT_TRUE(reader.level_presentation_names().empty());
    EXPECT_TRUE(reader.level_shadow_names().empty());
}

// Here the reader is new, so "torch" can come from this read alone; in the test before, it was
// already registered when the shadows file was missing.
TEST_F(ObjsDataReaderTest, LightSourcesOfALevelAloneAreReadWithoutAShadowsFile)
{
    reader.read_objs_files(level_file("missing_objs.xml"), level_file("missing_shadows.xml"),
                           level_file("level_light_sources.xml"));
    EXPECT_TRUE(manager.light_source_presentation_data(name("torch")));
    EXPECT_TRUE(manager.data()->objs.empty());
}

// When an object of another kind arrives under a registered name, the fields common to all kinds
// are taken over but the record is not exchanged. The clock stays an animated object with its two
// animated states, although a static one was added.
TEST_F(ObjsDataReaderTest, ARecordMetAgainKeepsItsKindAndItsOwnFields)
{
    reader.read_common_objs(true);
    const auto clock = manager.obj_data(name("clock"));
    auto replacement = std::make_shared<logic::StaticObjData>();
    replacement->set_presentation(name("clock"), name("vase"));
    replacement->randomable = false;
    replacement->group = "Replaced";
    reader.add_level_obj_data(replacement);

    EXPECT_EQ(manager.obj_data(name("clock")), clock);
    EXPECT_EQ(clock->kind, logic::ObjData::animated_kind);
    EXPECT_EQ(clock->group, "Replaced");
    EXPECT_FALSE(clock->randomable);
    EXPECT_EQ(clock->states.size(), 1u);
    const auto* animated = dynamic_cast<const logic::AnimatedObjData*>(clock.get());
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(animated->animated_states.states.size(), 2u);  // the kind's own fields stay
    EXPECT_EQ(names_of(reader.level_obj_names()), std::set<std::string>{"clock"});

    auto shadow = std::make_shared<logic::ShadowData>();
    // A shadow is registered under its file name, so this one meets the existing "lamp" and
    // refreshes it in place.
    shadow->file_name = "lamp";
    shadow->junction_point = {7, 7};
    const auto lamp_shadow = manager.shadow_data(name("lamp"));
    reader.add_level_shadow_data(shadow);
    EXPECT_EQ(manager.shadow_data(name("lamp")), lamp_shadow);
    EXPECT_EQ(lamp_shadow->junction_point, math::Point2f(7, 7));
    EXPECT_EQ(names_of(reader.level_shadow_names()), std::set<std::string>{"lamp"});
}

TEST_F(ObjsDataReaderTest, PresentationsReadOneByOne)
{
    write_scalings({{"chest", 2.0f}});
    // No common read happens in this test, so the factors have to be loaded by hand, and before
    // the first presentation, since they are applied while it is loaded.
    reader.read_scalings();
    corvel::XmlAttributesReader table;
    ASSERT_TRUE(table.load(level_file("level_objs.xml")));

    const auto loaded = reader.load_presentation(table, "obj0/state_0/presentation");
    ASSERT_TRUE(loaded);
    // The factor 2 for "chest" is already applied to the returned record, so the point in the file
    // is (30, 30).
    EXPECT_EQ(loaded->junction_point, math::Point2f(60, 60));
    EXPECT_FALSE(manager.presentation_exists(name("chest")));  // loading registers nothing
    EXPECT_EQ(reader.load_presentation(table, "obj0/nothing_here"), nullptr);

    // Unlike load_presentation(), this call puts the record into the table and returns its name,
    // or an empty name where the path leads to nothing.
    EXPECT_EQ(reader.read_presentation(table, "obj0/state_0/presentation"), name("chest"));
    // The point is (60, 60) and not (120, 120): the second load scaled fresh values from the file.
    EXPECT_EQ(reader.presentation_data(name("chest"))->junction_point, math::Point2f(60, 60));
    EXPECT_TRUE(reader.read_presentation(table, "obj0/nothing_here").empty());

    logic::testing::static_objects_fixture();  // unrelated registry: the reader's tables are its own
    EXPECT_EQ(reader.obj_data(name("chest")), nullptr);
    // Registering through read_presentation() does not raise this counter, although "chest" is now
    // in the table.
    EXPECT_EQ(reader.presentations_added_count(), 0u);
}

}  // namespace
}  // namespace kovra::game::core

namespace kovra::game::core {
namespace {

// A round trip: objects are written through the reader's callback, which supplies the presentation
// for each name, and a second reader loads the result as a level file. The keys "obj0" and "obj1"
// under the root are the form that reading expects.
TEST_F(ObjsDataReaderTest, ObjectsWrittenWithTheRegisteredPresentationsReadBackAsALevelFile)
{
    reader.read_common_objs(true);
    corvel::xml::XmlNodeReader tree;
    const auto root = std::make_shared<corvel::xml::Node>("root");
    // The tree shares ownership of the root, so what is written into the node afterwards is part
    // of the document.
    tree.nodes().push_back(root);
    const auto write = reader.write_presentation_callback();
    manager.obj_data(name("barrel"))->write_xml(*root, "obj0", write);
    manager.obj_data(name("lamp"))->write_xml(*root, "obj1", write);
    const auto file = dir / "written_objs.xml";
    ASSERT_TRUE(tree.write_document(file.string()));

    ObjsDataReader other;
    other.read_objs_files(file.string(), "", "");
    const logic::ObjsDataManager copy(other.data());
    EXPECT_EQ(names_of(other.level_obj_names()), (std::set<std::string>{"barrel", "lamp"}));
    for (const char* id : {"barrel_closed", "barrel_open", "lamp"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(copy.presentation_data(name(id)));
        // The copy lives in another reader's tables, so equality of the values is what counts. No
        // scalings file is present, so no factor shifts the junction points between writing and
        // reading.
        EXPECT_EQ(*copy.presentation_data(name(id)), *manager.presentation_data(name(id)));
    }
    EXPECT_EQ(copy.obj_data(name("barrel"))->states.size(), 2u);
    EXPECT_EQ(copy.obj_data(name("barrel"))->group, "Containers");

    corvel::xml::Node node("presentation");
    const kovra::testing::LogCapture log;
    // A name that is not registered must fail before anything is written: the node keeps no
    // attributes, and the whole log is this one report.
    EXPECT_FALSE(reader.write_presentation(node, name("nowhere")));
    EXPECT_EQ(log.text(), "EXPECT: it != presentations.end()\n");
    EXPECT_TRUE(node.attributes().empty());
}

}  // namespace
}  // namespace kovra::game::core
