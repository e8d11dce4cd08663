/*
 * Pins down how a Place is stored, how it picks one of its positions and how it is bound to a
 * parent. The helpers write records by hand in the layouts of the successive versions, and the
 * tests compare those bytes with what Place reads and writes, so a shifted field shows up on
 * either side. The remaining tests replace the game with a small lookup from an object id to its
 * state, and observe Place through its results, the captured log and scripted message boxes.
 */
#include "logic/objects/place.h"

#include "base/testing/log_capture.h"
#include "logic/testing/byte_streams.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::Bytes;

// Two calls with the same arguments give equal positions, which the expected lists in the tests
// rely on.
Position position_at(float x, float y, std::uint32_t level)
{
    Position p(0, 1, {x, y}, level, 1);
    p.set_presentation_name("stand");
    return p;
}

// Uses the real writer of Position, so the byte comparisons here check how Place frames its
// positions and not the layout inside one.
std::string position_bytes(const Position& p)
{
    testing::BytesOut out;
    p.write(out.stream());
    return out.bytes();
}

std::string place_bytes(const Place& place)
{
    testing::BytesOut out;
    place.write(out.stream());
    return out.bytes();
}

// Reads a place from the bytes followed by a marker byte, and checks the record ended where
// the marker starts.
Place read_place(const std::string& bytes)
{
    // A read that stops too early meets a record byte where the marker should be, and one that
    // goes too far leaves no byte to read.
    testing::BytesIn in(bytes + '\x5A');
    Place place;
    place.read(in.stream());
    // Starts at zero so that a failed read cannot pass the comparison with 0x5A.
    std::uint8_t marker = 0;
    EXPECT_TRUE(in.stream().read(&marker, 1));
    EXPECT_EQ(marker, 0x5A) << "the record was not read to its end";
    return place;
}

// The fields a stored place carries, written by hand in the order of each record version.
struct Fields {
    std::uint32_t id = 42;
    std::string parent_id = "chest";
    // The two positions differ, so a swapped or repeated entry makes the comparison fail.
    std::vector<Position> positions = {position_at(10, 20, 3), position_at(11, 21, 4)};
    std::string obj_name = "vase";
    std::string shadow_name = "vase_shadow";
    // Both shifts have exact float values, so the tests can compare them with plain equality.
    float shift_x = 1.5f, shift_y = -2;
    std::vector<std::string> keys = {"blue", "round"};
    std::uint8_t lit = 1;
    std::uint32_t score_group = 7;
    // The two flags are the opposite of what a new Place holds (true and false), which lets the
    // test tell a flag that was read from one left at its default.
    std::uint8_t editor_flag = 0;
    std::uint8_t obj_everpresent = 1;
};

// The length goes first as 32 bits and counts bytes: "vase" becomes the number 4 and then its four
// characters.
Bytes& put_text(Bytes& b, const std::string& s)
{
    return b.u32(static_cast<std::uint32_t>(s.size())).text(s);
}

// Keys are written in the order of the vector. The write test uses a single key, so its byte
// comparison does not depend on how Place orders several.
Bytes& put_keys(Bytes& b, const std::vector<std::string>& keys)
{
    b.u8(0).u32(static_cast<std::uint32_t>(keys.size()));
    for (const std::string& key : keys)
        put_text(b, key);
    return b;
}

// The records stand back to back after the count with no length of their own, so misreading one
// position shifts everything behind it.
Bytes& put_positions(Bytes& b, const std::vector<Position>& positions)
{
    b.u32(static_cast<std::uint32_t>(positions.size()));
    for (const Position& p : positions)
        b.text(position_bytes(p));
    return b;
}

