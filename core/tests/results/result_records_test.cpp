// Result records: how results of one kind compare, their stored bodies, and rows of the
// best-results table in streams.
#include "core/results/game_score_result.h"
#include "core/results/game_time_result.h"
#include "core/results/result_entry.h"
#include "core/results/score_level_result.h"

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "core/tests/bytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace kovra::game::core {
namespace {

using testing::Bytes;

// A result read from its stored body (a time result can be made no other way).
template <class Result>
std::shared_ptr<Result> from_body(const Bytes& body)
{
    // Puts the body into a memory stream and lets a default-made result load itself from it, the
    // way a stored result is read.
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write(body.data.data(), body.data.size());
    io::IStream in(&buffer);
    auto result = std::make_shared<Result>();
    result->load(in);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(in);
    return result;
}

std::shared_ptr<GameTimeResult> time_result(std::int32_t time)
{
    // A version of zero for the class, then the time as a signed number.
    return from_body<GameTimeResult>(Bytes().u32(0).i32(time));
}

TEST(PlayResult, ComparesWithinItsKindOnly)
{
    const auto score100 = std::make_shared<GameScoreResult>(100);
    const auto score90 = std::make_shared<GameScoreResult>(90);
    // A second object with the same score, so that equality is shown to go by value and not by
    // identity.
    const auto other100 = std::make_shared<GameScoreResult>(100);
    const auto time50 = time_result(50);
    const auto time60 = time_result(60);
    const auto level100 = std::make_shared<ScoreLevelResult>(BasicStrDup<char>("ann"), BasicStrDup<char>("0;1"), 100);
    const auto level90 = std::make_shared<ScoreLevelResult>(BasicStrDup<char>("bob"), BasicStrDup<char>("0;1"), 90);
    // A lower score is worse, but a longer time is worse. Results of different kinds are neither
    // worse nor equal in either direction, so two false answers do not mean that the first is
    // better.
    const struct {
        const char* what;
        const PlayResultI& a;
        const PlayResultI& b;
        bool worse;
        bool equal;
    } cases[] = {
        {"lower score", *score90, *score100, true, false},
        {"higher score", *score100, *score90, false, false},
        {"equal score", *score100, *other100, false, true},
        {"longer time", *time60, *time50, true, false},
        {"shorter time", *time50, *time60, false, false},
        {"equal time", *time50, *time50, false, true},
        {"lower level score", *level90, *level100, true, false},
        {"score against time", *score90, *time50, false, false},
        {"time against score", *time60, *score100, false, false},
        {"game score against level score", *score90, *level100, false, false},
        {"level score against game score", *level100, *other100, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.worse_than(c.b), c.worse);
        EXPECT_EQ(c.a.equal_to(c.b), c.equal);
    }
}

TEST(PlayResult, StoredBodies)
{
    const ScoreLevelResult level(BasicStrDup<char>("ann"), BasicStrDup<char>("0;1"), -5);
    const ScoreLevelResult unnamed(BasicStrDup<char>(""), BasicStrDup<char>("2;0"), 7);
    const auto time = time_result(-3);
    const struct {
        const char* what;
        // The game score row binds a temporary to this reference. Brace initialisation of a plain
        // struct keeps it alive as long as the array.
        const io::Object& result;
        // A level result stores the base version, player and level, then its own version and the
        // score. The game results have one version and one number.
        Bytes body;
    } cases[] = {
        {"level score", level, Bytes().u32(0).text("ann").text("0;1").u32(0).i32(-5)},
        {"empty player name", unnamed, Bytes().u32(0).text("").text("2;0").u32(0).i32(7)},
        {"game score", GameScoreResult(123456), Bytes().u32(0).i32(123456)},
        {"game time", *time, Bytes().u32(0).i32(-3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        io::MemBuf buffer;
        io::OStream out(&buffer);
        c.result.save(out);
        EXPECT_EQ(testing::contents(buffer), c.body.data);
    }

    const auto read = from_body<ScoreLevelResult>(cases[0].body);
    EXPECT_STREQ(read->player_name().c_str(), "ann");
    EXPECT_EQ(read->level_id(), BasicStrDup<char>("0;1"));
    EXPECT_EQ(read->score(), -5);
}

TEST(PlayResult, AVersionOtherThanZeroStopsThatClassesFields)
{
    // The base part of a newer version is not read; the own part still is.
    io::MemBuf buffer;
    io::OStream out(&buffer);
    // Version 1 for the base part, with no texts after it, then version 0 and the score 55. Were
    // the base part to read its two texts anyway, it would use up the bytes of the own version and
    // the score.
    const Bytes body = Bytes().u32(1).u32(0).i32(55);
    out.write(body.data.data(), body.data.size());
    io::IStream in(&buffer);
    ScoreLevelResult result;
    result.load(in);
    EXPECT_TRUE(result.player_name().empty());
    EXPECT_EQ(result.score(), 55);
}

TEST(ResultEntry, CopiesShareTheirResultInStreams)
{
    const ResultEntry first("ann", std::make_shared<GameScoreResult>(100));
    // Copying an entry copies the pointer, so both entries hold one result object.
    const ResultEntry copy = first;
    EXPECT_EQ(copy.result(), first.result());

    io::MemBuf buffer;
    io::OStream out(&buffer);
    write_result_entry(out, first);
    write_result_entry(out, copy);
    // The first entry brings the result under id 2 and its counting block under id 3. The body
    // length 8 is four bytes of version and four of score. The second entry repeats only the two
    // ids.
    const Bytes expect = Bytes()
                             .u32(0).text("ann")
                             .u32(2).new_name("class kovra::game::core::GameScoreResult").u32(8).u32(0).i32(100)
                             .new_block(3, Bytes().new_name("long"))
                             .u32(0).text("ann")
                             .u32(2)   // the result again: its identity alone
                             .u32(3);  // and its counting block
    EXPECT_EQ(testing::contents(buffer), expect.data);

    io::IStream in(&buffer);
    ResultEntry a, b;
    // The entries must be read in the order written and from one stream, since the second refers
    // to objects that the first introduced.
    read_result_entry(in, a);
    read_result_entry(in, b);
    ASSERT_TRUE(in);
    // Two null results would also compare equal below, so the first must be present.
    ASSERT_TRUE(a.result());
    EXPECT_EQ(a.result(), b.result());
    EXPECT_EQ(a.name(), "ann");
    EXPECT_TRUE(a.result()->equal_to(GameScoreResult(100)));
}

TEST(ResultEntry, OrdersByResult)
{
    const ResultEntry high("a", std::make_shared<GameScoreResult>(100));
    const ResultEntry low("b", std::make_shared<GameScoreResult>(90));
    const ResultEntry empty;
    // An entry is less when its result is worse, so sorting with this operator as it stands would
    // put the best row last.
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(high < low);
    EXPECT_FALSE(high < high);
    // An entry without a result is neither less nor greater than others, and does not rank equal
    // even to itself.
    EXPECT_FALSE(empty < high);
    EXPECT_FALSE(high < empty);
    EXPECT_TRUE(high.ranks_equal(ResultEntry("c", std::make_shared<GameScoreResult>(100))));
    // The number is the same, but a time does not rank with a score.
    EXPECT_FALSE(high.ranks_equal(ResultEntry("t", time_result(100))));
    EXPECT_FALSE(empty.ranks_equal(empty));
}

}  // namespace
}  // namespace kovra::game::core
