/*
 * Checks the record from which an object is created: how it is filled, how it is written, and how
 * current, older and damaged bytes are read back. Expected bytes are put together by hand field by
 * field, except for positions, which go through their own writer. Whole records are read through
 * read_record, which requires the stream to end in a good state, and compared with the source
 * record or field by field.
 */
#include "logic/objects/obj_creation_data.h"

#include "base/testing/log_capture.h"
#include "logic/objects/place.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

using Name = ObjCreationData::Name;

// Window, x and presentation name vary, the rest is fixed. A different x is enough to make two
// positions unequal.
Position position(std::uint32_t window, float x, const char* presentation)
{
    Position p(window, 0, {x, 2.5f}, 3, 1);
    p.set_presentation_name(presentation);
    return p;
}

// Uses the position's own writer, so the layout tests here need no change when the layout of a
// position does.
std::string position_bytes(const Position& p)
{
    testing::BytesOut out;
    p.write(out.stream());
    return out.bytes();
}

// Fields are given values that differ from those of a new record, so one lost in writing or
// reading makes the comparison fail.
ObjCreationData sample()
{
    return ObjCreationData(Name("vase"), Name("shadow_round"), {1.5f, -2}, {position(0, 4, "vase"), position(0, 9, "vase_b")},
                           "chest", true, 7);
}

// Suits complete records only: a failed stream is a test failure here. The damaged case below
// reads by itself.
ObjCreationData read_record(const std::string& bytes)
{
    testing::BytesIn in(bytes);
    ObjCreationData d;
    d.read(in.stream());
    EXPECT_TRUE(in.stream());
    return d;
}

TEST(ObjCreationData, NewRecordIsEmpty)
{
    const ObjCreationData d;
    EXPECT_TRUE(d.obj_name.empty());
    EXPECT_TRUE(d.shadow_name.empty());
    EXPECT_EQ(d.shadow_shift.x(), 0.0f);
    EXPECT_EQ(d.shadow_shift.y(), 0.0f);
    EXPECT_TRUE(d.positions.empty());
    EXPECT_TRUE(d.parent_id.empty());
    EXPECT_FALSE(d.lit);
    EXPECT_EQ(d.score_group, 0u);
}

TEST(ObjCreationData, FieldConstructorTakesEveryArgument)
{
    const Position p = position(1, 4, "lamp");
    const ObjCreationData d(Name("lamp"), Name("sh"), {3, 4}, {p}, "box", true, 2);
    EXPECT_EQ(d.first_position(), p);
    EXPECT_EQ(d.obj_name, Name("lamp"));
    EXPECT_EQ(d.shadow_name, Name("sh"));
    EXPECT_EQ(d.shadow_shift.x(), 3.0f);
    EXPECT_EQ(d.shadow_shift.y(), 4.0f);
    EXPECT_EQ(d.positions.size(), 1u);
    EXPECT_EQ(d.parent_id, "box");
    EXPECT_TRUE(d.lit);
    EXPECT_EQ(d.score_group, 2u);
}

TEST(ObjCreationData, FromPlaceTakesTheNameAndMovesEveryPositionToTheWindow)
{
    Place place(4, "chest", 3, position(0, 6, "lid"));
    place.obj_creation_data().shadow_name = Name("sh");
    place.obj_creation_data().score_group = 5;
    // Moving the middle position makes the three differ, so copying the first one three times
    // would be noticed.
    place.positions()[1].set_point({7, 8});
    const ObjCreationData d(Name("ring"), place, 1);
    EXPECT_EQ(d.obj_name, Name("ring"));
    EXPECT_EQ(d.shadow_name, Name("sh"));
    EXPECT_EQ(d.score_group, 5u);
    EXPECT_EQ(d.parent_id, "chest");
    ASSERT_EQ(d.positions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.positions[i].window(), 1u);
        // Putting the old window back must give the original position again, which proves that
        // nothing but the window was changed.
        Position back = d.positions[i];
        back.set_window(place.positions()[i].window());
        EXPECT_EQ(back, place.positions()[i]);
    }
}

TEST(ObjCreationData, SetParentReplacesParentAndPositions)
{
    ObjCreationData d = sample();
    const std::vector<Position> states = {position(0, 1, "a"), position(0, 2, "b"), position(0, 3, "c")};
    // Three positions replace the two of the sample; they are not appended, and the object name
    // stays.
    d.set_parent("cupboard", states);
    EXPECT_EQ(d.parent_id, "cupboard");
    EXPECT_EQ(d.positions, states);
    EXPECT_EQ(d.obj_name, Name("vase"));
}

