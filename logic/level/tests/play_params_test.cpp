/*
 * Checks how the parameters of a level's play are created, parsed from text, stored in a binary
 * stream and read from XML. A PlayParams holds its task generator and bonus records through
 * pointers, so several tests look at sharing: which objects a copy has in common with its source,
 * and whether a generator used by two records is still one object after loading. The XML tests
 * write a small level file, read one node of it and inspect the concrete generator chosen by the
 * play mode, along with the logged expectations or the thrown text.
 */
#include "logic/level/play_params.h"

#include "base/objects/factory.h"
#include "base/io/mem_buf.h"
#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"
#include "logic/game/game.h"
#include "logic/generators/necessary_objects.h"
#include "logic/generators/necessary_objects_differences.h"
#include "logic/generators/necessary_objects_images.h"
#include "logic/generators/necessary_objects_keys.h"
#include "logic/generators/necessary_objects_pairs.h"
#include "logic/generators/necessary_objects_titles.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/objs_data_manager_fixture.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kovra::game::logic {
namespace {

// A minimal concrete generator for the storage tests. It overrides only the checks and the
// generation, with fixed answers, and leaves saving and loading to the base class, which is enough
// for num to survive a round trip.
class StoredGenerator final : public NecessaryObjects {
public:
    bool check_marking(const ObjContext&, const Places&) const override { return true; }
    GenerationResult generate_objs(const ObjContext&, Places, float, float) const override { return {}; }
    bool check_objs_data(const ObjsDataManager&) const override { return true; }
};
// Lives at namespace scope so that the class is registered before a test runs; loading has to
// create the generator when the code knows only its base type.
const Factory<StoredGenerator, 3> generator_factory("class kovra::game::logic::`anonymous-namespace'::StoredGenerator");

// Runs each text through both parsers, so a name that belongs to one must be refused by the other.
// Case and trailing spaces count.
TEST(PlayParams, ParsersTakeExactlyTheirNames)
{
    const struct {
        const char* text;
        int image_type;  // -1: refused
        int task_mode;
    } cases[] = {
        {"contour", 0, -1}, {"icon", 1, -1},   {"part", 2, -1},  {"titles", -1, 0}, {"num", -1, 1},
        {"Icon", -1, -1},   {"icon ", -1, -1}, {"", -1, -1},     {"Num", -1, -1},   {"by_title", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.image_type >= 0) {
            EXPECT_EQ(image_type_from_str(c.text), static_cast<ImageType>(c.image_type));
        } else {
            try {
                (void)image_type_from_str(c.text);
                // If the parser accepts the text, no exception arrives and the message check below
                // is skipped, so this line has to record the failure.
                ADD_FAILURE() << "accepted";
            } catch (const std::runtime_error& e) {
                // The whole message is compared, including the refused text as it was given: "icon
                // " must keep its trailing space.
                EXPECT_EQ(std::string(e.what()), std::string("Wrong image_type: ") + c.text);
            }
        }
        if (c.task_mode >= 0) {
            EXPECT_EQ(search_pairs_task_mode_from_str(c.text), static_cast<SearchPairsTaskMode>(c.task_mode));
        } else {
            try {
                (void)search_pairs_task_mode_from_str(c.text);
                ADD_FAILURE() << "accepted";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), std::string("Wrong task_mode: ") + c.text);
            }
        }
    }
}

// A new record is usable without loading anything: the bonus records exist but are switched off,
// and only the generator pointer is null. Other code can therefore read the bonus settings without
// a null check, but not the generator.
TEST(PlayParams, ConstructedWithDisabledBonusesAndWholeScenery)
{
    const PlayParams params;
    EXPECT_EQ(params.random_filling_percentage, 0.0f);
    EXPECT_EQ(params.not_everpresent_objects_percentage, 100.0f);
    EXPECT_EQ(params.necessary_objects, nullptr);
    ASSERT_NE(params.bonus_group_params, nullptr);
    ASSERT_NE(params.bonus_good_clicks_params, nullptr);
    ASSERT_NE(params.bonus_without_tips_params, nullptr);
    EXPECT_FALSE(params.bonus_group_params->enabled);
    EXPECT_FALSE(params.bonus_good_clicks_params->enabled);
    EXPECT_FALSE(params.bonus_without_tips_params->enabled);

    const PlayParams copy = params;  // copies share the records
    // Compares the pointers and not the contents: switching on a bonus through the copy would
    // switch it on in the original too.
    EXPECT_EQ(copy.bonus_group_params, params.bonus_group_params);
}

