/*
 * Fixes the stored form of dynamic object records: single states, whole objects, lists of objects
 * and the presentation statistics element. chest and state build a filled sample, while bytes_of
 * and read_back carry a record to bytes and back. Byte strings built by hand check the layout,
 * older versions and damaged input. Several cases patch the stored bytes at offsets that rest on
 * the order version, name, id, state count, so a change of that order breaks them as well.
 */
#include "logic/objects_data/dyn_obj_info.h"

#include "logic/objects_data/presentation_stats_element.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

// The movement has position and alpha keys but no angles; the equality test relies on that when it
// adds an angle as its one change.
DynObjStateInfo state(const char* obj_name, std::int32_t place_id)
{
    DynObjStateInfo s;
    s.obj_name = BasicStrDup<char>(obj_name);
    s.place_id = place_id;
    s.position = Position(1, 0, {12.5f, 40}, 3, 1);
    s.position.set_presentation_name(obj_name);
    s.separate_window = true;
    s.movement.positions = {{0, {0, 0}}, {1.5f, {10, -5}}};
    s.movement.alphas = {{0, 1}, {1.5f, 0}};
    return s;
}

DynObjInfo chest()
{
    DynObjInfo info;
    info.name = BasicStrDup<char>("chest");
    info.id = "dyn_chest";
    info.states = {state("chest_closed", 4), state("chest_open", -1)};
    info.locked = false;
    info.key_name = "gold_key";  // kept though the chest is not locked
    info.mini_game_type = "gears";
    info.mini_game_id = "gears_1";
    return info;
}

template <class Record>
std::string bytes_of(const Record& record)
{
    testing::BytesOut out;
    record.write(out.stream());
    return out.bytes();
}

// ok receives the state of the stream after the read, and the record is returned even on failure,
// so that damage cases can look at what was kept.
template <class Record>
Record read_back(const std::string& bytes, bool* ok = nullptr)
{
    testing::BytesIn in(bytes);
    Record record;
    record.read(in.stream());
    if (ok)
        *ok = static_cast<bool>(in.stream());
    return record;
}

TEST(DynObjStateInfo, StoredFormAndPlaceIdByVersion)
{
    const DynObjStateInfo s = state("chest_open", 7);
    const std::string bytes = bytes_of(s);
    testing::Bytes head;
    head.u8(1).u32(10).text("chest_open");
    EXPECT_EQ(bytes.substr(0, head.size()), head.str());
    // The place id is the last field. The version 0 form below depends on this, as it is made by
    // cutting four bytes off the end.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), testing::Bytes().i32(7).str());

    bool ok = false;
    EXPECT_EQ(read_back<DynObjStateInfo>(bytes, &ok), s);
    EXPECT_TRUE(ok);

    // The same state stored as version 0: no place id, which reads as bound to none.
    std::string old = bytes.substr(0, bytes.size() - 4);
    // The version is the first byte, so this patch and the cut together give a complete record of
    // the older form.
    old[0] = 0;
    DynObjStateInfo expected = s;
    expected.place_id = -1;
    EXPECT_EQ(read_back<DynObjStateInfo>(old, &ok), expected);
    EXPECT_TRUE(ok);
}

TEST(DynObjStateInfo, DefaultRoundTripAndEmptyNameAsLengthZero)
{
    const DynObjStateInfo s;
    EXPECT_EQ(s.place_id, -1);
    const std::string bytes = bytes_of(s);
    // In the size check that follows, 22 is the position without its two drawing records and its
    // name, the 4 after them is the length of that empty name, and 13 is an empty movement: a
    // version byte and three zero counts, 1 + 3 * 4.
    EXPECT_EQ(bytes.substr(0, 5), testing::Bytes().u8(1).u32(0).str());
    // version, name, position (with its name), separate_window, movement, place id
    EXPECT_EQ(bytes.size(), 1 + 4 + (22 + 2 * PositionDrawingParams::record_size + 4) + 1 + 13 + 4);
    EXPECT_EQ(read_back<DynObjStateInfo>(bytes), s);
}

TEST(DynObjInfo, RoundTripKeepsEveryFieldAndPoolsTheName)
{
    const DynObjInfo info = chest();
    const std::string bytes = bytes_of(info);
    testing::Bytes head;
    // Version 0, the name, the id and then the count of two states, each text with its length in
    // front.
    head.u8(0).u32(5).text("chest").u32(9).text("dyn_chest").u32(2);
    EXPECT_EQ(bytes.substr(0, head.size()), head.str());

    bool ok = false;
    const DynObjInfo read = read_back<DynObjInfo>(bytes, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read, info);
    // EXPECT_EQ on two char pointers compares addresses, so a name with the same text in a buffer
    // of its own would fail here.
    EXPECT_EQ(read.name.c_str(), BasicStrDup<char>("chest").c_str());  // the pool's own entry
    EXPECT_FALSE(read.locked);
    EXPECT_EQ(read.key_name, "gold_key");
    ASSERT_EQ(read.states.size(), 2u);
    EXPECT_EQ(read.states[0].place_id, 4);
    EXPECT_EQ(read.states[1].position.presentation_name(), "chest_open");

    // A default record must survive as well: empty texts and no states are valid stored values.
    EXPECT_EQ(read_back<DynObjInfo>(bytes_of(DynObjInfo())), DynObjInfo());
}

