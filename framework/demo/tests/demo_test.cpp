/*
 * Checks demos from single records up to whole recorded and replayed runs. Input goes through the
 * window's deferred queue, is written to the demo's bit stream with a 4-bit step since the
 * previous record, and on playback comes back once the update count reaches it. Answers from
 * outside, such as settings, files and the clipboard, pass through the same stream, so both runs
 * must ask in the same order. The tests set the application's inner state through AppPartsAccess,
 * and a small builder makes good and damaged files for the loader. Later tests start and step the
 * application itself.
 */
#include "framework/util/application_data_folder.h"
#include "framework/demo/demo_records.h"
#include "framework/testing/test_app.h"
#include "framework/testing/app_parts_access.h"

#include "platform/random.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Tulo::testing::TestApp;

// Logs the input the framework hands on, stamped with the update count, and the device's time
// the input carries; a pointer event at a new point first logs the move there.
class InputLogApp : public TestApp {
public:
    using TestApp::TestApp;
    // One line per event, such as "3 up ...", led by the update count. Two runs behaved alike when
    // their logs are equal.
    std::vector<std::string> log;

protected:
    void Add(const std::string& what) { log.push_back(std::to_string(Timing().UpdateCount()) + " " + what); }
    // A button record holds no position, so a press at a new point is stored as a move and then a
    // button. Logging the move separately here makes the live run, which gets one event, and the
    // played run, which gets two, produce the same lines: a release at 305,195 after a press at
    // 310,190 logs the move first in both.
    void OnInputDelivered(const Tulo::InputEvent& input) override
    {
        using Tulo::InputKind;
        const std::string at = std::to_string(input.x) + "," + std::to_string(input.y);
        const bool pointer = input.kind == InputKind::mouse_move || input.kind == InputKind::button_down ||
                             input.kind == InputKind::button_up;
        if (pointer && (input.x != m_x || input.y != m_y))
            Add("move " + at);
        if (pointer) {
            m_x = input.x;
            m_y = input.y;
        }
        switch (input.kind) {
        case InputKind::button_down:
            Add("down " + std::to_string(input.button) + " at " + at + " time " + std::to_string(input.time_ms));
            break;
        case InputKind::button_up: Add("up " + std::to_string(input.button) + " at " + at); break;
        case InputKind::wheel: Add("wheel " + std::to_string(input.wheel / platform::wheel_delta)); break;
        case InputKind::key_down: Add("key down " + std::to_string(input.key)); break;
        case InputKind::key_up: Add("key up " + std::to_string(input.key)); break;
        case InputKind::character: Add("char " + std::to_string(static_cast<int>(input.character))); break;
        default: break;
        }
    }

private:
    // Outside the window's coordinates, so the first pointer event at a real point counts as a
    // move.
    int m_x = -1;
    int m_y = -1;
};

// Takes the route of window input, through the deferred queue, and empties the queue at once. The
// event is therefore handled, and recorded if a recording runs, at the update count set just
// before the call.
void Send(TestApp& app, const Tulo::InputEvent& input)
{
    (void)app.Window().DeferredInput().push(input.to(app.Window().MainWindow()));
    app.ProcessDeferredInput(false);
}

Tulo::InputEvent Pointer(Tulo::InputKind kind, int x, int y, int button = 0)
{
    return Tulo::InputEvent::pointer(kind, x, y, button);
}

Tulo::InputEvent Key(Tulo::InputKind kind, std::uint32_t key)
{
    return Tulo::InputEvent::press(kind, key);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A record's step has 4 bits and so reaches 15 at most. A key at update 40 with nothing before it
// needs 15 + 15 + 10: two fillers that carry only their step, then the key record with the
// remaining 10.
TEST(DemoRecords, LongGapsAreBridgedByFillers)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), true);
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 40);
    Send(app, Key(Tulo::InputKind::key_down, 'A'));

    Tulo::Buffer& b = app.Demo().Stream();
    b.RewindRead();
    for (int filler = 0; filler < 2; ++filler) {
        EXPECT_EQ(b.TakeBits(4, false), 15);
        EXPECT_EQ(b.TakeBits(1, false), 0);
        EXPECT_EQ(b.TakeBits(5, false), Tulo::kDemoFiller);
    }
    EXPECT_EQ(b.TakeBits(4, false), 10);
    EXPECT_EQ(b.TakeBits(1, false), 0);
    EXPECT_EQ(b.TakeBits(5, false), Tulo::kDemoKeyDown);
    EXPECT_EQ(b.TakeBits(8, false), 'A');
    // Shows that recording one key added nothing beyond the two fillers and the key itself.
    EXPECT_TRUE(b.IsExhausted());
}

TEST(DemoRecords, MouseMovesAreRelativeBelow32Pixels)
{
    // A relative move stores each axis in 6 signed bits, and the recording uses it only when both
    // distances are below 32 either way. At 5,40 the second axis alone forces the absolute form,
    // which takes 12 bits per axis.
    const struct {
        int x, y;
        bool relative;
    } cases[] = {{31, 0, true}, {32, 0, false}, {0, -31, true}, {0, -32, false}, {-31, 31, true}, {5, 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        platform::HeadlessServices headless;
        TestApp app(headless);
        Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), true);
        // Distances are measured from the last recorded mouse position. Starting at 100,100 keeps
        // the absolute coordinates positive for the negative cases too: 100 - 32 is 68.
        Tulo::testing::AppPartsAccess::SetDemoMouseX(app.Demo(), 100);
        Tulo::testing::AppPartsAccess::SetDemoMouseY(app.Demo(), 100);
        Tulo::testing::AppPartsAccess::SetMouseInWindow(app.Window(), true);
        Send(app, Pointer(Tulo::InputKind::mouse_move, 100 + c.x, 100 + c.y));
        Tulo::Buffer& b = app.Demo().Stream();
        b.RewindRead();
        EXPECT_EQ(b.TakeBits(4, false), 0);
        EXPECT_EQ(b.TakeBits(1, false), c.relative ? 1 : 0);
        if (c.relative) {
            EXPECT_EQ(b.TakeBits(1, false), Tulo::kDemoMouseMoveBy);
            // Read as signed, unlike the other fields: -31 is stored as 100001 and would come back
            // as 33 otherwise.
            EXPECT_EQ(b.TakeBits(6, true), c.x);
            EXPECT_EQ(b.TakeBits(6, true), c.y);
        } else {
            EXPECT_EQ(b.TakeBits(5, false), Tulo::kDemoMouseMoveTo);
            EXPECT_EQ(b.TakeBits(12, false), 100 + c.x);
            EXPECT_EQ(b.TakeBits(12, false), 100 + c.y);
        }
        EXPECT_TRUE(b.IsExhausted());
    }
}

