/*
 * Pins down the binary marking file: what each version contains, how damage is detected, and how
 * ids are repaired after reading. Bytes are put together by hand and go through read_marking_file,
 * or through LevelMarking, which adds the id repair and, for files on disk, a header and a check
 * for leftover bytes. Whether a bad read throws or only marks the stream as failed depends on the
 * exception setting the stream was made with, and both ways are used. The disk tests work in
 * temporary folders.
 */
#include "logic/level/marking_file.h"

#include "base/exception.h"
#include "base/testing/log_capture.h"
#include "logic/level/level_marking.h"
#include "logic/testing/byte_streams.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::Bytes;

// Only x and level vary; window, plane and y are fixed, so x is enough to tell records apart.
Position position_at(float x, std::uint32_t level)
{
    return Position(0, 0, {x, 5}, level, 1);
}

// Uses the record's own write, so expectations built with it test the framing of the file, that is
// counts, order and version, and not the layout inside a record.
template <class Record>
std::string bytes_of(const Record& record)
{
    testing::BytesOut out;
    record.write(out.stream());
    return out.bytes();
}

// A version-1 place record: parent, positions, object, shadow, shift, keys, lit.
std::string place_v1(const std::string& obj_name, float x)
{
    Bytes b;
    b.u8(1).u32(0);
    b.u32(1).text(bytes_of(position_at(x, 0)));
    // Strings are stored as a length and then the raw bytes, with no terminator: "vase" is a 4
    // followed by four characters.
    b.u32(static_cast<std::uint32_t>(obj_name.size())).text(obj_name);
    b.u32(0).f32(0).f32(0);
    b.u8(0).u32(0);  // no keys
    b.u8(1);         // lit
    return b.str();
}

// The first state carries the id and a position, the second is left at its defaults, so a round
// trip covers both a filled and an untouched state.
DynObjInfo dyn_obj(const char* id, std::int32_t place_id)
{
    DynObjInfo info;
    info.name = BasicStrDup<char>(id);
    info.id = id;
    DynObjStateInfo state;
    state.place_id = place_id;
    state.position = position_at(1, 2);
    info.states = {state, DynObjStateInfo()};
    return info;
}

// The stream made here does not throw on a bad read; the failure stays in its state, which is
// copied to ok when the caller passes one. Cases that need the exception build their own stream.
MarkingFile read_bytes(const std::string& bytes, bool* ok = nullptr)
{
    testing::BytesIn in(bytes);
    MarkingFile file = read_marking_file(in.stream());
    if (ok)
        *ok = static_cast<bool>(in.stream());
    return file;
}

// The body of a file of each version, written by hand: what each version adds or drops.
std::string file_of_version(std::uint8_t version)
{
    Bytes b;
    b.u8(version);
    // The filler must match count times item size: 2 x 16 = 32 bytes and 1 x 8 = 8. A reader that
    // stepped over any other amount would take filler for the count of places.
    if (version == 0) {
        b.u32(2).text(std::string(32, '\x11'));  // legacy list of 16-byte items
        b.u32(1).text(std::string(8, '\x22'));   // legacy list of 8-byte items
    }
    b.u32(2).text(place_v1("vase", 1)).text(place_v1("cup", 2));
    // These lists belong to version 2 alone, so the reader has to test for equality here, while
    // the later additions hold from their version upwards.
    if (version == 2) {
        b.u32(3).u32(1).u32(2).u32(3);  // two legacy u32 lists
        b.u32(1).u32(9);
    }
    // The lists have different lengths, one and two, so reading them in the wrong order would
    // show.
    if (version >= 3) {
        b.u32(1).text(bytes_of(dyn_obj("chest", 4)));
        b.u32(2).text(bytes_of(dyn_obj("door", -1))).text(bytes_of(dyn_obj("box", 7)));
    }
    if (version >= 4)
        b.u32(17);
    return b.str();
}