// Builds the record a given version would hold. Below 5 the layout is flat and each version only
// appends to the tail: version 2 ends with lit and score_group and has neither the flags nor the
// id. From 5 on the id and keys come first and the creation data has its own version byte.
std::string stored_place(std::uint8_t version, const Fields& f)
{
    Bytes b;
    b.u8(version);
    // Versions 6 and 7 get the same bytes as 5 apart from the first one, so the read test also
    // requires higher numbers to be taken as the version 5 layout.
    if (version >= 5) {
        b.u32(f.id);
        put_keys(b, f.keys);
        b.u8(1);  // the creation record, version 1
        put_text(b, f.obj_name);
        put_text(b, f.shadow_name);
        b.f32(f.shift_x).f32(f.shift_y);
        put_text(b, f.parent_id);
        put_positions(b, f.positions);
        b.u8(f.lit).u32(f.score_group);
        b.u8(f.editor_flag).u8(f.obj_everpresent);
        return b.str();
    }
    put_text(b, f.parent_id);
    put_positions(b, f.positions);
    put_text(b, f.obj_name);
    put_text(b, f.shadow_name);
    b.f32(f.shift_x).f32(f.shift_y);
    put_keys(b, f.keys);
    // The checks are thresholds and not equalities because a later flat version keeps all the
    // fields of the earlier ones, in this order.
    if (version >= 1)
        b.u8(f.lit);
    if (version >= 2)
        b.u32(f.score_group);
    if (version >= 3)
        b.u8(f.editor_flag).u8(f.obj_everpresent);
    // The id came last when it was added to the flat layout, while from version 5 it leads the
    // record.
    if (version >= 4)
        b.u32(f.id);
    return b.str();
}

TEST(Place, ReadsEveryRecordVersionWithDefaultsForWhatItLacks)
{
    const Fields f;
    for (std::uint8_t version = 0; version <= 7; ++version) {
        SCOPED_TRACE(static_cast<int>(version));
        const Place place = read_place(stored_place(version, f));
        EXPECT_EQ(place.parent_id(), f.parent_id);
        EXPECT_EQ(place.positions(), f.positions);
        EXPECT_EQ(place.obj_name().str(), f.obj_name);
        EXPECT_EQ(place.obj_creation_data().shadow_name.str(), f.shadow_name);
        EXPECT_EQ(place.obj_creation_data().shadow_shift.x(), f.shift_x);
        EXPECT_EQ(place.obj_creation_data().shadow_shift.y(), f.shift_y);
        EXPECT_TRUE(place.keys().contains("blue") && place.keys().contains("round"));
        EXPECT_EQ(place.keys().size(), 2u);
        // Each remaining expectation switches at the version that added the field. For version 2
        // that gives lit true, score_group 7, editor_flag still true, obj_everpresent still false
        // and no id.
        EXPECT_EQ(place.obj_creation_data().lit, version >= 1);
        EXPECT_EQ(place.obj_creation_data().score_group, version >= 2 ? 7u : 0u);
        EXPECT_EQ(place.editor_flag(), version < 3);
        EXPECT_EQ(place.obj_everpresent(), version >= 3);
        EXPECT_EQ(place.id(), version >= 4 ? 42u : Place::no_id);
    }
}

// Compares the written bytes with a hand-made version 5 record first, since a round trip alone
// would not notice an error made alike in the writer and the reader.
TEST(Place, WritesVersion5AndReadsItBackEqual)
{
    Place place(9, "chest", 3, position_at(5, 6, 2));
    place.keys().add("round");
    place.set_obj_name(BasicStrDup<char>("vase"));
    place.obj_creation_data().shadow_name = BasicStrDup<char>("vase_shadow");
    place.obj_creation_data().shadow_shift = {1.5f, -2};
    place.obj_creation_data().lit = true;
    place.obj_creation_data().score_group = 3;
    place.set_editor_flag(false);
    place.set_obj_everpresent(true);

    // Fields not assigned here keep their defaults, and those match the parent, names, shifts, lit
    // and flags set on the place above.
    Fields f;
    f.id = 9;
    f.positions.assign(3, position_at(5, 6, 2));
    f.keys = {"round"};
    f.score_group = 3;
    EXPECT_EQ(place_bytes(place), stored_place(5, f));
    EXPECT_EQ(read_place(place_bytes(place)), place);
    // A default place has no parent, positions or keys, so this covers the record with all its
    // lists empty.
    EXPECT_EQ(read_place(place_bytes(Place())), Place());
}

TEST(Place, DefaultsAndConstructors)
{
    const Place empty;
    // The number is written out instead of using no_id, so a change of the default id fails here.
    EXPECT_EQ(empty.id(), 0xFFFFFFFFu);
    EXPECT_TRUE(empty.editor_flag());
    EXPECT_FALSE(empty.obj_everpresent());
    EXPECT_TRUE(empty.positions().empty());
    EXPECT_TRUE(empty.obj_name().empty());

    const Place single(4, position_at(1, 2, 0));
    EXPECT_EQ(single.id(), 4u);
    EXPECT_EQ(single.positions(), std::vector<Position>{position_at(1, 2, 0)});
    EXPECT_TRUE(single.parent_id().empty());

    const Place carried(5, "chest", 3, position_at(1, 2, 0));
    EXPECT_EQ(carried.parent_id(), "chest");
    // The count of 3 yields three copies of the one position passed in.
    EXPECT_EQ(carried.positions(), std::vector<Position>(3, position_at(1, 2, 0)));
}