// Each call makes its own bonus records, while the generator is the one passed in. Two results
// therefore share the generator and nothing else, which is what the storage test needs.
PlayParams sample_params(const std::shared_ptr<NecessaryObjects>& generator)
{
    PlayParams params;
    params.play_mode = PlayMode::by_keys;
    params.random_filling_percentage = 35.5f;
    params.not_everpresent_objects_percentage = 60.0f;
    params.necessary_objects = generator;
    params.necessary_action = {"menu/actions/open", "door"};
    params.tasks_list_title_key = "menu/tasks_lists/keys";
    params.bonus_group_params->enabled = true;
    params.bonus_group_params->group_size = 3;
    params.bonus_group_params->groups_num = 2;
    params.bonus_group_params->score_prize = 150;
    params.bonus_good_clicks_params->enabled = true;
    // The key is the limit of bad clicks and the value is the prize, as the XML test shows for
    // bad_clicks_max 3 and score_prize 500.
    params.bonus_good_clicks_params->prizes = {{3, 500}, {10, 200}};
    params.bonus_without_tips_params->enabled = true;
    params.bonus_without_tips_params->score_prize = 300;
    return params;
}

// Saves two records that point to one generator and expects one generator again after loading, not
// two equal ones.
TEST(PlayParams, TwoRecordsSharingAGeneratorComeBackSharingIt)
{
    auto generator = std::make_shared<StoredGenerator>();
    generator->set_num(5);
    const PlayParams first = sample_params(generator);
    PlayParams second = sample_params(generator);
    // The mode is the one value that differs between the records, so the checks at the end also
    // show that they were not mixed up.
    second.play_mode = PlayMode::by_title;

    io::MemBuf buffer;
    io::OStream out(&buffer);
    // The header is written once for the whole stream, before the first record, and must be read
    // back the same way before the first load.
    out.write_header();
    first.save(out);
    second.save(out);
    ASSERT_TRUE(out);
    io::IStream in(&buffer);
    // Rewinds to the start, since the header and both records have to be read from the first byte.
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    PlayParams read_first;
    PlayParams read_second;
    // Both loads use the same stream and follow the order of the saves, because the generator of
    // the second record has to come out as the object made for the first.
    read_first.load(in);
    read_second.load(in);
    ASSERT_TRUE(in);

    for (const PlayParams* read : {&read_first, &read_second}) {
        EXPECT_EQ(read->random_filling_percentage, 35.5f);
        EXPECT_EQ(read->not_everpresent_objects_percentage, 60.0f);
        EXPECT_EQ(read->necessary_action, first.necessary_action);
        EXPECT_EQ(read->tasks_list_title_key, "menu/tasks_lists/keys");
        // The bonus records are compared by content, since loading gives objects other than the
        // ones that were saved.
        EXPECT_EQ(*read->bonus_group_params, *first.bonus_group_params);
        EXPECT_EQ(*read->bonus_good_clicks_params, *first.bonus_good_clicks_params);
        EXPECT_EQ(*read->bonus_without_tips_params, *first.bonus_without_tips_params);
    }
    EXPECT_EQ(read_first.play_mode, PlayMode::by_keys);
    EXPECT_EQ(read_second.play_mode, PlayMode::by_title);
    // The cast proves that the concrete class was restored, which num alone would not show because
    // it belongs to the base.
    ASSERT_NE(dynamic_cast<StoredGenerator*>(read_first.necessary_objects.get()), nullptr);
    EXPECT_EQ(read_first.necessary_objects->num(), 5);
    // Equal pointers mean one shared object; two separate generators that both hold 5 would fail
    // here.
    EXPECT_EQ(read_first.necessary_objects, read_second.necessary_objects);
}