// One scripted run shaped like the main loop: recorded input is played before an update step,
// live input is handled between updates, and outside queries are made during an update.
struct RunResults {
    std::string clipboard;
    std::string file;
    // Starts as the opposite of what is expected, so a run that never makes the query fails the
    // test; registryValue starts at 0 instead of 7 for the same reason.
    bool missingRead = true;
    std::int32_t registryValue = 0;
};

// The recording and the playback both go through this one function, so they ask the same questions
// at the same update counts. During playback the live input sent here must leave no trace, or the
// log would hold lines that the recording's log does not.
RunResults DriveRun(InputLogApp& app, const std::filesystem::path& dataFile)
{
    RunResults r;
    for (int update = 0; update <= 60; ++update) {
        Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), update);
        // Must come before the live input of the pass, because recorded input belongs ahead of the
        // update step. In the recording run there is nothing to play.
        app.Demo().PlayDueDemoRecords();
        switch (update) {
        case 0: {
            // From the initial 0,0 this is too far for a relative record, and the next move, by
            // +10 and -10, is near enough, so the stream gets both forms.
            Send(app, Pointer(Tulo::InputKind::mouse_move, 300, 200));
            Send(app, Pointer(Tulo::InputKind::mouse_move, 310, 190));
            // With the device's time of it: the recording keeps none, so the recorded run may
            // not go by it either.
            Tulo::InputEvent press = Pointer(Tulo::InputKind::button_down, 310, 190, Tulo::kClickLeft);
            press.time_ms = 1234;
            Send(app, press);
            break;
        }
        // The release comes 5 pixels away from the press with no move sent in between, so the
        // recording has to supply the move itself.
        case 3: Send(app, Pointer(Tulo::InputKind::button_up, 305, 195, Tulo::kClickLeft)); break;
        case 20:
            Send(app, Key(Tulo::InputKind::key_down, platform::vk_escape));
            // Above 255, so the character record needs its 16-bit form; a smaller code takes 8
            // bits.
            Send(app, Tulo::InputEvent::typed(0x0416));  // a Cyrillic letter
            Send(app, Key(Tulo::InputKind::key_up, platform::vk_escape));
            break;
        // 4000 is near the top of what an absolute coordinate's 12 bits hold, which is 4095.
        case 21: Send(app, Pointer(Tulo::InputKind::button_down, 5, 4000, Tulo::kClickRightDouble)); break;
        // -240 is more than 8 signed bits can hold, and 8 bits is the whole payload of a wheel
        // record. The log compares whole notches.
        case 22: Send(app, Tulo::InputEvent::wheel_turn(-240)); break;
        default: break;
        }
        // The count moves on before the queries, so those of pass 41 are stamped 42. The wheel
        // turn before them was at 22, a gap of 20, which takes a filler of 15 and a step of 5.
        Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), update + 1);  // the update step
        switch (update) {
        case 41: {
            std::string text = "clip board";
            app.Demo().SyncDemoText(text);
            r.clipboard = text;
            Tulo::Buffer blob;
            if (app.Demo().ReadFileBlob(dataFile.string(), blob, false))
                r.file.assign(reinterpret_cast<const char*>(blob.Data()), static_cast<std::size_t>(blob.ByteLength()));
            // A failed read is recorded as well, as a single 0 bit. Playback needs it to give the
            // same failure and to stay in step with the records after it.
            r.missingRead = app.Demo().ReadFileBlob((dataFile.string() + ".none"), blob, false);
            break;
        }
        // The write's result and the value read are two records. In playback nothing is stored, so
        // the 7 can only come from the stream.
        case 42:
            (void)app.Settings().WriteRegInt("Level", 7);
            (void)app.Settings().ReadRegInt("Level", &r.registryValue);
            break;
        default: break;
        }
    }
    return r;
}