TEST(DynObjInfo, EqualityLooksAtEveryField)
{
    // Each case changes one thing in a copy of the sample, so a field left out of the comparison
    // fails under its own label. A field added to the record needs a case here, or its absence
    // from the comparison goes unnoticed.
    const struct {
        const char* what;
        std::function<void(DynObjInfo&)> change;
    } cases[] = {
        {"states in another order", [](DynObjInfo& i) { std::swap(i.states[0], i.states[1]); }},
        {"one state less", [](DynObjInfo& i) { i.states.pop_back(); }},
        {"name", [](DynObjInfo& i) { i.name = BasicStrDup<char>("chest2"); }},
        {"id", [](DynObjInfo& i) { i.id = "other"; }},
        {"locked", [](DynObjInfo& i) { i.locked = true; }},
        {"key_name", [](DynObjInfo& i) { i.key_name.clear(); }},
        {"mini_game_type", [](DynObjInfo& i) { i.mini_game_type = "pipes"; }},
        {"mini_game_id", [](DynObjInfo& i) { i.mini_game_id = "gears_2"; }},
        {"state place_id", [](DynObjInfo& i) { i.states[1].place_id = 0; }},
        {"state obj_name", [](DynObjInfo& i) { i.states[0].obj_name = {}; }},
        {"state position", [](DynObjInfo& i) { i.states[0].position.set_window(0); }},
        {"state presentation", [](DynObjInfo& i) { i.states[0].position.set_presentation_name("x"); }},
        {"state separate_window", [](DynObjInfo& i) { i.states[0].separate_window = false; }},
        {"state movement", [](DynObjInfo& i) { i.states[0].movement.angles.push_back({0, 90}); }},
    };
    const DynObjInfo original = chest();
    EXPECT_EQ(chest(), original);
    for (const auto& c : cases) {
        DynObjInfo changed = original;
        c.change(changed);
        EXPECT_NE(changed, original) << c.what;
        EXPECT_NE(std::vector<DynObjInfo>{changed}, std::vector<DynObjInfo>{original}) << c.what;
    }
}

TEST(DynObjInfo, ListsRoundTripOneAfterAnother)
{
    // A marking keeps the working list and the list as read from the level description.
    DynObjInfo door = chest();
    door.name = BasicStrDup<char>("door");
    door.id = "dyn_door";
    door.locked = true;
    const std::vector<DynObjInfo> working = {chest(), door};
    const std::vector<DynObjInfo> as_read = {door};
    testing::BytesOut out;
    write_dyn_obj_infos(out.stream(), working);
    write_dyn_obj_infos(out.stream(), as_read);

    testing::BytesIn in(out.bytes());
    std::vector<DynObjInfo> first, second;
    read_dyn_obj_infos(in.stream(), first);
    // Starts where the first read stopped, so a first read that takes too many or too few bytes
    // shows up in the second list.
    read_dyn_obj_infos(in.stream(), second);
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(first, working);
    EXPECT_EQ(second, as_read);
}

TEST(DynObjInfo, EscapedStateCountIsAccepted)
{
    const DynObjInfo info = chest();
    std::string bytes = bytes_of(info);
    // 1 + 4 + 5 + 4 + 9 = 23: the version, the length and text of "chest", then the length and
    // text of "dyn_chest".
    const std::size_t count_at = 1 + 4 + info.name.str().size() + 4 + info.id.size();
    // The marker goes in front of the stored count, so the real count of 2 directly follows it.
    bytes.insert(count_at, testing::Bytes().u32(0xFFFFFFFE).str());
    bool ok = false;
    EXPECT_EQ(read_back<DynObjInfo>(bytes, &ok), info);
    EXPECT_TRUE(ok);
}