// Compares the saved record with bytes put together by hand, which catches a change of order or
// width that a round trip would hide. No stream header is written, so the first byte already
// belongs to the record.
TEST(PlayParams, StoredFormFieldByField)
{
    PlayParams params;
    params.play_mode = PlayMode::search_differences;
    params.random_filling_percentage = 50.0f;
    params.necessary_action = {"t", "d"};
    params.tasks_list_title_key = "k";
    testing::BytesOut out;
    params.save(out.stream());

    testing::Bytes expected;
    // The mode is stored as a 32-bit number, 2 for search_differences. The 100 was not set above:
    // it is the constructor's value for not_everpresent_objects_percentage.
    expected.u8(0).i32(2).f32(50.0f).f32(100.0f);
    expected.u32(0).u32(0);  // no generator: a null object and a null counting block
    // The action has a leading byte of its own and then two strings, each with its length in
    // front. The title key that follows has only the length.
    expected.u8(0).u32(1).text("t").u32(1).text("d");
    expected.u32(1).text("k");
    expected.u8(0).u8(0).u32(0).u32(0).i32(0);  // group bonus
    expected.u8(0).u8(0).u32(0);               // good-clicks bonus
    expected.u8(0).u8(0).i32(0);               // without-tips bonus
    EXPECT_EQ(out.bytes(), expected.str());
}

// A level description holding the given play-parameter elements, read by both readers.
struct LevelFile {
    // Wraps the given elements in root and level, so the tests address them as level/play_params
    // and so on. One file can hold several nodes under different names.
    explicit LevelFile(const std::string& play_params)
        : path(dir.write("level.xml", "<root><level>" + play_params + "</level></root>").string()), xml(path)
    {
    }
    // Passes on the result of load_xml, which is false when the node has no play_mode. Malformed
    // values throw instead.
    bool read(PlayParams& params, const char* node) const { return params.load_xml(objs_data, path, xml, node); }

    // The order of these members matters. The directory must exist before the file is written into
    // it, and path must be set before xml opens the file. Destruction runs backwards, so the
    // reader goes before the directory.
    platform::testing::TempDir dir;
    std::string path;
    corvel::XmlAttributesReader xml;
    ObjsDataManager objs_data = testing::static_objects_fixture();
};