TEST(DemoPlayback, ReplaysInputAndQueryResultsOfTheRecording)
{
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment config{"KOVRA_CONFIG_HOME", home.path().string()};
    const auto dataFile = home / "data.txt";
    WriteBytes(dataFile, {'h', 'e', 'l', 'l', 'o'});
    const std::string demo = (home / "run.dmo").string();

    std::vector<std::string> recordedLog;
    RunResults recorded;
    {
        platform::HeadlessServices headless;
        InputLogApp app(headless);
        app.Product().mRegistryKey = "Tester\\Demo";
        app.Product().mProductVersion = "1.2.3";
        Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), true);
        Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), demo);
        // Set by hand because start-up, which would otherwise provide a seed, is not run here. The
        // file has to carry it to the second application.
        app.Product().mRandomSeed = 0xC0FFEE;
        Tulo::testing::AppPartsAccess::SetMarker(app.Demo(), "start", 0);
        Tulo::testing::AppPartsAccess::SetMarker(app.Demo(), "keys", 20);
        recorded = DriveRun(app, dataFile);
        recordedLog = app.log;
        // The last pass ended with the count at 61. Saving writes the current count as the
        // recording's length, which playback checks below.
        Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 61);
        app.Demo().SaveDemoFile();
    }
    EXPECT_EQ(recorded.clipboard, "clip board");
    EXPECT_EQ(recorded.file, "hello");
    EXPECT_FALSE(recorded.missingRead);
    EXPECT_EQ(recorded.registryValue, 7);

    // Playback sees what the recording saw, though the file and the value are gone now.
    std::filesystem::remove(dataFile);
    // Removes the stored setting. If it comes back during playback, a write has reached the disk,
    // and the check near the end of this test shows that.
    std::filesystem::remove_all(home / "Tester");
    platform::HeadlessServices headless;
    InputLogApp app(headless);
    app.Product().mRegistryKey = "Tester\\Demo";
    app.Product().mProductVersion = "1.2.3";
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
    Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), demo);
    std::string error;
    // The remaining checks compare a replay, so they mean nothing when the file did not load; the
    // test stops here with the loader's message.
    ASSERT_TRUE(app.Demo().LoadDemoFile(&error)) << error;
    EXPECT_EQ(app.Product().mRandomSeed, 0xC0FFEEu);
    EXPECT_EQ(app.Demo().Length(), 61);
    EXPECT_EQ(app.Demo().Markers(), (std::map<std::string, std::int32_t>{{"keys", 20}, {"start", 0}}));
    const RunResults played = DriveRun(app, dataFile);
    EXPECT_EQ(app.log, recordedLog);
    EXPECT_EQ(played.clipboard, recorded.clipboard);
    EXPECT_EQ(played.file, recorded.file);
    EXPECT_EQ(played.missingRead, recorded.missingRead);
    EXPECT_EQ(played.registryValue, 7);
    EXPECT_FALSE(std::filesystem::exists(home / "Tester"));  // playback writes nothing
    // A file holds whole bytes, so after the last record up to 7 unused bits remain. More than
    // that would mean a record was never asked for.
    EXPECT_LT(app.Demo().Stream().DataBitSize() - app.Demo().Stream().ReadBitPos(), 8);  // only padding left
}

TEST(DemoPlayback, ACloseMessageStopsTheResultRecords)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.Product().mRegistryKey = "Tester\\Demo";
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
    // Once playback is stopped no result is taken from the stream any more. Synced values keep
    // what the caller put in, reads fail without touching their output, and writes claim success
    // so that the closing code goes on undisturbed.
    Tulo::testing::AppPartsAccess::SetStopped(app.Demo(), true);
    bool flag = true;
    app.Demo().SyncDemoFlag(flag);
    EXPECT_TRUE(flag);  // left as it was
    std::int32_t value = 5;
    EXPECT_FALSE(app.Settings().ReadRegInt("Level", &value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(app.Settings().WriteRegInt("Level", 1));
    Tulo::Buffer blob;
    // The path commonly exists on Linux, so a failure here shows that playback does not fall back
    // to the real file.
    EXPECT_FALSE(app.Demo().ReadFileBlob("/etc/hostname", blob, false));
}

TEST(DemoPlayback, AReadTooLongForTheBufferFailsAndStaysInStep)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.Product().mRegistryKey = "Tester\\Demo";
    Tulo::Buffer& b = app.Demo().Stream();
    // Writes a long record's start by hand: step 0, kind bit 0 for long, and the id in 5 bits.
    const auto header = [&](int id) {
        b.PutBits(0, 4);
        b.PutBits(0, 1);
        b.PutBits(static_cast<std::uint32_t>(id), 5);
    };
    // A successful read: the 1 bit, the type, the length and then the six bytes. The write record
    // behind it holds a 0, a failure, which makes it recognisable when it is read in its place.
    header(Tulo::kDemoRegistryRead);
    b.PutBits(1, 1);
    b.PutInt32(platform::reg_binary);
    b.PutInt32(6);
    b.PutBytes("abcdef", 6);
    header(Tulo::kDemoRegistryWrite);
    b.PutBits(0, 1);
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);

    // Four bytes for a value of six. The read must fail, yet still report the type and the full
    // length, and it must pass over all six bytes in the stream. If they were left, the next
    // header would be read out of the letters.
    char small[4] = {};
    std::uint32_t type = 0, length = sizeof small;
    EXPECT_FALSE(app.Settings().ReadRegValueUser("Blob", &type, small, &length));
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(type, platform::reg_binary);
    EXPECT_FALSE(app.Settings().WriteRegInt("X", 1));  // the next record is read where it begins
    EXPECT_TRUE(b.IsExhausted());
}

// A damaged demo's read record may claim four billion bytes where a few bits are left: the read
// fails at once.
TEST(DemoPlayback, AReadClaimingMoreThanTheStreamHoldsFailsAtOnce)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.Product().mRegistryKey = "Tester\\Demo";
    Tulo::Buffer& b = app.Demo().Stream();
    b.PutBits(0, 4);
    b.PutBits(0, 1);
    b.PutBits(Tulo::kDemoRegistryRead, 5);
    b.PutBits(1, 1);
    // The type is one that an integer read accepts, so the impossible length alone has to make it
    // fail.
    b.PutInt32(platform::reg_dword);
    b.PutInt32(0xFFFFFFFFu);
    b.PutBits(0x5, 3);  // three bits: no byte
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
    std::int32_t value = 0;
    EXPECT_FALSE(app.Settings().ReadRegInt("Level", &value));
}

