#include "gui/level_editor/places_with_undo.h"

#include "base/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game {

namespace {

logic::Place undo_test_place(std::uint32_t id)
{
    return logic::Place(id, logic::Position(0, 0, {static_cast<float>(id), 2.0f}, id, 1));
}

std::vector<std::uint32_t> place_ids(const PlacesWithUndo& doc)
{
    std::vector<std::uint32_t> ids;
    for (const logic::Place& place : doc.places())
        ids.push_back(place.id());
    return ids;
}

// Runs a script on a new document: S save_state, C a change (a place with the next id is
// appended), U undo_state, R redo_state.
void run_undo_script(PlacesWithUndo& doc, const std::string& script)
{
    std::uint32_t next_id = 1;
    for (const char step : script) {
        switch (step) {
        case 'S': doc.save_state(); break;
        case 'C': doc.places().push_back(undo_test_place(next_id++)); break;
        case 'U': doc.undo_state(); break;
        case 'R': doc.redo_state(); break;
        default: FAIL() << "unknown step " << step;
        }
    }
}

}  // namespace

TEST(PlacesWithUndo, StepsThroughTheSnapshots)
{
    const struct {
        const char* script;
        std::vector<std::uint32_t> ids;
        bool can_undo;
        bool can_redo;
        std::size_t states;
    } cases[] = {
        {"", {}, false, false, 0},
        {"SC", {1}, true, false, 1},
        // The undo keeps the live state as the newest snapshot, then shows the one before it.
        {"SCU", {}, false, true, 2},
        {"SCUR", {1}, true, false, 2},
        {"SCSCU", {1}, true, true, 3},
        {"SCSCUU", {}, false, true, 3},
        {"SCSCUUR", {1}, true, true, 3},
        {"SCSCUURR", {1, 2}, true, false, 3},
        // A save while browsing drops the redo steps and takes no snapshot; the next undo
        // returns to the state shown when the change began.
        {"SCSCUUSC", {3}, true, false, 1},
        {"SCSCUUSCU", {}, false, true, 2},
        {"SCSCUSC", {1, 3}, true, false, 2},
        {"SCSCUSCU", {1}, true, true, 3},
        // At the ends of the history nothing happens.
        {"U", {}, false, false, 0},
        {"R", {}, false, false, 0},
        {"SCUU", {}, false, true, 2},
        {"SCURR", {1}, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        PlacesWithUndo doc;
        run_undo_script(doc, c.script);
        EXPECT_EQ(place_ids(doc), c.ids);
        EXPECT_EQ(doc.can_undo(), c.can_undo);
        EXPECT_EQ(doc.can_redo(), c.can_redo);
        EXPECT_EQ(doc.state_count(), c.states);
    }
}

TEST(PlacesWithUndo, KeepsAtMostAThousandSnapshotsDroppingTheOldest)
{
    PlacesWithUndo doc;
    std::string script;
    for (std::size_t i = 0; i < DocWithUndo::max_states + 1; ++i)
        script += "SC";
    run_undo_script(doc, script);
    EXPECT_EQ(doc.state_count(), DocWithUndo::max_states);

    // The snapshot the undo takes of the live state drops the oldest too; every other step back
    // still works, and the last one reaches the state before the second change.
    doc.undo_state();
    EXPECT_EQ(doc.state_count(), DocWithUndo::max_states);
    while (doc.can_undo())
        doc.undo_state();
    EXPECT_EQ(place_ids(doc).size(), 2u);
}

TEST(PlacesWithUndo, SnapshotBytes)
{
    PlacesWithUndo empty;
    kovra::testing::BytesOut out;
    empty.write_state(out.stream());
    EXPECT_EQ(out.bytes(), std::string(5, '\0'));

    // One place: the version byte, the count, the place as the marking file stores it.
    PlacesWithUndo one;
    one.places().push_back(undo_test_place(7));
    kovra::testing::BytesOut place_out;
    one.places().front().write(place_out.stream());
    kovra::testing::BytesOut doc_out;
    one.write_state(doc_out.stream());
    EXPECT_EQ(doc_out.bytes(), kovra::testing::Bytes().u8(0).u32(1).str() + place_out.bytes());
}

TEST(PlacesWithUndo, ReadsSnapshots)
{
    kovra::testing::BytesOut a, b;
    undo_test_place(4).write(a.stream());
    undo_test_place(9).write(b.stream());
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::uint32_t> ids;
    } cases[] = {
        {"plain count", kovra::testing::Bytes().u8(0).u32(2).str() + a.bytes() + b.bytes(), {4, 9}},
        {"escaped count", kovra::testing::Bytes().u8(0).u32(0xFFFFFFFEu).u32(2).str() + a.bytes() + b.bytes(), {4, 9}},
        {"no places", kovra::testing::Bytes().u8(0).u32(0).str(), {}},
        // The places read before a damaged record stay.
        {"cut second record", kovra::testing::Bytes().u8(0).u32(2).str() + a.bytes() + b.bytes().substr(0, 6), {4}},
        {"count beyond the bytes", kovra::testing::Bytes().u8(0).u32(0x7FFFFFFF).str() + a.bytes(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlacesWithUndo doc;
        doc.places().push_back(undo_test_place(1));
        kovra::testing::BytesIn in(c.bytes);
        EXPECT_TRUE(doc.read_state(in.stream()));
        EXPECT_EQ(place_ids(doc), c.ids);
    }
}

TEST(PlacesWithUndo, SetPlacesLeavesTheHistoryAlone)
{
    PlacesWithUndo doc;
    run_undo_script(doc, "SCSC");
    doc.set_places(doc.places());
    EXPECT_EQ(place_ids(doc), (std::vector<std::uint32_t>{1, 2}));

    PlacesWithUndo::Places other{undo_test_place(5)};
    doc.set_places(other);
    EXPECT_EQ(place_ids(doc), (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(doc.state_count(), 2u);
    EXPECT_TRUE(doc.can_undo());
    EXPECT_FALSE(doc.can_redo());
}

}  // namespace kovra::game