TEST(DynObjInfo, StatesOfTheOldestFormPassTheCountCheck)
{
    // Each record of its oldest version and without names or points: the smallest a state can be.
    testing::Bytes drawing;
    // One drawing record takes 1 + 7 * 4 + 1 + 3 * 4 + 8 * 4 = 74 bytes.
    drawing.u8(0);
    for (int i = 0; i < 7; ++i)
        drawing.f32(i == 6 ? 1.0f : 0.0f);  // ... angle, scale
    drawing.u8(0).i32(0).i32(0).i32(0);
    for (int i = 0; i < 8; ++i)
        drawing.f32(0);
    testing::Bytes oldest_state;
    oldest_state.u8(0).u32(0);
    oldest_state.u8(0).u32(0).i32(-1).f32(1).f32(2).u32(3).u8(1).text(drawing.str()).text(drawing.str());
    oldest_state.u8(0).u8(0).u32(0).u32(0).u32(0);
    // 5 + 22 + 2 * 74 + 1 + 13 = 189 bytes: version and empty name, position, its two drawing
    // records, the window flag and an empty movement. A larger minimum could make the count check
    // refuse valid old data, so the constant must follow the smallest readable form, not the one
    // written now.
    ASSERT_EQ(oldest_state.size(), DynObjStateInfo::min_stored_size);

    testing::Bytes info;
    info.u8(0).u32(0).u32(0).u32(2).text(oldest_state.str()).text(oldest_state.str());
    // The rest of the object: the locked flag and three empty texts.
    info.u8(0).u32(0).u32(0).u32(0);
    bool ok = false;
    const DynObjInfo read = read_back<DynObjInfo>(info.str(), &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(read.states.size(), 2u);
    EXPECT_EQ(read.states[1].place_id, -1);
    EXPECT_EQ(read.states[1].position.level(), 3u);
}

TEST(DynObjInfo, DamagedRecordsFailWithoutAllocatingWhatTheyClaim)
{
    const DynObjInfo info = chest();
    const std::string good = bytes_of(info);
    const std::size_t count_at = 1 + 4 + info.name.str().size() + 4 + info.id.size();
    // Overwrites only the four bytes of the count and leaves the states behind it as they are.
    const auto with_count = [&](std::uint32_t count) {
        std::string b = good;
        b.replace(count_at, 4, testing::Bytes().u32(count).str());
        return b;
    };
    // A count is checked against the bytes left before any state is read. Two states need at least
    // 2 * 189 = 378 bytes: one sample state and 20 bytes fall short, so nothing is kept. Two
    // sample states less 10 bytes pass the check, and then only the second one fails. A count of
    // 40 would need 7560 bytes, far more than the sample has.
    const struct {
        const char* what;
        std::string bytes;
        std::size_t states_kept;
    } cases[] = {
        {"huge state count", with_count(0x7FFFFFFF), 0},
        {"escaped huge state count", with_count(0xFFFFFFFE) + testing::Bytes().u32(0xFFFFFF00).str(), 0},
        {"more states than the bytes hold", with_count(40), 0},
        {"a second state cut short: the count is refused",
         good.substr(0, count_at + 4 + bytes_of(info.states[0]).size() + 20), 0},
        {"the end of the second state cut off: the first stays",
         good.substr(0, count_at + 4 + bytes_of(info.states[0]).size() + bytes_of(info.states[1]).size() - 10), 1},
        {"name longer than the record", testing::Bytes().u8(0).u32(0x10000000).text("chest").str(), 0},
        {"nothing but the version", testing::Bytes().u8(0).str(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as true, so that the failure has to come from the stream.
        bool ok = true;
        const DynObjInfo read = read_back<DynObjInfo>(c.bytes, &ok);
        EXPECT_FALSE(ok);
        ASSERT_EQ(read.states.size(), c.states_kept);
        if (c.states_kept) {
            EXPECT_EQ(read.states[0], info.states[0]);
        }
    }

    // The count of a list of objects is checked in the same way: over 16 million objects are
    // claimed with one byte left.
    testing::BytesIn in(testing::Bytes().u32(0x00FFFFFF).u8(0).str());
    std::vector<DynObjInfo> infos;
    read_dyn_obj_infos(in.stream(), infos);
    EXPECT_FALSE(in.stream());
    EXPECT_TRUE(infos.empty());
}

// A stand-in statistics record: a version byte and a list of part flags.
struct PartFlags {
    std::vector<std::uint8_t> flags;
    void write(io::OStream& out) const
    {
        io::write_pod<1>(out, std::uint8_t{0});
        // Stored as a u32 count followed by one byte for each flag.
        io::write_container(out, flags, [](io::OStream& o, std::uint8_t f) { io::write_pod<1>(o, f); });
    }
    void read(io::IStream& in)
    {
        std::uint8_t version = 0;
        io::read_pod<1>(in, version);
        io::read_container(in, flags, [](io::IStream& i) {
            std::uint8_t f = 0;
            io::read_pod<1>(i, f);
            return f;
        });
    }
};

TEST(PresentationStatsElement, LeadingByteThenTheRecord)
{
    const PartFlags stats{{1, 0, 1}};
    testing::BytesOut out;
    write_presentation_stats_element(out.stream(), stats);
    // The first zero is the element's leading byte and the second the version of the record
    // itself; the count 3 and the flags follow.
    const std::string expected = testing::Bytes().u8(0).u8(0).u32(3).u8(1).u8(0).u8(1).str();
    EXPECT_EQ(out.bytes(), expected);

    for (const std::uint8_t lead : {0, 5}) {  // the leading byte is not checked
        std::string bytes = expected;
        // Changes the element's byte only; the record's own version behind it stays 0.
        bytes[0] = static_cast<char>(lead);
        testing::BytesIn in(bytes);
        PartFlags read;
        read_presentation_stats_element(in.stream(), read);
        EXPECT_TRUE(in.stream());
        EXPECT_EQ(read.flags, stats.flags);
    }
}

}  // namespace
}  // namespace kovra::game::logic
