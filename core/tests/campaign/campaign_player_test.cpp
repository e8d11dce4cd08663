/*
 * Fixes the stored form of a campaign player byte by byte and checks what the player does when
 * that form is old or damaged. filled_player sets the fields and body_before_progress writes the
 * same values by hand, so the two must change together. Tests either compare these bytes with a
 * save or replace a few of them and load the result. Others cover the id, lessons, markers and the
 * start of a new campaign, where the registry of game actions has to be set before init_campaign.
 */
#include "core/campaign/campaign_player.h"

#include "base/io/ptr_ref_io.h"
#include "core/campaign/campaign_graph.h"
#include "core/campaign/campaign_random_level.h"
#include "core/player/player_id.h"
#include "core/skin/skin_attributes.h"

#include "core/player/profiles.h"
#include "platform/testing/temp_dir.h"

#include "core/tests/bytes.h"
#include "core/tests/campaign_fixture.h"
#include "core/tests/damage.h"
#include "core/tests/fake_skin_attributes.h"
#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

namespace kovra::game::core {
namespace {

using testing::Bytes;

std::string saved(const CampaignPlayer& player)
{
    // Saves into memory and returns the raw bytes, which lets tests compare players by their
    // stored form.
    io::MemBuf buffer;
    io::OStream out(&buffer);
    player.save(out);
    EXPECT_TRUE(out);
    return testing::contents(buffer);
}

// Loads a body; the stream's state is answered.
bool load(CampaignPlayer& player, const std::string& bytes)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write(bytes.data(), bytes.size());
    io::IStream in(&buffer);
    in.set_flags(out.flags());
    // With stream exceptions off, a failed read shows in the answer instead of being thrown.
    // Errors that the player raises itself still come through, as the game mode test expects.
    in.set_exceptions(0);
    player.load(in);
    return static_cast<bool>(in);
}

std::string record_bytes(const StatsRecord& record)
{
    // The record writes itself here, so the layout tests pin down where records stand in the body,
    // not how they look inside.
    io::MemBuf buffer;
    io::OStream out(&buffer);
    record.write(out);
    return testing::contents(buffer);
}

std::string null_progress_bytes()
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    io::write_shared(out, std::shared_ptr<CampaignProgressBase>());
    return testing::contents(buffer);
}

std::string without_counting_block(std::string bytes)
{
    // Zeroes the four bytes after the first such block and keeps the length, so two saves can be
    // compared while those bytes differ.
    const std::string block = Bytes().text("long").u32(4).data;
    const auto at = bytes.find(block);
    EXPECT_NE(at, std::string::npos);
    // A failed EXPECT does not stop the function, and adding to npos would wrap round to a wrong
    // place in the bytes.
    if (at != std::string::npos)
        bytes.replace(at + block.size(), 4, 4, '\0');
    return bytes;
}

// A player with every stored field away from its default.
CampaignPlayer filled_player()
{
    // The id is made when it is first asked for. Without the call that follows, the stored id
    // would still be empty.
    CampaignPlayer player;
    (void)player.id();
    // The marker has to be set while the mode is still 0, because in mode 1 the player ignores
    // changes to it.
    player.set_marker_set(true);
    player.set_marker_point({5, -6});
    player.named_stats()["x"].set_level_value(3);
    player.set_mode(1);
    player.set_mode_choice(true);
    // Block A is stored row by row, so [0][1] is the second of its 72 words; [23] below is the
    // last word of block B.
    player.block_a()[0][1] = 7;
    player.block_b()[23] = 9;
    player.real_value() = 1.5f;
    player.triple() = {1, 2, 3};
    auto& record = player.mode_record(0);
    record.first = 10;
    record.second = 20;
    record.third = 30;
    record.fourth = false;
    record.list = {4, 5};
    // Counting lesson 1 also creates lesson 0 with default values, so two lessons are stored.
    player.count_lesson(1);
    player.set_lesson_shown(1);
    // The texts go in as b, a and are stored as a, b. The trophies below keep the order in which
    // they were added.
    player.remember_text("b");
    player.remember_text("a");
    player.add_trophy({1, 2, 3});
    player.add_trophy({-1, 0, 4});
    return player;
}