TEST(ObjCreationData, FirstPositionOfEmptyListIsReported)
{
    kovra::testing::LogCapture log;
    const ObjCreationData d;
    // An empty list gives a default position and one report in place of an access outside the
    // list.
    EXPECT_EQ(d.first_position(), Position());
    EXPECT_EQ(log.expectations("!positions.empty()"), 1);
}

// Fixes the field order of the stored form. Strings carry their length in front, 4 for vase and 12
// for shadow_round, and the list of positions starts with its count, here 2.
TEST(ObjCreationData, WritesVersionOneLayout)
{
    const ObjCreationData d = sample();
    testing::BytesOut out;
    d.write(out.stream());
    const std::string expect = testing::Bytes()
                                   .u8(1)
                                   .u32(4).text("vase")
                                   .u32(12).text("shadow_round")
                                   .f32(1.5f).f32(-2)
                                   .u32(5).text("chest")
                                   .u32(2).text(position_bytes(d.positions[0])).text(position_bytes(d.positions[1]))
                                   .u8(1)
                                   .u32(7)
                                   .str();
    EXPECT_EQ(out.bytes(), expect);
    EXPECT_EQ(read_record(out.bytes()), d);

    // A record without name, parent or positions must survive the round trip too.
    testing::BytesOut empty;
    ObjCreationData().write(empty.stream());
    EXPECT_EQ(read_record(empty.bytes()), ObjCreationData());
}

// Version 0 has one extra position between the shadow shift and the parent id. It is used only if
// the list that follows is empty.
TEST(ObjCreationData, ReadsVersionZeroWithItsLegacyPosition)
{
    const Position legacy = position(0, 11, "legacy");
    const Position listed = position(0, 22, "listed");
    const struct {
        const char* name;
        std::vector<Position> list;
        std::vector<Position> expect;
    } cases[] = {
        {"empty list takes the legacy position", {}, {legacy}},
        {"a list drops the legacy position", {listed}, {listed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::Bytes bytes;
        // The leading 0 is the version. The legacy bytes must be consumed in both cases, or the
        // parent id and the count after them would be read from the wrong place.
        bytes.u8(0).u32(3).text("cup").u32(0).f32(0.5f).f32(0.25f).text(position_bytes(legacy)).u32(0);
        bytes.u32(static_cast<std::uint32_t>(c.list.size()));
        for (const Position& p : c.list)
            bytes.text(position_bytes(p));
        bytes.u8(0).u32(3);
        const ObjCreationData d = read_record(bytes.str());
        EXPECT_EQ(d.obj_name, Name("cup"));
        EXPECT_TRUE(d.shadow_name.empty());
        EXPECT_EQ(d.shadow_shift.x(), 0.5f);
        EXPECT_EQ(d.positions, c.expect);
        EXPECT_FALSE(d.lit);
        EXPECT_EQ(d.score_group, 3u);
    }
}

// A count of 0xFFFFFFFE is not a count itself: the real one follows in the next 32 bits, here 1.
// The lit flag and the group 9 come out right only if both words were consumed.
TEST(ObjCreationData, ReadsEscapedCountAndEmptyStringMarker)
{
    const Position p = position(1, 5, "x");
    const std::string bytes = testing::Bytes()
                                  .u8(1)
                                  .u32(0xFFFFFFFF)  // the empty-string marker
                                  .u32(0)
                                  .f32(0).f32(0)
                                  .u32(0)
                                  .u32(0xFFFFFFFE).u32(1).text(position_bytes(p))
                                  .u8(1)
                                  .u32(9)
                                  .str();
    const ObjCreationData d = read_record(bytes);
    EXPECT_TRUE(d.obj_name.empty());
    EXPECT_EQ(d.positions, std::vector<Position>{p});
    EXPECT_TRUE(d.lit);
    EXPECT_EQ(d.score_group, 9u);
}

TEST(ObjCreationData, DamagedRecordKeepsWhatWasReadAndAllocatesNothingClaimed)
{
    const std::string bytes = testing::Bytes()
                                  .u8(1)
                                  .u32(3).text("cup")
                                  .u32(0)
                                  .f32(1).f32(2)
                                  .u32(0)
                                  .u32(0x7FFFFFFF)  // far more positions than bytes left
                                  .str();
    testing::BytesIn in(bytes);
    ObjCreationData d;
    // The group comes after the damaged list in the record. Setting it to 4 first shows that a
    // failed read leaves later fields alone, while the name and the shift before the damage are
    // taken over.
    d.score_group = 4;
    d.read(in.stream());
    EXPECT_FALSE(in.stream());
    EXPECT_EQ(d.obj_name, Name("cup"));
    EXPECT_EQ(d.shadow_shift.y(), 2.0f);
    EXPECT_TRUE(d.positions.empty());
    EXPECT_EQ(d.score_group, 4u);
}

}  // namespace
}  // namespace kovra::game::logic