// A recording's close-down writes its results last, all stamped with its length: a file cut
// among them still ends at the right update, and shows it only when the results are asked for.
TEST(DemoPlayback, AResultMissingBeforeTheRecordingsEndIsACut)
{
    constexpr std::int32_t kLength = 5;
    // A single record at 5 with two writes asked at 3 gives the first write its recorded result;
    // the second finds the stream empty before the recorded end has passed, and that is a cut. An
    // update count equal to the length still counts as before the end. One past it, or a run that
    // is already closing, may run out of records without the file being blamed.
    const struct {
        const char* name;
        int recorded;          // registry writes, all at kLength
        std::int32_t askedAt;  // update count
        bool closing;          // the run's close-down has begun
        std::vector<bool> results;
        bool cut;
    } cases[] = {
        {"every result recorded", 2, kLength, false, {true, true}, false},
        {"cut among the close-down's results", 1, kLength, false, {true, false}, true},
        {"cut, asked before the end", 1, 3, false, {true, false}, true},
        {"asked for past the recording's end", 2, kLength + 1, false, {true, true, false}, false},
        {"the close-down of a run ended before the recording's", 1, 3, true, {true, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::HeadlessServices headless;
        TestApp app(headless);
        app.Product().mRegistryKey = "Tester\\Demo";
        Tulo::Buffer& b = app.Demo().Stream();
        for (int i = 0; i < c.recorded; ++i) {
            // The first record carries the whole step of 5 and the others 0, so all of them are
            // stamped with the length.
            b.PutBits(i == 0 ? kLength : 0, 4);
            b.PutBits(0, 1);
            b.PutBits(Tulo::kDemoRegistryWrite, 5);
            b.PutBits(1, 1);
        }
        Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
        Tulo::testing::AppPartsAccess::SetLength(app.Demo(), kLength);
        Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), c.askedAt);
        Tulo::testing::AppPartsAccess::SetShutdown(app.RunState(), c.closing);
        std::vector<bool> results;
        // The number of expected results also sets how many writes are asked for, one more than
        // recorded in the cases that run dry.
        for (std::size_t i = 0; i < c.results.size(); ++i)
            results.push_back(app.Settings().WriteRegInt("Level", 1));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(app.Demo().Stopped(), !c.results.back());  // a stream run dry gives no more results
        if (c.cut) {
            EXPECT_NE(app.Demo().DamageMessage().find("the file is cut short"), std::string::npos)
                << app.Demo().DamageMessage();
        } else {
            EXPECT_EQ(app.Demo().DamageMessage(), "");
        }
    }
}

// A record stream of fillers only, its last one stamped with the update count `length`, as a
// recording with no input ends.
std::vector<std::uint8_t> FillersTo(std::int32_t length)
{
    // For a length of 100 the loop writes six steps of 15 and one of 10. Seven records of 10 bits
    // are 70 bits, so 9 bytes with 2 unused zero bits. The steps must add up to exactly the length
    // or the loader refuses the stream.
    Tulo::Buffer b;
    for (std::int32_t at = 0; at < length; at += Tulo::kDemoLargestDelta) {
        b.PutBits(static_cast<std::uint32_t>(std::min(Tulo::kDemoLargestDelta, length - at)), 4);
        b.PutBits(0, 1);
        b.PutBits(Tulo::kDemoFiller, 5);
    }
    return {b.Data(), b.Data() + b.ByteLength()};
}

// Makes the bytes of a demo file, field by field. The defaults form a file that loads when the
// product version is 1.0; a test changes one field to get one kind of damage. Length and records
// belong together: changing one without the other is damage in itself.
struct DemoFileBuilder {
    std::uint32_t signature = Tulo::kDemoSignature;
    std::uint32_t version = 2;
    std::string product = "1.0";
    std::vector<std::pair<std::string, std::int32_t>> markers;
    // Added to the number of markers the file states, without changing the markers written. The
    // next field does the same to the stated size of the marker block in bytes.
    std::int32_t markerCountBias = 0;
    std::uint32_t markerLengthBias = 0;
    std::int32_t length = 100;
    std::vector<std::uint8_t> records = FillersTo(100);

    // The order is signature, format version, seed, the product version with a 2-byte length, the
    // marker block with a 4-byte size, the recording's length, then the records up to the end of
    // the file. Tests that compute offsets depend on this order.
    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> out;
        // Lowest byte first: the signature 0x42BEEF78 becomes 78 EF BE 42, the same bytes the "cut
        // in the header" case spells out.
        const auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        u32(signature);
        u32(version);
        // The seed. A later test expects 77 back from the loader.
        u32(77);
        out.push_back(static_cast<std::uint8_t>(product.size()));
        out.push_back(static_cast<std::uint8_t>(product.size() >> 8));
        out.insert(out.end(), product.begin(), product.end());
        // Format version 1 goes straight from the product version to the recording's length.
        if (version >= 2) {
            Tulo::Buffer block;
            block.PutInt32(static_cast<std::uint32_t>(static_cast<std::int32_t>(markers.size()) + markerCountBias));
            for (const auto& [name, update] : markers) {
                block.PutText(name);
                block.PutInt32(static_cast<std::uint32_t>(update));
            }
            // The stated size leaves out its own four bytes. With no markers the block is still 4
            // bytes long, since it holds the count.
            u32(static_cast<std::uint32_t>(block.ByteLength()) + markerLengthBias);
            if (block.Data())
                out.insert(out.end(), block.Data(), block.Data() + block.ByteLength());
        }
        u32(static_cast<std::uint32_t>(length));
        out.insert(out.end(), records.begin(), records.end());
        return out;
    }
};