// The body of filled_player up to the progress, and its trophies after it.
Bytes body_before_progress(const CampaignPlayer& player, std::uint8_t version)
{
    Bytes b;
    // The version is a parameter since it decides how the trophies after this body are read;
    // nothing else in these bytes depends on it.
    b.u8(version).u8(1).text(player.stored_id());
    b.raw(record_bytes(StatsRecord())).raw(record_bytes(StatsRecord()));
    b.u8(1).u8(0).i32(5).i32(-6);
    b.raw(record_bytes(StatsRecord()));
    StatsRecord named;
    named.set_level_value(3);
    b.u32(1).text("x").raw(record_bytes(named));
    b.u32(1).u8(1);
    // Index 1 carries the 7 that filled_player put into block A.
    for (int i = 0; i < 72; ++i)
        b.u32(i == 1 ? 7 : 0);
    b.u8(0).i32(20).i32(10).i32(30).u8(0).u8(1).u32(2).u32(4).u32(5);  // second member first
    // The record of mode 1 is untouched. Its fourth member is stored as 1, the default, where the
    // record of mode 0 has 0.
    b.u8(0).i32(0).i32(0).i32(0).u8(1).u8(1).u32(0);
    for (int i = 0; i < 24; ++i)
        b.u32(i == 23 ? 9 : 0);
    b.f32(1.5f).u32(1).u32(2).u32(3);
    // Two lessons, each as a shown byte and a count: lesson 0 with 0 and 0, lesson 1 with 1 and 1.
    b.u32(2).u8(0).i32(0).u8(1).i32(1);
    b.u32(2).text("a").text("b");
    // filled_player starts no campaign, so the place of the progress holds an empty handle.
    b.raw(null_progress_bytes());
    return b;
}

TEST(CampaignPlayer, StoredFormIsTheListedOrder)
{
    const CampaignPlayer player = filled_player();
    Bytes expected = body_before_progress(player, 2);
    // A count of 2, then three signed numbers for each trophy.
    expected.u32(2).i32(1).i32(2).i32(3).i32(-1).i32(0).i32(4);
    EXPECT_EQ(saved(player), expected.data);

    CampaignPlayer loaded;
    ASSERT_TRUE(load(loaded, expected.data));
    // Saving the loaded player again covers the fields that have no check of their own below.
    EXPECT_EQ(saved(loaded), expected.data);
    // The stored mode is 1, so id() adds its suffix to the stored id after loading as well.
    EXPECT_EQ(loaded.id(), player.stored_id() + "S");
    EXPECT_EQ(loaded.mode_record(0), player.mode_record(0));
    EXPECT_EQ(loaded.tutor_lessons(), player.tutor_lessons());
    EXPECT_EQ(loaded.trophies(), player.trophies());
}