// Reads five nodes of one file, one for each play mode, and checks that the mode decides which
// generator class is created and which attributes are looked at.
TEST(PlayParams, ReadsEachModeWithItsGenerator)
{
    const LevelFile level(
        R"(<play_params play_mode="by_title" random_filling_percentage="40" not_everpresent_objects_percentage="80")"
        R"( tasks_list_title_key="menu/tasks_lists/find">)"
        R"(<necessary_objects num="6" output_group="3" obj0="t_barrel" obj1="t_lamp"/>)"
        R"(<necessary_action title_key="menu/actions/open" dyn_obj_id="door"/>)"
        R"(<BonusGroupParams group_size="3" groups_num="2" score_prize="150"/>)"
        R"(<BonusGoodClicksParams><prize0 bad_clicks_max="3" score_prize="500"/></BonusGoodClicksParams>)"
        R"(<BonusWithoutTipsParams score_prize="300"/>)"
        R"(</play_params>)"
        R"(<play_params1 play_mode="search_pairs" task_mode="num" not_everpresent_objects_percentage="50">)"
        R"(<necessary_objects num="4" output_group="1" obj0="t_barrel"/></play_params1>)"
        R"(<play_params2 play_mode="search_differences" task_mode="bogus" image_type="bogus")"
        R"( not_everpresent_objects_percentage="50"><necessary_objects num="5" output_group="0"/></play_params2>)"
        R"(<play_params3 play_mode="by_image" image_type="icon" not_everpresent_objects_percentage="50">)"
        R"(<necessary_objects num="2" output_group="0" obj0="barrel_open"/></play_params3>)"
        R"(<play_params4 play_mode="by_keys" not_everpresent_objects_percentage="50">)"
        R"(<necessary_objects num="0" output_group="2"><group title_key="g" num="2" key0="wood"/>)"
        R"(</necessary_objects></play_params4>)");

    PlayParams titles;
    ASSERT_TRUE(level.read(titles, "level/play_params"));
    EXPECT_EQ(titles.play_mode, PlayMode::by_title);
    EXPECT_EQ(titles.random_filling_percentage, 40.0f);
    EXPECT_EQ(titles.not_everpresent_objects_percentage, 80.0f);
    EXPECT_EQ(titles.tasks_list_title_key, "menu/tasks_lists/find");
    EXPECT_EQ(titles.necessary_action, (NecessaryAction{"menu/actions/open", "door"}));
    EXPECT_TRUE(titles.bonus_group_params->enabled);
    EXPECT_EQ(titles.bonus_group_params->score_prize, 150);
    // One prize0 child gives one entry: its bad_clicks_max of 3 becomes the key and its
    // score_prize of 500 the value.
    EXPECT_EQ(titles.bonus_good_clicks_params->prizes, (std::map<std::uint32_t, std::int32_t>{{3, 500}}));
    EXPECT_TRUE(titles.bonus_without_tips_params->enabled);
    // The record knows its generator only as the base class, so a cast is needed both to check the
    // chosen class and to reach its own settings.
    const auto* by_title = dynamic_cast<const NecessaryObjectsTitles*>(titles.necessary_objects.get());
    ASSERT_NE(by_title, nullptr);
    EXPECT_EQ(by_title->num(), 6);
    EXPECT_EQ(by_title->output_group(), 3);
    // Two elements come from the attributes obj0 and obj1, and their number is independent of num,
    // which is 6 here.
    EXPECT_EQ(by_title->given_task_elements().size(), 2u);

    PlayParams pairs;
    ASSERT_TRUE(level.read(pairs, "level/play_params1"));
    const auto* by_pairs = dynamic_cast<const NecessaryObjectsPairs*>(pairs.necessary_objects.get());
    ASSERT_NE(by_pairs, nullptr);
    EXPECT_EQ(by_pairs->task_mode(), SearchPairsTaskMode::num);
    EXPECT_EQ(by_pairs->title_keys(), std::vector<std::string>{"t_barrel"});
    // This node has no necessary_action and no bonus elements. The action stays empty and the
    // group bonus stays off, so it is the presence of the element that turns the bonus on.
    EXPECT_EQ(pairs.necessary_action, NecessaryAction{});
    EXPECT_FALSE(pairs.bonus_group_params->enabled);

    PlayParams differences;  // texts that only other modes parse are not looked at
    ASSERT_TRUE(level.read(differences, "level/play_params2"));
    ASSERT_NE(dynamic_cast<const NecessaryObjectsDifferences*>(differences.necessary_objects.get()), nullptr);
    EXPECT_EQ(differences.necessary_objects->num(), 5);

    PlayParams images;
    ASSERT_TRUE(level.read(images, "level/play_params3"));
    const auto* by_image = dynamic_cast<const NecessaryObjectsImages*>(images.necessary_objects.get());
    ASSERT_NE(by_image, nullptr);
    EXPECT_EQ(by_image->image_type(), ImageType::icon);
    EXPECT_EQ(by_image->presentation_names(), NecessaryObjectsImages::Names{BasicStrDup<char>("barrel_open")});

    PlayParams keys;
    ASSERT_TRUE(level.read(keys, "level/play_params4"));
    const auto* by_keys = dynamic_cast<const NecessaryObjectsKeys*>(keys.necessary_objects.get());
    ASSERT_NE(by_keys, nullptr);
    EXPECT_EQ(by_keys->output_group(), 2);
    ASSERT_EQ(by_keys->groups().size(), 1u);
    // This is the num of the group, 2, and not the num of the surrounding necessary_objects
    // element, which is 0.
    EXPECT_EQ(by_keys->groups()[0].num, 2);
}