TEST(Place, CreationRecordForAnObjectMovesEveryPositionToTheWindow)
{
    Place place(3, "chest", 3, position_at(1, 2, 0));
    // Makes the middle position different, so the loop below also notices a changed order.
    place.positions()[1] = position_at(7, 8, 1);
    place.obj_creation_data().score_group = 2;
    const ObjCreationData data(BasicStrDup<char>("cup"), place, 1);
    EXPECT_EQ(data.obj_name.str(), "cup");
    ASSERT_EQ(data.positions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(data.positions[i].window(), 1u);
        Position back = data.positions[i];
        // The window is the one thing allowed to differ. Putting it back to 0 lets the whole
        // position be compared with its source.
        back.set_window(0);
        EXPECT_EQ(back, place.positions()[i]);
    }
    EXPECT_EQ(data.parent_id, "chest");
    EXPECT_EQ(data.score_group, 2u);
    EXPECT_TRUE(place.obj_name().empty());  // the place itself is untouched
}

// Follows one place through growing, shrinking and unbinding. Going from 1 to 3 repeats the
// existing position, going from 3 to 2 cuts the tail, and clearing the parent leaves one.
TEST(Place, SetParentResizesAndUnbindingKeepsTheFirst)
{
    Place place(1, position_at(1, 2, 0));
    place.set_parent("chest", 3);
    EXPECT_EQ(place.parent_id(), "chest");
    EXPECT_EQ(place.positions(), std::vector<Position>(3, position_at(1, 2, 0)));

    // Marks the second position, so the next checks show which entries survive: it stays when the
    // count becomes 2 and goes when the parent is cleared.
    place.positions()[1] = position_at(9, 9, 9);
    place.set_parent("box", 2);  // existing positions up to the new count stay
    EXPECT_EQ(place.positions(), (std::vector<Position>{position_at(1, 2, 0), position_at(9, 9, 9)}));

    place.clear_parent();
    EXPECT_TRUE(place.parent_id().empty());
    EXPECT_EQ(place.positions(), std::vector<Position>{position_at(1, 2, 0)});
}

TEST(Place, SetParentOnPlaceWithoutPositionsIsReported)
{
    kovra::testing::LogCapture log;
    Place bind;
    bind.set_parent("chest", 3);
    EXPECT_TRUE(bind.positions().empty());  // nothing to copy: the place is refused
    EXPECT_TRUE(bind.parent_id().empty());

    Place unbind;
    unbind.clear_parent();
    EXPECT_EQ(unbind.positions(), std::vector<Position>{Position()});
    // The two calls on empty places give two reports in all, though they end differently:
    // set_parent changes nothing, while clear_parent leaves one default position.
    EXPECT_EQ(log.expectations("!positions.empty()"), 2) << log.text();
}

