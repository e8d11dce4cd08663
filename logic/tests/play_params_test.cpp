/*
 * Checks how play parameters are parsed from names, constructed, stored and handed to a Game. A
 * small generator class, registered with the object factory, lets the tests save and load the
 * polymorphic generator pointer without a real generator. One test writes two records to a single
 * stream and reads them back in the same order, to see that a shared generator comes back as one
 * object. Another compares the stored bytes with a layout written out by hand, so a change of
 * field order or width shows at once.
 */
#include "logic/play_params.h"

#include "base/factory.h"
#include "base/io/mem_buf.h"
#include "logic/game.h"
#include "logic/necessary_objects.h"
#include "logic/tests/byte_streams.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kovra::game::logic {
namespace {

// The least a concrete generator needs: the overrides return neutral answers, and storing is left
// to the base class. The num that the round trip checks is therefore state of the base.
class StoredGenerator final : public NecessaryObjects {
public:
    bool check_marking(const Game&, const Places&) const override { return true; }
    GenerationResult generate_objs(const Game&, Places, float, float) const override { return {}; }
    bool check_objs_data(const ObjsDataManager&) const override { return true; }
};
// Defined at namespace scope, so the class is registered before the tests run. Loading can rebuild
// the object only from a known class name, spelled here as MSVC spells a type in an unnamed
// namespace.
const Factory<StoredGenerator, 3> generator_factory("class kovra::game::logic::`anonymous-namespace'::StoredGenerator");

TEST(PlayParams, ParsersTakeExactlyTheirNames)
{
    // Each text goes to both parsers, so a valid name of one is also a refusal case for the other:
    // "part" is image type 2 and a wrong task mode. The numbers pin the enumerator values.
    // Matching is exact, so "Icon", "icon " with a trailing space and the empty text are refused.
    const struct {
        const char* text;
        int image_type;  // -1: refused
        int task_mode;
    } cases[] = {
        {"contour", 0, -1}, {"icon", 1, -1},   {"part", 2, -1},  {"titles", -1, 0}, {"num", -1, 1},
        {"Icon", -1, -1},   {"icon ", -1, -1}, {"", -1, -1},     {"Num", -1, -1},   {"by_title", -1, -1},
    };
    for (const auto& c : cases) {
        // Adds the text to any failure message, since all cases share the same lines.
        SCOPED_TRACE(c.text);
        if (c.image_type >= 0) {
            EXPECT_EQ(image_type_from_str(c.text), static_cast<ImageType>(c.image_type));
        } else {
            try {
                (void)image_type_from_str(c.text);
                // Reached only when the parser returned instead of throwing.
                ADD_FAILURE() << "accepted";
            } catch (const std::runtime_error& e) {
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

TEST(PlayParams, ConstructedWithDisabledBonusesAndWholeScenery)
{
    const PlayParams params;
    EXPECT_EQ(params.random_filling_percentage, 0.0f);
    EXPECT_EQ(params.not_everpresent_objects_percentage, 100.0f);
    EXPECT_EQ(params.necessary_objects, nullptr);
    // The bonus records exist even while disabled, so code may read the enabled flag without a
    // null check; the generator, in contrast, starts as null.
    ASSERT_NE(params.bonus_group_params, nullptr);
    ASSERT_NE(params.bonus_good_clicks_params, nullptr);
    ASSERT_NE(params.bonus_without_tips_params, nullptr);
    EXPECT_FALSE(params.bonus_group_params->enabled);
    EXPECT_FALSE(params.bonus_good_clicks_params->enabled);
    EXPECT_FALSE(params.bonus_without_tips_params->enabled);

    const PlayParams copy = params;  // copies share the records
    EXPECT_EQ(copy.bonus_group_params, params.bonus_group_params);
}

// Fills the record with values that differ from the constructed percentages and bonus flags, so a
// field lost in storing would show. Each call makes its own bonus records; only the generator is
// shared between two results.
PlayParams sample_params(const std::shared_ptr<NecessaryObjects>& generator)
{
    PlayParams params;
    params.play_mode = PlayMode::by_keys;
    // 35.5 is exact in binary floating point, so the tests can compare it with plain equality
    // after loading.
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
    params.bonus_good_clicks_params->prizes = {{3, 500}, {10, 200}};
    params.bonus_without_tips_params->enabled = true;
    params.bonus_without_tips_params->score_prize = 300;
    return params;
}

TEST(PlayParams, TwoRecordsSharingAGeneratorComeBackSharingIt)
{
    auto generator = std::make_shared<StoredGenerator>();
    generator->set_num(5);
    const PlayParams first = sample_params(generator);
    PlayParams second = sample_params(generator);
    // The one field that differs between the two records; it shows that they were read in the
    // order they were written.
    second.play_mode = PlayMode::by_title;

    // Both records must go through the same stream: sharing can be recognised only within one
    // stream. Reading starts again at offset 0 and takes the header first, mirroring the writing.
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    first.save(out);
    second.save(out);
    ASSERT_TRUE(out);
    io::IStream in(&buffer);
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    PlayParams read_first;
    PlayParams read_second;
    read_first.load(in);
    read_second.load(in);
    ASSERT_TRUE(in);

    for (const PlayParams* read : {&read_first, &read_second}) {
        EXPECT_EQ(read->random_filling_percentage, 35.5f);
        EXPECT_EQ(read->not_everpresent_objects_percentage, 60.0f);
        EXPECT_EQ(read->necessary_action, first.necessary_action);
        EXPECT_EQ(read->tasks_list_title_key, "menu/tasks_lists/keys");
        // The pointed-to records are compared, not the pointers, because loading does not give
        // back the bonus objects of the original.
        EXPECT_EQ(*read->bonus_group_params, *first.bonus_group_params);
        EXPECT_EQ(*read->bonus_good_clicks_params, *first.bonus_good_clicks_params);
        EXPECT_EQ(*read->bonus_without_tips_params, *first.bonus_without_tips_params);
    }
    EXPECT_EQ(read_first.play_mode, PlayMode::by_keys);
    EXPECT_EQ(read_second.play_mode, PlayMode::by_title);
    ASSERT_NE(dynamic_cast<StoredGenerator*>(read_first.necessary_objects.get()), nullptr);
    EXPECT_EQ(read_first.necessary_objects->num(), 5);
    // Pointer equality is the point of the test: two equal but separate generators would fail
    // here.
    EXPECT_EQ(read_first.necessary_objects, read_second.necessary_objects);
}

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
    // A leading byte, then the play mode as a 32-bit 2 for search_differences, then the two
    // percentages. The 100 was not set above; it is the constructed default.
    expected.u8(0).i32(2).f32(50.0f).f32(100.0f);
    expected.u32(0).u32(0);  // no generator: a null object and a null counting block
    // The action has a leading byte of its own, then its two texts, each as a length and its
    // characters.
    expected.u8(0).u32(1).text("t").u32(1).text("d");
    expected.u32(1).text("k");
    // A disabled bonus is still written with its numeric fields, here all zero. The good-clicks
    // line ends with the count of an empty prize list.
    expected.u8(0).u8(0).u32(0).u32(0).i32(0);  // group bonus
    expected.u8(0).u8(0).u32(0);               // good-clicks bonus
    expected.u8(0).u8(0).i32(0);               // without-tips bonus
    EXPECT_EQ(out.bytes(), expected.str());
}

TEST(PlayParams, GameKeepsItsOwnCopy)
{
    Game game;
    PlayParams chosen;
    chosen.play_mode = PlayMode::search_pairs;
    chosen.tasks_list_title_key = "menu/tasks_lists/pairs";
    game.set_play_params(chosen);
    // Changing the caller's record after the call must not reach the game, which still returns the
    // pairs key.
    chosen.tasks_list_title_key = "changed";
    EXPECT_EQ(game.play_params().play_mode, PlayMode::search_pairs);
    EXPECT_EQ(game.play_params().tasks_list_title_key, "menu/tasks_lists/pairs");
    // The non-const accessor returns a reference into the game, so the assignment is visible
    // through the const accessor on the next line.
    game.play_params().tasks_list_title_key = "menu/persons/task";  // a person's list in force
    EXPECT_EQ(static_cast<const Game&>(game).play_params().tasks_list_title_key, "menu/persons/task");
}

}  // namespace
}  // namespace kovra::game::logic