TEST(CampaignPlayer, OlderTrophyFormsAndCountWords)
{
    const CampaignPlayer player = filled_player();
    using Keys = std::vector<CampaignPlayer::TrophyKey>;
    // The trophies end the body, so each case appends its own form to the same beginning. Version
    // 0 has two numbers for a trophy and gets -1 as the first; later versions have three. In
    // version 2 the word 0xFFFFFFFE announces that the real count follows. Read as a plain count
    // in version 0, it asks for far more pairs than the bytes hold. The last case claims 1000000
    // trophies with 12 bytes left.
    const struct {
        const char* name;
        std::uint8_t version;
        Bytes trophies;
        bool good;
        Keys expect;
    } cases[] = {
        {"version 0: pairs become (-1, a, b)", 0, Bytes().u32(1).i32(3).i32(4), true, Keys{{-1, 3, 4}}},
        {"version 1: keys of a set", 1, Bytes().u32(2).i32(1).i32(5).i32(5).i32(2).i32(0).i32(0), true,
         Keys{{1, 5, 5}, {2, 0, 0}}},
        {"version 2: the escape word", 2, Bytes().u32(0xFFFFFFFE).u32(1).i32(7).i32(8).i32(9), true, Keys{{7, 8, 9}}},
        {"version 0: no escape word", 0, Bytes().u32(0xFFFFFFFE).u32(1).i32(7).i32(8), false, Keys{}},
        {"version 2: more than the bytes left", 2, Bytes().u32(1000000).i32(7).i32(8).i32(9), false, Keys{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignPlayer loaded;
        EXPECT_EQ(load(loaded, body_before_progress(player, c.version).data + c.trophies.data), c.good);
        EXPECT_EQ(loaded.trophies(), c.expect);
        // Fields that stand before the trophies are already read when the trophies fail, so they
        // are checked in the bad cases too.
        EXPECT_EQ(loaded.mode_record(0), player.mode_record(0));
    }
}

TEST(CampaignPlayer, CountsThatAdmitNoEscapeWord)
{
    // The named statistics and the remembered texts have plain counts.
    const CampaignPlayer player = filled_player();
    // The added zero is an empty trophy list, which leaves the replaced count as the one thing
    // wrong with the body.
    std::string bytes = body_before_progress(player, 2).data + Bytes().u32(0).data;
    const std::string texts = Bytes().u32(2).text("a").text("b").data;
    const auto at = bytes.find(texts);
    ASSERT_NE(at, std::string::npos);
    // Where the escape word is known this would mean one text, "a". Here it is taken as a count of
    // 4294967294, and the load fails.
    bytes.replace(at, texts.size(), Bytes().u32(0xFFFFFFFE).u32(1).text("a").data);
    CampaignPlayer loaded;
    EXPECT_FALSE(load(loaded, bytes));
    EXPECT_TRUE(loaded.remembered_texts().empty());
}

TEST(CampaignPlayer, AGameModeOtherThanZeroOrOneIsDamage)
{
    // The mode picks one of the two per-mode records, so no other value may come in.
    const CampaignPlayer player = filled_player();
    const std::string mode_and_choice = Bytes().u32(1).u8(1).data;
    for (const std::uint32_t mode : {0u, 2u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(mode);
        std::string bytes = saved(player);
        // The first words of block A, 0 and 7, are part of the search because the five bytes of
        // mode and choice alone could match elsewhere.
        const auto at = bytes.find(mode_and_choice + Bytes().u32(0).u32(7).data);  // before block A
        ASSERT_NE(at, std::string::npos);
        // Four bytes are replaced, the mode itself; the choice byte after it stays.
        bytes.replace(at, 4, Bytes().u32(mode).data);
        CampaignPlayer loaded;
        if (mode == 0) {
            EXPECT_TRUE(load(loaded, bytes));
            EXPECT_EQ(loaded.mode(), 0u);
        } else {
            // load() switches stream exceptions off, so a throw here shows that a bad mode is
            // refused by an exception of its own, before the player takes the value over.
            EXPECT_THROW(load(loaded, bytes), std::exception);
            EXPECT_EQ(loaded.mode(), 0u);
        }
    }
}

TEST(CampaignPlayer, StoredIdThatWouldNameAForeignFolderIsReplaced)
{
    const CampaignPlayer player = filled_player();
    // The samples are a path that climbs out of its folder, 32 characters ending in a slash,
    // lower-case letters, and two of 33 characters. The last ends in the S that id() adds in mode
    // 1 and the stored id leaves out.
    for (const std::string& bad : {std::string("../../../../../../../../outside1"), std::string(31, 'A') + "/", std::string(32, 'a'),
                                  std::string(33, 'A'), std::string(32, 'A') + "S"}) {
        SCOPED_TRACE(bad);
        std::string bytes = saved(player);
        const std::string id = Bytes().text(player.stored_id()).data;
        // Both texts go through Bytes::text, so whatever it writes around a text changes along
        // with it and the fields behind still line up.
        bytes.replace(bytes.find(id), id.size(), Bytes().text(bad).data);
        const kovra::testing::LogCapture log;
        CampaignPlayer loaded;
        // A bad id does not fail the load: it is reported once, and a new id in the valid form
        // takes its place.
        EXPECT_TRUE(load(loaded, bytes));
        EXPECT_TRUE(is_stored_player_id(loaded.stored_id())) << loaded.stored_id();
        EXPECT_EQ(log.count("Refused the stored player id"), 1);
        EXPECT_EQ(loaded.trophies(), player.trophies());  // the rest reads as before
    }
}

TEST(CampaignPlayer, IdIsMadeOnceAndModeOneAddsS)
{
    CampaignPlayer player;
    // Nothing is made until id() is called; the second call must then return the same id.
    EXPECT_EQ(player.stored_id(), "");
    const std::string id = player.id();
    EXPECT_TRUE(is_stored_player_id(id));
    EXPECT_EQ(player.id(), id);
    player.set_mode(1);
    // The suffix belongs to the answer, not to the stored id, so going back to mode 0 would give
    // the plain id again.
    EXPECT_EQ(player.id(), id + "S");
    EXPECT_EQ(player.stored_id(), id);
}

TEST(CampaignPlayer, LessonsAndMarkers)
{
    CampaignPlayer player;
    // Lessons 5 and 7 lie beyond these three. Reading lesson 5 gives false and 0, setting it makes
    // the list 6 long, and counting lesson 7 makes it 8 long.
    player.set_tutor_lessons({{}, {}, {}});
    EXPECT_FALSE(player.lesson_shown(5));
    EXPECT_EQ(player.lesson_count(5), 0);
    player.set_lesson_shown(5);
    EXPECT_EQ(player.tutor_lessons().size(), 6u);
    EXPECT_TRUE(player.lesson_shown(5));
    EXPECT_EQ(player.count_lesson(7).count, 1);
    EXPECT_EQ(player.tutor_lessons().size(), 8u);

    player.set_marker_set(true);
    player.set_marker_point({1, 2});
    player.set_mode(1);
    EXPECT_FALSE(player.marker_set());  // whatever is stored
    // Changes made in mode 1 are dropped, so mode 0 still finds the marker set at (1, 2).
    player.set_marker_set(false);
    player.set_marker_point({3, 4});
    player.set_mode(0);
    EXPECT_TRUE(player.marker_set());
    EXPECT_EQ(player.marker_point(), math::Point2<int>(1, 2));
}

TEST(CampaignPlayer, NewCampaignAndCheck)
{
    const auto graph = CampaignGraph(testing::fixture_table("graph_campaign.xml"));
    const auto random = CampaignRandomLevel(testing::fixture_table("random_level_campaign.xml"));
    testing::RecordingPoster poster;
    CampaignPlayer player;
    player.set_game_actions(&poster);
    // The text and the trophy are put in so that init_campaign has something to clear.
    player.remember_text("t");
    player.add_trophy({1, 1, 1});
    player.init_campaign(&graph);
    ASSERT_TRUE(player.progress());
    EXPECT_TRUE(player.progress()->campaign_type_matches());
    EXPECT_EQ(player.progress()->items(0).size(), 1u);
    EXPECT_EQ(player.progress()->items(0)[0].name.str(), "torch");
    EXPECT_EQ(player.progress()->items(0)[0].count, 1u);
    EXPECT_TRUE(player.remembered_texts().empty());
    EXPECT_TRUE(player.trophies().empty());

    testing::play_level(*player.progress(), graph, LevelId(std::string("0;0")));
    const auto played = player.progress();
    // A campaign of the matching kind keeps the same progress object. One of another kind answers
    // false and replaces it with a new progress that has no completed actions.
    EXPECT_TRUE(player.check_campaign(&graph));
    EXPECT_EQ(player.progress(), played);

    EXPECT_FALSE(player.check_campaign(&random));  // of another kind: started anew
    ASSERT_TRUE(player.progress());
    EXPECT_NE(player.progress(), played);
    EXPECT_TRUE(player.progress()->campaign_type_matches());
    EXPECT_TRUE(player.progress()->completed_actions().empty());
}

// A player of the graph campaign who has played its first level.
struct PlayedGraphCampaign {
    // The player is given pointers to the campaign and the poster, so it is declared last and
    // destroyed first.
    const CampaignGraph graph = CampaignGraph(testing::fixture_table("graph_campaign.xml"));
    testing::RecordingPoster poster;
    CampaignPlayer player;

    PlayedGraphCampaign()
    {
        // The registry comes before init_campaign, which reports it when it is missing.
        player.set_game_actions(&poster);
        player.init_campaign(&graph);
        testing::play_level(*player.progress(), graph, LevelId(std::string("0;0")));
    }
};

TEST(CampaignPlayer, NewCampaignClearsCompletedActionsUnlessTheSkinSaysNot)
{
    PlayedGraphCampaign played;
    const CampaignGraph& graph = played.graph;
    CampaignPlayer& player = played.player;
    ASSERT_FALSE(player.progress()->completed_actions().empty());
    // A copy is needed because init_campaign clears the list; it is compared again at the end.
    const std::vector<CompletedAction> completed = player.progress()->completed_actions();
    player.init_campaign(&graph);
    EXPECT_TRUE(player.progress()->completed_actions().empty());

    testing::FakeSkinAttributes common;
    common.values = {{"menu/CampaignProgress/@clear_completed_levels_actions_when_new_campaign", "false"}};
    const testing::SkinAttributesScope skins(nullptr, &common);
    // Playing the same level again gives the same completed actions as before, so the saved copy
    // serves as the expected list once the skin has turned clearing off.
    testing::play_level(*player.progress(), graph, LevelId(std::string("0;0")));
    player.init_campaign(&graph);
    EXPECT_EQ(player.progress()->completed_actions(), completed);
}

TEST(CampaignPlayer, MissingRegistryIsReported)
{
    const auto graph = CampaignGraph(testing::fixture_table("graph_campaign.xml"));
    const kovra::testing::LogCapture log;
    CampaignPlayer player;
    player.init_campaign(&graph);
    EXPECT_EQ(log.count("EXPECT: m_packets_sender"), 1);
    // The missing registry is reported, but the progress is created all the same.
    EXPECT_TRUE(player.progress());
}

TEST(CampaignPlayer, ProgressTravelsAsACountedHandle)
{
    PlayedGraphCampaign played;
    const CampaignGraph& graph = played.graph;
    testing::RecordingPoster& poster = played.poster;
    CampaignPlayer& player = played.player;

    const std::string bytes = saved(player);
    CampaignPlayer loaded;
    ASSERT_TRUE(load(loaded, bytes));
    ASSERT_TRUE(loaded.progress());
    // The registry is not part of the saved bytes, so the loaded player is given one before its
    // campaign is checked.
    loaded.set_game_actions(&poster);
    // True means that the loaded progress was kept; a replaced one would hold none of the played
    // level.
    EXPECT_TRUE(loaded.check_campaign(&graph));
    testing::expect_same_base(*player.progress(), *loaded.progress());
    // The counting block's four bytes mean nothing to a reader (it counts the handles it
    // reads); everything else reads and writes the same.
    EXPECT_EQ(without_counting_block(saved(loaded)), without_counting_block(bytes));
}

TEST(CampaignPlayer, ProfilesFileOfAPlayerSurvivesEveryCutAndFlippedByte)
{
    // The real profiles file: a player with every stored field set and a progress that has
    // played a level.
    const auto graph = CampaignGraph(testing::fixture_table("graph_campaign.xml"));
    testing::RecordingPoster poster;
    const platform::testing::TempDir home;
    const std::string path = (home / "saves" / "profiles.dat").string();
    {
        // This store lives in a block of its own, so what is checked afterwards comes from the
        // file and not from objects still in memory.
        Profiles store;
        store.load(path);
        auto player = std::make_shared<CampaignPlayer>(filled_player());
        player->set_game_actions(&poster);
        player->init_campaign(&graph);
        testing::play_level(*player->progress(), graph, LevelId(std::string("0;0")));
        auto profile = std::make_shared<Profile>("Ann");
        profile->set_property(player);
        store.add(profile);
        ASSERT_TRUE(store.save());
    }
    const std::string whole = platform::testing::TempDir::read(path);
    Profiles store;
    store.load(path);
    // The undamaged file has to load with its player and progress first, or the damage runs below
    // would prove nothing about them.
    ASSERT_EQ(store.count(), 1u);
    ASSERT_TRUE(store.at(0)->property<CampaignPlayer>());
    ASSERT_TRUE(store.at(0)->property<CampaignPlayer>()->progress());

    // The probe rereads the file into the same store and tells whether it came out empty.
    const testing::DamageProbe probe{[&] { return store.read(); }, [&] { return store.count() == 0; }};
    testing::expect_truncations_reported(path, whole, probe);
    testing::expect_flips_survived(path, whole, probe);
}

}  // namespace
}  // namespace kovra::game::core