// The title key falls back to a text chosen by the mode: pairs and differences have one, by_title
// gets an empty key, and an explicit attribute wins. A missing percentage or generator element is
// logged but does not make the read fail.
TEST(PlayParams, TitleKeyDefaultsAndTheMissingShareOfScenery)
{
    const LevelFile level(R"(<play_params play_mode="search_pairs" task_mode="titles"/>)"
                          R"(<play_params1 play_mode="search_differences"/>)"
                          R"(<play_params2 play_mode="by_title"/>)"
                          R"(<play_params3 play_mode="search_pairs" task_mode="titles" tasks_list_title_key="own"/>)");
    const struct {
        const char* node;
        const char* title_key;
    } cases[] = {
        {"level/play_params", "menu/tasks_lists/pairs"},
        {"level/play_params1", "menu/tasks_lists/differences"},
        {"level/play_params2", ""},
        {"level/play_params3", "own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        PlayParams params;
        // Created inside the loop, so each node is expected to cause exactly one report of each
        // kind.
        kovra::testing::LogCapture log;
        ASSERT_TRUE(level.read(params, c.node));
        EXPECT_EQ(params.tasks_list_title_key, c.title_key);
        EXPECT_EQ(params.not_everpresent_objects_percentage, 0.0f);  // not the constructor's 100
        // The log holds the source text of the failed condition, so this string has to change
        // along with that expression, variable names included.
        EXPECT_EQ(log.expectations(R"(xml_reader.exists(path + "/@not_everpresent_objects_percentage"))"), 1);
        EXPECT_EQ(log.expectations("node"), 1);  // no necessary_objects element either
    }
}

// Without play_mode the node is turned down before anything is stored, even though its other
// attributes are valid. The record keeps its constructor values, and nothing is logged.
TEST(PlayParams, NodeWithoutPlayModeIsNotARecord)
{
    const LevelFile level(R"(<play_params random_filling_percentage="40" not_everpresent_objects_percentage="80")"
                          R"( tasks_list_title_key="k" task_mode="num"><BonusWithoutTipsParams score_prize="3"/>)"
                          R"(</play_params>)");
    PlayParams params;
    kovra::testing::LogCapture log;
    EXPECT_FALSE(level.read(params, "level/play_params"));
    // An element that does not exist gets the same answer as one without play_mode, so a caller
    // can try a node to find out whether it holds a record.
    EXPECT_FALSE(level.read(params, "level/play_params7"));
    EXPECT_EQ(params.play_mode, PlayMode::none);
    EXPECT_EQ(params.random_filling_percentage, 0.0f);
    EXPECT_EQ(params.not_everpresent_objects_percentage, 100.0f);
    EXPECT_EQ(params.necessary_objects, nullptr);
    EXPECT_TRUE(params.tasks_list_title_key.empty());
    EXPECT_FALSE(params.bonus_without_tips_params->enabled);
    EXPECT_TRUE(log.text().empty());
}

TEST(PlayParams, FatalErrorsNameTheirText)
{
    // Converted from UTF-8 because the exception carries its text in the ANSI code page, and the
    // comparison is byte by byte.
    const std::string bad_objects = platform::utf8_to_ansi("Объекты задания - не корректны");
    const struct {
        const char* element;
        // A string and not a plain pointer, because bad_objects is only built when the test runs.
        // Messages that end in a colon and a space belong to absent attributes, which are parsed
        // as empty text.
        std::string message;
    } cases[] = {
        {R"(<play_params play_mode="By_title"/>)", "Wrong play_mode: By_title"},
        {R"(<play_params play_mode="search_pairs"/>)", "Wrong task_mode: "},
        {R"(<play_params play_mode="search_pairs" task_mode="Num"/>)", "Wrong task_mode: Num"},
        {R"(<play_params play_mode="by_image" image_type="Icon"/>)", "Wrong image_type: Icon"},
        {R"(<play_params play_mode="by_image"/>)", "Wrong image_type: "},
        {R"(<play_params play_mode="by_title"><necessary_objects num="1" output_group="0" obj0="t_key"/>)"
         R"(</play_params>)",
         bad_objects},
        {R"(<play_params play_mode="by_keys"><necessary_objects num="1" output_group="0">)"
         R"(<group title_key="g" num="1" key0="metal"/></necessary_objects></play_params>)",
         bad_objects},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // Built outside the try block, so an exception from preparing the file is not taken for
        // the expected one.
        const LevelFile level(c.element);
        PlayParams params;
        try {
            (void)level.read(params, "level/play_params");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Changes the caller's record after handing it over and expects the game to keep the earlier
// title.
TEST(PlayParams, GameKeepsItsOwnCopy)
{
    Game game;
    PlayParams chosen;
    chosen.play_mode = PlayMode::search_pairs;
    chosen.tasks_list_title_key = "menu/tasks_lists/pairs";
    game.set_play_params(chosen);
    chosen.tasks_list_title_key = "changed";
    EXPECT_EQ(game.play_params().play_mode, PlayMode::search_pairs);
    EXPECT_EQ(game.play_params().tasks_list_title_key, "menu/tasks_lists/pairs");
    // The non-const accessor gives the game's own record and not a copy; the const accessor on the
    // next line has to see the new title.
    game.play_params().tasks_list_title_key = "menu/persons/task";  // a person's list in force
    EXPECT_EQ(static_cast<const Game&>(game).play_params().tasks_list_title_key, "menu/persons/task");
}

}  // namespace
}  // namespace kovra::game::logic