TEST(Place, PositionFollowsTheParentsState)
{
    Place place(1, "chest", 3, position_at(0, 0, 0));
    // Each x equals its index, so the x of a returned position tells which index was chosen.
    for (int i = 0; i < 3; ++i)
        place.positions()[i] = position_at(static_cast<float>(i), 0, 0);
    const std::map<std::string, std::size_t> states = {{"chest", 2}, {"broken", 5}};
    // Stands in for the game: an empty result means there is no such object, which differs from an
    // object in state 0.
    const DynObjStateLookup game = [&](const std::string& id) -> std::optional<std::size_t> {
        const auto found = states.find(id);
        return found == states.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_EQ(place.position(game), position_at(2, 0, 0));

    const struct {
        const char* parent;
        float expect_x;
        int reports;
    } cases[] = {
        {"", 0, 0},        // no parent: the first
        {"chest", 2, 0},   // state 2
        {"gone", 0, 1},    // no such object: reported, the first
        {"broken", 0, 1},  // a state beyond the positions: reported, the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parent);
        Place p = place;
        // Sets the id directly because set_parent and clear_parent would also resize the list; all
        // cases need the same three positions. State 5 of "broken" is then beyond the last index,
        // 2.
        p.obj_creation_data().parent_id = c.parent;
        // A new capture for each case makes the count start from zero.
        kovra::testing::LogCapture log;
        EXPECT_EQ(p.position(game).point().x(), c.expect_x);
        EXPECT_EQ(log.count("EXPECT: "), c.reports) << log.text();
    }
}

// Records the message boxes shown while it lives and answers them from a script.
class ScriptedMessageBoxes {
public:
    struct Shown {
        std::string text, caption;
        std::uint32_t style = 0;
    };
    ScriptedMessageBoxes()
        : m_previous(platform::set_message_box_handler([this](const char* text, const char* caption, std::uint32_t style, void*) {
              m_shown.push_back({text, caption, style});
              // An unscripted box is still recorded and gets id_none, so an unexpected question
              // shows up in shown() without waiting for a user.
              if (m_answers.empty())
                  return static_cast<int>(platform::id_none);
              const int answer = m_answers.front();
              m_answers.erase(m_answers.begin());
              return answer;
          }))
    {
    }
    // Puts back the handler found at construction, so nested instances must end in reverse order
    // of their creation.
    ~ScriptedMessageBoxes() { platform::set_message_box_handler(m_previous); }
    // The installed handler holds the address of this object, so a copy would not receive the
    // boxes and its destructor would restore the handler a second time.
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void queue_answer(int answer) { m_answers.push_back(answer); }
    [[nodiscard]] const std::vector<Shown>& shown() const { return m_shown; }

private:
    std::vector<Shown> m_shown;
    std::vector<int> m_answers;
    // Declared last because members are initialised in this order: both vectors must exist before
    // the handler that uses them is installed.
    platform::MessageBoxHandler m_previous;
};

TEST(Place, MissingParentAsksOncePerCallAndYesUnbinds)
{
    ScriptedMessageBoxes boxes;
    const DynObjStateLookup game = [](const std::string& id) -> std::optional<std::size_t> {
        return id == "chest" ? std::optional<std::size_t>(1) : std::nullopt;
    };

    // The id is above 2147483647, the largest signed 32-bit number, so the message text checked
    // below shows that it is printed as unsigned.
    Place bound(4000000000u, "chest", 2, position_at(1, 1, 0));
    bound.positions()[1] = position_at(2, 2, 0);
    EXPECT_EQ(bound.check_parent_id(game), position_at(2, 2, 0));
    EXPECT_TRUE(boxes.shown().empty());

    Place dangling(4000000000u, "door", 2, position_at(1, 1, 0));
    boxes.queue_answer(platform::id_no);
    EXPECT_EQ(dangling.check_parent_id(game), position_at(1, 1, 0));
    EXPECT_EQ(dangling.parent_id(), "door");
    // Answering no leaves the parent in place, so the second call has to ask again, which makes
    // two boxes.
    boxes.queue_answer(platform::id_no);
    (void)dangling.check_parent_id(game);
    ASSERT_EQ(boxes.shown().size(), 2u);
    const auto& box = boxes.shown()[0];
    EXPECT_EQ(box.caption, platform::utf8_to_ansi("Подтверждение"));
    EXPECT_EQ(box.style, 0x24u);
    EXPECT_EQ(box.text, platform::utf8_to_ansi("Точке с id = 4000000000 выставлен parent_id = door\n"
                                               "DynamicObj с таким id нет.\nОбнулить точке parent_id ?"));

    // After yes the parent is gone and the list is cut to its first position, which is also the
    // one returned.
    boxes.queue_answer(platform::id_yes);
    EXPECT_EQ(dangling.check_parent_id(game), position_at(1, 1, 0));
    EXPECT_TRUE(dangling.parent_id().empty());
    EXPECT_EQ(dangling.positions().size(), 1u);
    EXPECT_EQ(boxes.shown().size(), 3u);
}

TEST(Place, DamagedRecordsFailTheStreamWithoutClaimingMemory)
{
    const std::string good = stored_place(3, Fields());
    // Cuts the record at each length from zero to one byte short. The stream must fail for all of
    // them, since even the last byte belongs to a required field.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        testing::BytesIn in(good.substr(0, cut));
        Place place;
        place.read(in.stream());
        EXPECT_FALSE(in.stream());
    }
    // A version-0 record claiming four billion positions.
    Bytes huge;
    // A version byte, a parent id of length zero and then the count, with nothing after it: the
    // first position already has no bytes to read.
    huge.u8(0).u32(0).u32(0xFFFFFFF0u);
    testing::BytesIn in(huge.str());
    Place place;
    place.read(in.stream());
    EXPECT_FALSE(in.stream());
    EXPECT_TRUE(place.positions().empty());
}

}  // namespace
}  // namespace kovra::game::logic