TEST(DemoFile, LoadAcceptsGoodFilesAndNamesWhatIsWrongWithBadOnes)
{
    const platform::testing::TempDir dir;
    const auto path = dir / "t.dmo";
    const auto with = [](auto change) {
        DemoFileBuilder b;
        change(b);
        return b.Bytes();
    };
    const std::string invalid = "Invalid demo file.";
    // Each case starts from a good file and spoils one thing. "Marker block to the end" stretches
    // the block over the 4-byte length and the records, leaving nothing behind it; the cut header
    // has a good signature but only two of the four version bytes.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string error;  // empty: loads
    } cases[] = {
        {"version 2", with([](DemoFileBuilder&) {}), ""},
        {"version 1 without markers", with([](DemoFileBuilder& b) { b.version = 1; }), ""},
        {"bad signature", with([](DemoFileBuilder& b) { b.signature = 0x12345678; }), invalid},
        {"format version 0", with([](DemoFileBuilder& b) { b.version = 0; }),
         invalid + " " + path.string() + ": its format version 0 is not one this program reads (1 to 2)"},
        {"format version 3", with([](DemoFileBuilder& b) { b.version = 3; }),
         invalid + " " + path.string() + ": its format version 3 is not one this program reads (1 to 2)"},
        {"other product", with([](DemoFileBuilder& b) { b.product = "0.9 beta"; }),
         "This demo file appears to be for '0.9 beta'"},
        {"marker block to the end",
         with([](DemoFileBuilder& b) { b.markerLengthBias = 4 + static_cast<std::uint32_t>(b.records.size()); }), invalid},
        {"marker block past the end", with([](DemoFileBuilder& b) { b.markerLengthBias = 0x7FFFFFF0; }), invalid},
        {"fewer markers than counted",
         with([](DemoFileBuilder& b) {
             // One marker written but two counted: the loader runs out of block while reading the
             // second.
             b.markers = {{"a", 1}};
             b.markerCountBias = 1;
         }),
         invalid},
        {"huge marker count", with([](DemoFileBuilder& b) { b.markerCountBias = 0x7FFFFFFF; }), invalid},
        {"no record bytes", with([](DemoFileBuilder& b) { b.records.clear(); }), invalid},
        {"cut in the header", {0x78, 0xEF, 0xBE, 0x42, 2, 0}, invalid},
        {"empty", {}, invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        platform::HeadlessServices headless;
        TestApp app(headless);
        app.Product().mProductVersion = "1.0";
        Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), path.string());
        std::string error;
        // The loader's result and its message have to agree, since an empty expected message means
        // that the file loads.
        EXPECT_EQ(app.Demo().LoadDemoFile(&error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }

    platform::HeadlessServices headless;
    TestApp app(headless);
    Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), (dir / "absent.dmo").string());
    std::string error;
    EXPECT_FALSE(app.Demo().LoadDemoFile(&error));
    EXPECT_EQ(error, "Demo file not found: " + app.Demo().FileName());
    // What stands there is said as what it is, and nothing waits on a named pipe.
    std::filesystem::create_directory(dir / "folder.dmo");
    // Opening a named pipe for reading normally blocks until somebody opens it for writing, so a
    // loader that did not look at the file's kind first would hang here.
    ASSERT_EQ(::mkfifo((dir / "pipe.dmo").c_str(), 0600), 0);
    for (const auto& [name, what] : {std::pair{"folder.dmo", "a folder"}, std::pair{"pipe.dmo", "a named pipe"}}) {
        Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), (dir / name).string());
        EXPECT_FALSE(app.Demo().LoadDemoFile(&error));
        EXPECT_EQ(error, "Demo file cannot be read: " + app.Demo().FileName() + ": " + what + " stands there, not a file");
    }

    // A gigabyte (a good header, then nothing written) is refused before anything of it is read.
    WriteBytes(path, DemoFileBuilder{}.Bytes());
    // Growing a file this way fills it with zeros that most Linux file systems do not store, so
    // the test does not really write a gigabyte.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
    Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), path.string());
    rusage before{};
    rusage after{};
    // On Linux ru_maxrss is the process's highest memory use so far, in kilobytes. It cannot fall,
    // so reading the file whole would push it up by about a gigabyte, far past the 64 megabytes
    // allowed below.
    getrusage(RUSAGE_SELF, &before);
    EXPECT_FALSE(app.Demo().LoadDemoFile(&error));
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(error, invalid);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
}