// Version 5 stands for a file newer than the writer's and is read like version 4. The extra byte
// at the end of each file shows that read_marking_file stops after its content and leaves the
// stream good; refusing leftovers is up to LevelMarking.
TEST(MarkingFile, ReadsEveryFileVersion)
{
    for (std::uint8_t version = 0; version <= 5; ++version) {
        SCOPED_TRACE(static_cast<int>(version));
        bool ok = false;
        const MarkingFile file = read_bytes(file_of_version(version) + '\x5A', &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(file.version, version);
        ASSERT_EQ(file.places.size(), 2u);
        for (const Place& place : file.places) {
            EXPECT_EQ(place.id(), Place::no_id);  // numbered by the repair, not the reader
            EXPECT_EQ(place.obj_creation_data().score_group, 0u);
            EXPECT_TRUE(place.editor_flag());
            EXPECT_FALSE(place.obj_everpresent());
            EXPECT_TRUE(place.obj_creation_data().lit);
        }
        EXPECT_EQ(file.places.front().obj_name().str(), "vase");
        EXPECT_EQ(file.places.back().positions().at(0), position_at(2, 0));
        if (version >= 3) {
            EXPECT_EQ(file.dyn_obj_infos, std::vector<DynObjInfo>{dyn_obj("chest", 4)});
            EXPECT_EQ(file.xml_dyn_obj_infos, (std::vector<DynObjInfo>{dyn_obj("door", -1), dyn_obj("box", 7)}));
        } else {
            EXPECT_TRUE(file.dyn_obj_infos.empty());
            EXPECT_TRUE(file.xml_dyn_obj_infos.empty());
        }
        // An empty optional keeps "not stored" apart from a stored 0, so the caller can leave its
        // own counter alone for old files.
        EXPECT_EQ(file.next_place_id, version >= 4 ? std::optional<std::uint32_t>(17) : std::nullopt);
    }
}

TEST(MarkingFile, EscapedPlaceCountReadsTheRealCount)
{
    Bytes b;
    // 0xFFFFFFFE in the count field is an escape, not a size: the real count, 3, is in the next
    // four bytes.
    b.u8(1).u32(0xFFFFFFFEu).u32(3).text(place_v1("a", 1)).text(place_v1("b", 2)).text(place_v1("c", 3));
    bool ok = false;
    const MarkingFile file = read_bytes(b.str(), &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(file.places.size(), 3u);
    EXPECT_EQ(file.places.back().obj_name().str(), "c");
}

// Compares the output with bytes assembled field by field, then reads it back. The first half
// would catch a change of format that writer and reader made together, which a round trip alone
// lets through.
TEST(MarkingFile, WrittenFileIsVersion4AndReadsBackEqual)
{
    LevelMarking marking;
    Place place(3, "chest", 2, position_at(4, 1));
    place.set_obj_name(BasicStrDup<char>("vase"));
    place.keys().add("round");
    marking.places() = {place, Place(8, position_at(9, 0))};
    marking.dyn_obj_infos() = {dyn_obj("chest", 3)};
    marking.xml_dyn_obj_infos() = {dyn_obj("chest", 3), dyn_obj("door", -1)};
    marking.set_next_place_id(9);

    testing::BytesOut out;
    marking.write_marking(out.stream());
    const std::string bytes = out.bytes();
    Bytes expect;
    expect.u8(4).u32(2).text(bytes_of(marking.places().front())).text(bytes_of(marking.places().back()));
    expect.u32(1).text(bytes_of(dyn_obj("chest", 3)));
    expect.u32(2).text(bytes_of(dyn_obj("chest", 3))).text(bytes_of(dyn_obj("door", -1)));
    expect.u32(9);
    EXPECT_EQ(bytes, expect.str());

    LevelMarking read;
    testing::BytesIn in(bytes);
    kovra::testing::LogCapture log;
    read.read_marking(in.stream());
    // Ids 3 and 8 differ, so the repair that runs after reading has nothing to report.
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(read.places(), marking.places());
    EXPECT_EQ(read.saved_dyn_obj_infos(), marking.dyn_obj_infos());
    EXPECT_EQ(read.saved_xml_dyn_obj_infos(), marking.xml_dyn_obj_infos());
    EXPECT_EQ(read.next_place_id(), 9u);
    EXPECT_TRUE(read.dyn_obj_infos().empty());  // the working list is chosen by the load
}

// Every proper prefix of a version 4 file has to throw, from the empty one to the one lacking its
// last byte, so no field at the end is optional.
TEST(MarkingFile, CutOrOverclaimingFileFailsTheStream)
{
    const std::string good = file_of_version(4);
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        testing::BytesIn in(good.substr(0, cut), io::Stream::default_exceptions);
        EXPECT_THROW((void)read_marking_file(in.stream()), io::Failure);
    }
    const struct {
        const char* what;
        // The first two counts are chosen to overflow: 0x10000000 items of 16 bytes and 0x40000000
        // items of 4 bytes both come to 2^32, which is 0 in 32-bit arithmetic and would look like
        // an empty list. The others claim far more records than the few bytes present.
        std::string bytes;
    } claims[] = {
        {"legacy list A", Bytes().u8(0).u32(0x10000000u).str()},
        {"legacy list C", Bytes().u8(2).u32(0).u32(0x40000000u).str()},
        {"places", Bytes().u8(4).u32(0xFFFFFFF0u).str()},
        {"escaped places", Bytes().u8(4).u32(0xFFFFFFFEu).u32(0xFFFFFFF0u).str()},
        {"dynamic objects", Bytes().u8(4).u32(0).u32(0x7FFFFFFFu).str()},
    };
    for (const auto& c : claims) {
        SCOPED_TRACE(c.what);
        // Starts as true, so the false expected below can only come from the read.
        bool ok = true;
        const MarkingFile file = read_bytes(c.bytes, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(file.places.empty());
        EXPECT_TRUE(file.dyn_obj_infos.empty());
    }
}

// Every single damaged byte of a file of each version reads to an end or fails the stream:
// no crash, no hang, no allocation the file merely claims. What a damaged file reads to never
// holds more records than it has bytes, and the sweep meets both outcomes.
TEST(MarkingFile, FlippedBytesNeverBreakTheReader)
{
    for (const std::uint8_t version : {0, 2, 4}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::string good = file_of_version(version);
        int read = 0;
        int failed = 0;
        for (std::size_t at = 0; at < good.size(); ++at) {
            // Inverts all bits, the top bit or the lowest bit. A count byte of 2 becomes 253, 130
            // or 3, so both wildly wrong and barely wrong counts are tried.
            for (const char flip : {'\xFF', '\x80', '\x01'}) {
                std::string bad = good;
                bad[at] = static_cast<char>(bad[at] ^ flip);
                testing::BytesIn in(bad, io::Stream::default_exceptions);
                try {
                    const MarkingFile file = read_marking_file(in.stream());
                    ++read;
                    EXPECT_LE(file.places.size() + file.dyn_obj_infos.size(), bad.size()) << "byte " << at;
                } catch (const io::Failure&) {
                    ++failed;
                }
            }
        }
        // Three flips for each byte, and each must end in exactly one of the two counters.
        EXPECT_EQ(read + failed, static_cast<int>(good.size()) * 3);
        EXPECT_GT(read, 0);
        EXPECT_GT(failed, 0);
    }
}

// Damage that still reads leaves bytes over in a file of a version we know: the file is
// refused, naming it. A later version may carry more.
TEST(LevelMarking, AMarkingFileWithBytesAfterItsContentIsRefused)
{
    const platform::testing::TempDir dir;
    const std::string level = (dir / "lev").string();
    const std::string good = file_of_version(4);
    std::string version3 = good;
    // In binary 100 xor 111 is 011.
    version3[0] ^= 7;  // 4 becomes 3, which has no next place id: its 4 bytes are over
    std::string later = good;
    later[0] = 5;
    const struct {
        const char* what;
        std::string body;
        bool read;
    } cases[] = {
        {"version byte 4 flipped to 3", version3, false},
        {"a byte appended", good + '\0', false},
        {"version 1 with a byte appended", file_of_version(1) + 'x', false},
        {"a later version with more", later + "more", true},
        {"as written", good, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::BytesOut header;
        // A file on disk starts with the stream header, which the in-memory bodies above do not
        // have. Without it these cases would not get as far as the check for leftover bytes.
        header.stream().write_header();
        dir.write("lev.dat", header.bytes() + c.body);
        LevelMarking marking;
        marking.set_level_file_path_without_ext(level);
        if (c.read) {
            EXPECT_TRUE(marking.read_marking_file_if_exists());
            continue;
        }
        try {
            (void)marking.read_marking_file_if_exists();
            ADD_FAILURE() << "read without complaint";
        } catch (const io::Failure& e) {
            // The path is matched together with the reason, so a failure for some other cause does
            // not pass as this refusal.
            EXPECT_NE(std::string(e.what()).find(level + ".dat\": bytes after its content"), std::string::npos)
                << e.what();
        }
    }
}

// The first place with an id keeps it, and later ones take the next free number. For {1, 1, 2}
// with next 2, the second place becomes 2, the third now clashes with it and becomes 3, and next
// ends at 4. The counter also moves past ids in use: {0, 5} from 0 ends at 1, and {3, 3, 3, 0}
// goes from 3 to 4 because the first place holds 3.
TEST(LevelMarking, DuplicatePlaceIdsAreRenumbered)
{
    const std::string report = "EXPECT: " + platform::utf8_to_ansi("Есть точки разметки с одинаковым ID. ID скорректированы") + "\n";
    const struct {
        std::vector<std::uint32_t> ids;
        std::uint32_t next;
        std::vector<std::uint32_t> expect_ids;
        std::uint32_t expect_next;
        bool reported;
    } cases[] = {
        {{1, 1, 2}, 2, {1, 2, 3}, 4, true},
        {{0, 5}, 0, {0, 5}, 1, false},
        {{Place::no_id, Place::no_id, Place::no_id}, 0, {Place::no_id, 0, 1}, 2, true},  // files before ids
        {{3, 3, 3, 0}, 0, {3, 0, 1, 2}, 4, true},  // a later place keeping a given id is renumbered in turn
        {{}, 6, {}, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        LevelMarking marking;
        for (const std::uint32_t id : c.ids)
            marking.places().push_back(Place(id, position_at(0, 0)));
        marking.set_next_place_id(c.next);
        kovra::testing::LogCapture log;
        marking.fix_duplicate_ids();
        std::vector<std::uint32_t> ids;
        for (const Place& place : marking.places())
            ids.push_back(place.id());
        EXPECT_EQ(ids, c.expect_ids);
        EXPECT_EQ(marking.next_place_id(), c.expect_next);
        EXPECT_EQ(log.count(report), c.reported ? 1 : 0) << log.text();
    }
}

// Both places arrive with no_id, which is treated as a duplicate like any other value: the first
// keeps it, the second takes 40 and the counter moves to 41.
TEST(LevelMarking, ReadingAnOldFileNumbersItsPlaces)
{
    LevelMarking marking;
    marking.set_next_place_id(40);  // an old file does not store it: it stays
    testing::BytesIn in(file_of_version(1));
    marking.read_marking(in.stream());
    std::vector<std::uint32_t> ids;
    for (const Place& place : marking.places())
        ids.push_back(place.id());
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{Place::no_id, 40}));
    EXPECT_EQ(marking.next_place_id(), 41u);
}

TEST(LevelMarking, SavedMarkingFileReadsBackAndDamageNamesTheFile)
{
    const platform::testing::TempDir dir;
    const std::string level = (dir / "lev01").string();
    LevelMarking saved;
    saved.set_level_file_path_without_ext(level);
    saved.places() = {Place(0, position_at(1, 0)), Place(1, position_at(2, 1))};
    saved.xml_dyn_obj_infos() = {dyn_obj("chest", 1)};
    saved.set_next_place_id(2);

    // Has to run before the save: a file that does not exist yet gives false, not an exception.
    LevelMarking missing;
    missing.set_level_file_path_without_ext(level);
    EXPECT_FALSE(missing.read_marking_file_if_exists());

    saved.save_marking();
    // A separate object, so that what is compared can only have come from the disk.
    LevelMarking read;
    read.set_level_file_path_without_ext(level);
    EXPECT_TRUE(read.read_marking_file_if_exists());
    EXPECT_EQ(read.places(), saved.places());
    EXPECT_EQ(read.saved_xml_dyn_obj_infos(), saved.xml_dyn_obj_infos());
    EXPECT_EQ(read.next_place_id(), 2u);

    // The description may name another marking file.
    dir.write("lev02.xml", "<level level_marking_file_path=\"" + level + ".dat\"/>");
    // lev02 has a description, and its attribute overrides the path. lev03 has none, so the name
    // falls back to the level path plus ".dat".
    EXPECT_EQ(LevelMarking::marking_file_path((dir / "lev02").string()), level + ".dat");
    EXPECT_EQ(LevelMarking::marking_file_path((dir / "lev03").string()), (dir / "lev03").string() + ".dat");

    // A save that cannot write names the file and leaves the old one whole.
    LevelMarking blocked;
    dir.write("file_not_folder", "x");
    blocked.set_level_file_path_without_ext((dir / "file_not_folder" / "lev01").string());
    try {
        blocked.save_marking();
        ADD_FAILURE() << "a save under a file succeeded";
    } catch (const io::Failure& e) {
        EXPECT_NE(std::string(e.what()).find("file_not_folder/lev01.dat"), std::string::npos) << e.what();
    }

    const auto size = std::filesystem::file_size(level + ".dat");
    // The file ends with the four-byte next place id, so losing 3 bytes leaves one of them.
    // Everything before it still reads, and the failure has to come from the very last field.
    std::filesystem::resize_file(level + ".dat", size - 3);
    try {
        (void)read.read_marking_file_if_exists();
        ADD_FAILURE() << "a cut file was read";
    } catch (const io::Failure& e) {
        EXPECT_NE(std::string(e.what()).find(level + ".dat"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kovra::game::logic