// The format has no check sum: the record stream itself must show that it is whole.
TEST(DemoFile, ACutOrGarbledRecordStreamIsRefusedNamingTheFile)
{
    const platform::testing::TempDir dir;
    const auto path = dir / "damaged.dmo";
    // Turns hand-written records into the bytes of a stream. The unused bits of the last byte go
    // along, as they do in a real file.
    const auto stream = [](auto put) {
        Tulo::Buffer b;
        put(b);
        return std::vector<std::uint8_t>(b.Data(), b.Data() + b.ByteLength());
    };
    const auto header = [](Tulo::Buffer& b, std::uint32_t delta, std::int32_t id) {
        b.PutBits(delta, 4);
        b.PutBits(0, 1);
        b.PutBits(static_cast<std::uint32_t>(id), 5);
    };
    // 9 bytes become 4, which is 32 bits: three whole fillers and 2 bits of the fourth. Those bits
    // belong to a step of 15 and are ones, so they cannot pass for padding.
    std::vector<std::uint8_t> cut = FillersTo(100);
    cut.resize(cut.size() / 2);
    // The padding and the added byte leave 10 bits after the seven fillers. 0xA5, read from its
    // lowest bit, makes them look like a short move record, whose 12 bits of payload are not
    // there.
    std::vector<std::uint8_t> trailing = FillersTo(100);
    trailing.push_back(0xA5);
    const struct {
        const char* name;
        std::vector<std::uint8_t> records;
        const char* why;
    } cases[] = {
        {"cut in half", cut, "its records end"},
        {"a kind never written",
         stream([&](Tulo::Buffer& b) {
             // No record kind has the id 13, so its payload size is unknown and nothing after it
             // can be located. The message gives the id.
             header(b, 0, 13);
             header(b, 15, Tulo::kDemoFiller);
         }),
         "of no kind a recording writes (13)"},
        {"a length past the end",
         stream([&](Tulo::Buffer& b) {
             // The length claims 1000 bytes where two follow.
             header(b, 0, Tulo::kDemoSyncData);
             b.PutInt32(1000);
             b.PutInt16(7);
         }),
         "its records end inside record 1"},
        {"bytes after the last record", trailing, "its records end inside record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DemoFileBuilder b;
        b.records = c.records;
        WriteBytes(path, b.Bytes());
        platform::HeadlessServices headless;
        TestApp app(headless);
        app.Product().mProductVersion = "1.0";
        Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), path.string());
        std::string error;
        EXPECT_FALSE(app.Demo().LoadDemoFile(&error));
        EXPECT_EQ(error.rfind("Invalid demo file. " + path.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

// One bit turned anywhere in a demo: the format has no check sum, so a turned bit in the seed, a
// marker or a record's payload (a position, a key, a result's bytes) reads as another recording.
// Wherever the file itself can tell, it is refused: the signature, the format version, the
// product's version, the recording's length, any record's update step (the steps no longer add up
// to the length) and the padding after the last record.
TEST(DemoFile, ATurnedBitIsRefusedWhereverTheFileCanTell)
{
    // Builds a stream with many kinds of record, both short and long, with payloads of fixed size
    // and with payloads led by a length. A turned bit therefore gets to meet each of these shapes.
    Tulo::Buffer stream;
    std::vector<std::int64_t> stepBits;  // where each record's 4-bit update step starts
    std::int32_t update = 0;
    // Notes where the record begins before writing it, and adds up the steps. The sum, 28 for the
    // records below, becomes the file's length.
    const auto record = [&](std::uint32_t step, bool isShort, std::uint32_t id) {
        stepBits.push_back(stream.DataBitSize());
        update += static_cast<std::int32_t>(step);
        stream.PutBits(step, 4);
        stream.PutBits(isShort ? 1 : 0, 1);
        stream.PutBits(id, isShort ? 1 : 5);
    };
    record(3, false, Tulo::kDemoLoadingDone);
    record(2, false, Tulo::kDemoMouseMoveTo);
    stream.PutBits(300, 12);
    stream.PutBits(200, 12);
    record(1, true, Tulo::kDemoMouseMoveBy);
    stream.PutBits(5, 6);
    // Negative distances are kept in six bits: -3 is 111101.
    stream.PutBits(static_cast<std::uint32_t>(-3), 6);
    record(0, true, Tulo::kDemoMouseButton);
    stream.PutBits(1, 1);
    stream.PutBits(0, 3);
    record(4, false, Tulo::kDemoKeyDown);
    stream.PutBits(32, 8);
    record(1, false, Tulo::kDemoCharacter);
    stream.PutBits(1, 1);
    stream.PutBits(u'ж', 16);
    record(6, false, Tulo::kDemoSyncData);
    stream.PutInt32(3);
    stream.PutBytes("abc", 3);
    record(2, false, Tulo::kDemoFileRead);
    stream.PutBits(1, 1);
    stream.PutInt32(2);
    stream.PutBytes("xy", 2);
    record(9, false, Tulo::kDemoFiller);
    // Taken before the stream becomes whole bytes. The records fill 252 bits, so the 32nd byte has
    // 4 padding bits at its top.
    const std::int64_t streamBits = stream.DataBitSize();

    DemoFileBuilder b;
    b.markers = {{"boss", 10}};
    b.length = update;
    b.records.assign(stream.Data(), stream.Data() + stream.ByteLength());
    const std::vector<std::uint8_t> whole = b.Bytes();
    // Signature, version and seed take 12 bytes and the product version's length 2 more. The later
    // offsets are counted back from the end, so the marker block's size need not be known.
    const std::size_t productAt = 14;
    const std::size_t markersAt = productAt + b.product.size();
    const std::size_t lengthAt = whole.size() - b.records.size() - 4;
    const std::size_t recordsAt = lengthAt + 4;

    const platform::testing::TempDir dir;
    const auto path = dir / "turned.dmo";
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.Product().mProductVersion = b.product;
    Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), path.string());
    WriteBytes(path, whole);
    // The refusals below prove something only when the unchanged file loads.
    ASSERT_TRUE(app.Demo().LoadDemoFile(nullptr)) << "the demo as built";

    for (std::size_t bit = 0; bit < whole.size() * 8; ++bit) {
        const std::size_t at = bit / 8;
        std::string place;
        // Version 2 with one bit turned is 0, 3 or at least 6, never the other accepted version,
        // 1.
        if (at < 8)
            place = "the signature or the format version";
        else if (at < 12)
            continue;  // the seed: any value is one a recording may hold
        else if (at < markersAt)
            place = "the product's version";
        else if (at < lengthAt)
            continue;  // the markers: only their count and size can show a turned bit, and not always
        else if (at < recordsAt)
            place = "the recording's length";
        else {
            // Bits are numbered from the lowest of each byte, here as in the stream, so
            // subtracting the records' start gives the position within the stream.
            const std::int64_t inStream = static_cast<std::int64_t>(bit - recordsAt * 8);
            if (inStream >= streamBits)
                place = "the padding after the last record";
            // A turned bit changes a step by 1, 2, 4 or 8, so the sum cannot still be 28. A step
            // of 3, for instance, becomes 2, 1, 7 or 11.
            for (const std::int64_t step : stepBits)
                if (inStream >= step && inStream < step + 4)
                    place = "the update step of the record at bit " + std::to_string(step);
            if (place.empty())
                continue;  // a record's kind or payload: refused only when the stream no longer tiles
        }
        std::vector<std::uint8_t> turned = whole;
        turned[at] = static_cast<std::uint8_t>(turned[at] ^ (1u << (bit % 8)));
        WriteBytes(path, turned);
        std::string error;
        EXPECT_FALSE(app.Demo().LoadDemoFile(&error)) << "bit " << bit << " in " << place;
    }
}

TEST(DemoFile, EqualMarkerNamesKeepTheLastUpdateCount)
{
    const platform::testing::TempDir dir;
    DemoFileBuilder b;
    // The same name twice with another marker between them: the later 55 replaces 10, and the name
    // appears once in the result.
    b.markers = {{"boss", 10}, {"end", 90}, {"boss", 55}};
    WriteBytes(dir / "m.dmo", b.Bytes());
    platform::HeadlessServices headless;
    TestApp app(headless);
    app.Product().mProductVersion = "1.0";
    Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), (dir / "m.dmo").string());
    ASSERT_TRUE(app.Demo().LoadDemoFile(nullptr));
    EXPECT_EQ(app.Demo().Markers(), (std::map<std::string, std::int32_t>{{"boss", 55}, {"end", 90}}));
    EXPECT_EQ(app.Product().mRandomSeed, 77u);
}

TEST(DemoFile, NothingIsWrittenUnlessRecording)
{
    const platform::testing::TempDir dir;
    platform::HeadlessServices headless;
    TestApp app(headless);
    Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), (dir / "x.dmo").string());
    app.Demo().SaveDemoFile();
    EXPECT_FALSE(std::filesystem::exists(dir / "x.dmo"));
}

TEST(DemoJump, TimeIsCountedBackFromTheEnd)
{
    // The target lies one second further back than the text asks. 1:30 is 90 seconds, at 10 ms per
    // update 9000 updates, plus 100 more. A part that is no number counts as 0, so x:5 is 5 + 1
    // seconds, or 600 updates. The target may be negative: an hour and a second at 20 ms is 180050
    // updates, more than the recording has.
    const struct {
        const char* text;
        int frameTime;
        std::int32_t target;
    } cases[] = {
        {"1:30", 10, 20000 - 9100},
        {"0", 10, 20000 - 100},
        {"1:0:0", 20, 20000 - 3601 * 50},
        {"", 10, 20000 - 100},
        {"x:5", 10, 20000 - 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::HeadlessServices headless;
        TestApp app(headless);
        Tulo::testing::AppPartsAccess::SetLength(app.Demo(), 20000);
        Tulo::testing::AppPartsAccess::SetFrameTime(app.Timing(), c.frameTime);
        app.Demo().ApplyDemoJumpTime(c.text);
        EXPECT_EQ(app.Demo().JumpTarget(), c.target);
    }
}

// An application that can go through its real start-up inside the test program. Recording and
// playback both use it, so the product version stored in the demo matches the one that loads it.
class DemoStartApp : public TestApp {
public:
    explicit DemoStartApp(platform::HeadlessServices& headless) : TestApp(headless)
    {
        Product().RunInsideAnotherProgram();
        Product().mProductName = "KovraDemoTest";
        Product().mProductVersion = "2.0";
    }
    // Does nothing, so this start-up check cannot end the test program.
    void ExitIfRunningTwice() override {}
};

// Start-up sets the process's application data folder; other tests expect it as it was.
struct DemoStartUp : ::testing::Test {
    ~DemoStartUp() override { Tulo::SetApplicationDataFolder(savedDataFolder); }
    // Read when the fixture is built, before the test body starts an application, so it holds the
    // folder from before any change.
    std::string savedDataFolder = Tulo::ApplicationDataFolder();
};

TEST_F(DemoStartUp, PlaybackStartsFromTheRecordedSeedAndDisplayMode)
{
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment config{"KOVRA_CONFIG_HOME", (home / "config").string()};
    const platform::testing::ScopedEnvironment data{"KOVRA_DATA_HOME", (home / "data").string()};
    const platform::testing::ScopedEnvironment runtime{"XDG_RUNTIME_DIR", home.path().string()};
    const std::string demo = (home / "start.dmo").string();

    std::vector<int> recordedDraws;
    std::uint32_t recordedSeed = 0;
    {
        platform::HeadlessServices headless;
        // The two runs start at different clock times. A seed taken from the clock would therefore
        // differ, and equal draws show that playback used the recorded one.
        headless.clock.advance(123456);
        DemoStartApp app(headless);
        Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), true);
        Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), demo);
        Tulo::testing::AppPartsAccess::SetRefreshRate(app.Timing(), 75);
        app.Initialise();
        recordedSeed = app.Product().mRandomSeed;
        // The draws come after start-up, so they depend on the generator having been seeded there
        // from the product's seed.
        for (int i = 0; i < 5; ++i)
            recordedDraws.push_back(platform::rand());
    }
    platform::HeadlessServices headless;
    headless.clock.advance(999);  // another tick count at start
    DemoStartApp app(headless);
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
    Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), demo);
    // Playback loads the demo during start-up; nothing else here asks for it.
    app.Initialise();
    EXPECT_EQ(app.Product().mRandomSeed, recordedSeed);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i)
        draws.push_back(platform::rand());
    EXPECT_EQ(draws, recordedDraws);
    EXPECT_TRUE(app.Window().Windowed());
    EXPECT_EQ(app.Timing().RefreshRate(), 75);
}


// A recording that ends without a close record: its replay applies every record, steps on by
// itself past the last one and is over once it reaches the recorded length.
TEST_F(DemoStartUp, APlaybackPastItsLastRecordStepsOnAndIsOverAtTheRecordedLength)
{
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment config{"KOVRA_CONFIG_HOME", (home / "config").string()};
    const platform::testing::ScopedEnvironment data{"KOVRA_DATA_HOME", (home / "data").string()};
    const platform::testing::ScopedEnvironment runtime{"XDG_RUNTIME_DIR", home.path().string()};
    const std::string demo = (home / "ends.dmo").string();
    {
        platform::HeadlessServices headless;
        DemoStartApp app(headless);
        Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), true);
        Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), demo);
        WriteBytes(demo + ".tmp", {1, 2, 3});  // left by a run killed while saving its demo
        app.Initialise();
        EXPECT_FALSE(std::filesystem::exists(demo + ".tmp"));
        // Three updates, a key, then twenty more: the key is stamped 3 and the recording is 23
        // updates long. Nothing here saves the demo explicitly; it is written when the application
        // is destroyed at the end of the block.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(app.StepFrame());
        Send(app, Key(Tulo::InputKind::key_down, 'A'));
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(app.StepFrame());
    }
    ASSERT_TRUE(std::filesystem::exists(demo));
    EXPECT_FALSE(std::filesystem::exists(demo + ".tmp"));

    platform::HeadlessServices headless;
    DemoStartApp app(headless);
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
    Tulo::testing::AppPartsAccess::SetFileName(app.Demo(), demo);
    app.Initialise();
    EXPECT_EQ(app.Demo().Length(), 23);
    // The limit of 100 passes lets the test fail instead of hanging when playback never ends. Due
    // records are played before each step, in the order used for the recording.
    for (int pass = 0; pass < 100 && !app.Demo().DemoPlaybackOver(); ++pass) {
        app.Demo().PlayDueDemoRecords();
        (void)app.StepFrame();
    }
    EXPECT_TRUE(app.Demo().DemoPlaybackOver());
    // Playback must stop at the recorded length exactly. A later stop would mean that the steps
    // after the last record ran on unchecked.
    EXPECT_EQ(app.Timing().UpdateCount(), 23);
    // What is stamped with the length (the close-down's records, or the mark a recording without
    // them ends with) is all that is left, and then nothing.
    EXPECT_TRUE(app.Demo().DemoRecordsLeft());
    app.Demo().PlayDueDemoRecords();
    EXPECT_FALSE(app.Demo().DemoRecordsLeft());
    EXPECT_TRUE(app.StepFrame());  // nothing recorded holds it back
}

// Catching up to a jump target plays silent, and the sound returns when the target is reached.
TEST_F(DemoStartUp, FastForwardIsMuted)
{
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment config{"KOVRA_CONFIG_HOME", (home / "config").string()};
    const platform::testing::ScopedEnvironment data{"KOVRA_DATA_HOME", (home / "data").string()};
    const platform::testing::ScopedEnvironment runtime{"XDG_RUNTIME_DIR", home.path().string()};
    // Notes at every update whether the sound is muted, which cannot be seen from outside because
    // one call below runs several updates.
    class MuteLogApp : public DemoStartApp {
    public:
        using DemoStartApp::DemoStartApp;
        std::vector<bool> mutedAtUpdate;

    protected:
        bool UpdateWidgets() override
        {
            mutedAtUpdate.push_back(SoundLevels().IsMuted());
            return false;
        }
    };
    platform::HeadlessServices headless;
    MuteLogApp app(headless);
    Tulo::testing::AppPartsAccess::SetMuteWhenMinimized(app.Window(), false);  // a window without focus stays loud
    app.Initialise();
    ASSERT_FALSE(app.SoundLevels().IsMuted());
    // Playing a recording whose loading has finished and whose next record lies far ahead.
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
    Tulo::testing::AppPartsAccess::SetLoadingDone(app.Demo(), true);
    Tulo::testing::AppPartsAccess::SetLastRecordUpdate(app.Demo(), 1000000);
    // The call that follows runs through to the target in one go, so five updates are expected to
    // be muted. The sound must be back when the call returns.
    Tulo::testing::AppPartsAccess::SetJumpTarget(app.Demo(), app.Timing().UpdateCount() + 5);
    (void)app.StepTimed(false);
    // Also guards the range below, which reaches five entries into the list.
    ASSERT_GE(app.mutedAtUpdate.size(), 5u);
    EXPECT_TRUE(std::all_of(app.mutedAtUpdate.begin(), app.mutedAtUpdate.begin() + 5, [](bool m) { return m; }));
    EXPECT_FALSE(app.SoundLevels().IsMuted());
    // The count has to be back at zero, not merely the sound: a leftover would keep a later unmute
    // from taking effect.
    EXPECT_EQ(app.SoundLevels().AutoMuteCount(), 0);
}

}  // namespace

namespace {

// Writes one long record with its flag at the current update count: the activation record
// carries one bit, the minimised record a flag.
void PutLongRecord(TestApp& app, int id, bool flag)
{
    // Comes first because a record opens with its update step, worked out from the current count.
    // The caller has to set that count beforehand.
    app.Demo().BeginDemoRecord();
    app.Demo().Stream().PutBits(0, 1);
    app.Demo().Stream().PutBits(static_cast<std::uint32_t>(id), 5);
    // The payloads differ in width, 8 bits for the minimised record and 1 for the activation. With
    // the wrong one, the records after it would be read from the wrong bit.
    if (id == Tulo::kDemoMinimized)
        app.Demo().Stream().PutFlag(flag);
    else
        app.Demo().Stream().PutBits(flag ? 1 : 0, 1);
}

TEST(DemoPlayback, PlayedMinimisingMutesAndAPlayedDeactivationOpensTheWebPage)
{
    platform::HeadlessServices headless;
    TestApp app(headless);
    // Recorded and played by the same application, without a file: the three records land at
    // updates 0, 1 and 2, and the stream is then rewound.
    Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), true);
    PutLongRecord(app, Tulo::kDemoMinimized, true);
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 1);
    PutLongRecord(app, Tulo::kDemoMinimized, false);
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 2);
    PutLongRecord(app, Tulo::kDemoActivation, false);  // another program became active
    Tulo::testing::AppPartsAccess::SetRecordingDemo(app.Demo(), false);
    Tulo::testing::AppPartsAccess::SetPlayingDemo(app.Demo(), true);
    app.Demo().Stream().RewindRead();
    // Playback adds each step to this count. It has to start from 0 again so that the steps 0, 1
    // and 1 fall due at updates 0, 1 and 2.
    Tulo::testing::AppPartsAccess::SetLastRecordUpdate(app.Demo(), 0);
    Tulo::testing::AppPartsAccess::SetOpeningWebPage(app.Dialogs(), true);
    Tulo::testing::AppPartsAccess::SetWebPageURL(app.Dialogs(), "https://example.org/");

    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 0);
    app.Demo().PlayDueDemoRecords();
    EXPECT_GT(app.SoundLevels().AutoMuteCount(), 0);
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 1);
    app.Demo().PlayDueDemoRecords();
    // The restore record must undo exactly what the minimise record did. The page is still waiting
    // at this point, since only the deactivation at update 2 ends that.
    EXPECT_EQ(app.SoundLevels().AutoMuteCount(), 0);
    EXPECT_TRUE(app.Dialogs().OpeningWebPage());
    Tulo::testing::AppPartsAccess::SetUpdateCount(app.Timing(), 2);
    app.Demo().PlayDueDemoRecords();
    EXPECT_FALSE(app.Dialogs().OpeningWebPage());  // the page counts as opened
}

}  // namespace
