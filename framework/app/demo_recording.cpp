// Demo records: writing the input and query results of a recorded run into the record stream,
// and feeding them back at the same update steps during playback.
#include "framework/demo/demo_records.h"
#include "framework/app/tulo_app_base.h"
#include "framework/pak/whole_file.h"

#include "platform/window_messages.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace Tulo {

namespace {

// Mouse moves closer than this in both axes are recorded relative to the last position.
constexpr int kRelativeMoveLimit = 32;

// The decimal number a part of the jump time starts with (0 when none); out-of-range parts count 0.
std::int64_t LeadingNumber(std::string_view part)
{
    while (!part.empty() && part.front() == ' ')
        part.remove_prefix(1);
    // Stays 0 when from_chars finds no number or one beyond 32 bits. "12abc" gives 12.
    std::int32_t value = 0;
    (void)std::from_chars(part.data(), part.data() + part.size(), value);
    return value;
}

}  // namespace

// Writes the first 4 bits of a record, the update steps since the record before; the caller must
// follow with the short flag, the id and the payload. Longer gaps are bridged by filler records:
// were the limit 15, a gap of 40 would become two fillers of 15 and a delta of 10.
void AppDemo::BeginDemoRecord()
{
    while (mApp.Timing().UpdateCount() - mLastRecordUpdate > kDemoLargestDelta) {
        mBuffer.PutBits(kDemoLargestDelta, 4);
        mLastRecordUpdate += kDemoLargestDelta;
        mBuffer.PutBits(0, 1);
        mBuffer.PutBits(kDemoFiller, 5);
    }
    // A further record in the same update step gets delta 0, which is how several records share
    // one step.
    mBuffer.PutBits(static_cast<std::uint32_t>(mApp.Timing().UpdateCount() - mLastRecordUpdate), 4);
    mLastRecordUpdate = mApp.Timing().UpdateCount();
}

// Reads the next header once and keeps it: until mNeedHeader is set again, further calls take no
// bits and just compare the record's update with the current one. Whoever consumes the record must
// set mNeedHeader, and must take the payload exactly.
bool AppDemo::PeekDemoRecord()
{
    if (mNeedHeader) {
        mLastRecordUpdate += mBuffer.TakeBits(4, false);
        mShortRecord = mBuffer.TakeBits(1, false) == 1;
        // The id's width depends on the flag before it, so a header is 6 bits long for a short
        // record and 10 for a long one.
        mRecordId = mBuffer.TakeBits(mShortRecord ? 1 : 5, false);
        mNeedHeader = false;
    }
    return mApp.Timing().UpdateCount() == mLastRecordUpdate;
}

// Takes the next record as the answer to an operation that asks for a result. On true the stream
// stands at the payload, which the caller has to read; on false playback is stopped and the caller
// must read nothing.
bool AppDemo::TakeDemoResultRecord(DemoLongRecord kind)
{
    const std::int32_t update = mApp.Timing().UpdateCount();
    const auto outOfStep = [&](std::string what) {
        // A run closed before its recording's end asks for its close-down's results at another
        // point than the recording did: the stream is left there, nothing is wrong with it.
        const bool closedEarly = mApp.RunState().Shutdown() && update < mLength;
        // The first mismatch is kept, since later ones merely follow from it.
        if (mDamage.empty() && !closedEarly)
            mDamage = std::move(what);
        mStopped = true;
        return false;
    };
    if (mNeedHeader && !DemoRecordsLeft()) {
        // Past the recording's end the run goes on live, as after a close.
        if (update > mLength) {
            mStopped = true;
            return false;
        }
        // Up to it every result asked for was recorded, the close-down's last.
        return outOfStep("its records end at update " + std::to_string(mLastRecordUpdate) +
                         ", where the program still asks for a result of kind " + std::to_string(kind) +
                         " (the recording ran to update " + std::to_string(mLength) + "): the file is cut short");
    }
    (void)PeekDemoRecord();  // taken where the recording made it, due or not
    // The header counts as spent even when the kind turns out wrong below.
    mNeedHeader = true;
    // Short and long records number their kinds separately, so the id alone does not identify a
    // record.
    if (!mShortRecord && mRecordId == kind)
        return true;
    return outOfStep("at update " + std::to_string(mLastRecordUpdate) + " it holds a " + (mShortRecord ? "short" : "long") +
                     " record of kind " + std::to_string(mRecordId) + " where the program asks for a result of kind " +
                     std::to_string(kind));
}

std::string AppDemo::DamageMessage() const
{
    if (mDamage.empty())
        return {};
    return "The demo file " + mFileName + " is damaged, or was recorded by another program: " + mDamage;
}

// Playback is switched off before the message, so what the program still does on its way out, such
// as reading a file, no longer draws on the damaged stream.
void AppDemo::EndIfDamaged()
{
    if (mDamage.empty())
        return;
    mPlayingDemo = false;
    mApp.ShowFatalA(DamageMessage());
    mApp.ExitNow(1);
}

bool AppDemo::DemoRecordsLeft() const
{
    // The stream's last byte is padded with up to 7 zero bits, and the shortest record takes
    // 10: fewer bits left before a header are padding, not a record.
    constexpr std::int32_t kShortestRecordBits = 10;
    // A header already read means its record is still to be consumed, however few bits follow: a
    // button record has 4 left then, a close record none.
    return !mNeedHeader || mBuffer.DataBitSize() - mBuffer.ReadBitPos() >= kShortestRecordBits;
}

// True from the update equal to the length on, whereas TakeDemoResultRecord still expects recorded
// results at that very update and goes live one later.
bool AppDemo::DemoPlaybackOver() const
{
    return mPlayingDemo && mApp.Timing().UpdateCount() >= mLength;
}

// Plays the records due at the current update and reads one header ahead. If the next header has
// delta 3 at update 10, mLastRecordUpdate becomes 13, updates 11 and 12 play nothing, and 13 finds
// the header already read. The test is for equality, so this has to run at each update step: it
// does not catch up on a step passed over.
void AppDemo::PlayDueDemoRecords()
{
    if (!mPlayingDemo || !mDamage.empty())
        return;  // a stream out of step plays no more (the loop ends the program)
    const AppRunState& run = mApp.RunState();
    // The shutdown state is asked again before each record, as a played record may itself close
    // the program.
    while (!run.Shutdown() && mApp.Timing().UpdateCount() == mLastRecordUpdate && DemoRecordsLeft() && PeekDemoRecord()) {
        // Set before the record is applied, because the input delivered may ask for a recorded
        // result at once, and TakeDemoResultRecord must then read the next header, not this one
        // again.
        mNeedHeader = true;
        mApp.ApplyDemoRecord();
    }
}

// Reads the payload of the record whose header was just peeked and acts on it. Field order and
// widths must match what the recording methods write, or the records after it are misread. Cases
// that deliver input take their whole payload first, since handling the input may read on in the
// same stream.
void TuloAppBase::ApplyDemoRecord()
{
    Buffer& in = mDemo.Stream();
    // The records stand for the main window's input: played, it goes the way the live input goes.
    const platform::WindowHandle window = mWindowState.MainWindow();
    // Pointer events take the position kept by the demo, so a move record must update it before
    // this is called; button and leave records carry no position of their own.
    const auto pointer = [&](InputKind kind, int button = 0) {
        DeliverInput(InputEvent::pointer(kind, mDemo.DemoMouseX(), mDemo.DemoMouseY(), button).to(window));
    };
    const auto key = [&](InputKind kind, std::uint32_t code) { DeliverInput(InputEvent::press(kind, code).to(window)); };
    if (mDemo.ShortRecord()) {
        if (mDemo.RecordId() == kDemoMouseMoveBy) {
            const std::int32_t dx = in.TakeBits(6, true);  // x first, as recorded
            mDemo.MoveDemoMouse(dx, in.TakeBits(6, true));
            pointer(InputKind::mouse_move);
        } else {
            const bool down = in.TakeBits(1, false) == 1;
            // Read as signed, so negative button numbers survive the 3 bits: -2 is stored as 110
            // and comes back as -2.
            const int button = in.TakeBits(3, true);
            pointer(down ? InputKind::button_down : InputKind::button_up, button);
        }
        return;
    }
    switch (mDemo.RecordId()) {
    case kDemoMouseMoveTo:
        mDemo.SetDemoMouseX(in.TakeBits(12, false));
        mDemo.SetDemoMouseY(in.TakeBits(12, false));
        pointer(InputKind::mouse_move);
        break;
    case kDemoActivation:
        mWindowState.SetActive(in.TakeBits(1, false) == 1);
        RecomputeFocus();
        if (mWindowState.Active() && !mWindowState.Windowed())
            WidgetMarkAllDirty();
        if (mDialogs.OpeningWebPage() && !mWindowState.Active())
            OnWebPageOpened(mDialogs.WebPageURL());  // the browser took the focus: the page is up
        break;
    case kDemoMinimized: {
        // Taken before any test, so the stream moves on by the same amount whether or not the
        // state is applied.
        const bool minimized = in.TakeFlag();
        // The recording writes a record for each resize of the main window, so many repeat the
        // state already held; muting and focus follow real changes.
        if (!mRunState.Shutdown() && minimized != mWindowState.Minimized()) {
            mWindowState.SetMinimized(minimized);
            if (!minimized) {
                mSoundLevels.Unmute(true);
                WidgetMarkAllDirty();
            } else {
                mSoundLevels.Mute(true);
            }
            RecomputeFocus();
        }
        break;
    }
    case kDemoKeyDown: key(InputKind::key_down, in.TakeBits(8, false)); break;
    case kDemoKeyUp: key(InputKind::key_up, in.TakeBits(8, false)); break;
    case kDemoCharacter: {
        // The flag tells the width of the code that follows: 16 bits when set, 8 when not.
        const bool wide = in.TakeBits(1, false) == 1;
        DeliverInput(InputEvent::typed(static_cast<char16_t>(in.TakeBits(wide ? 16 : 8, false))).to(window));
        break;
    }
    case kDemoClose: CloseDown(); break;
    case kDemoMouseEntered:
        mWindowState.SetMouseInWindow(true);
        ApplyCursor();
        break;
    case kDemoMouseLeft:
        pointer(InputKind::mouse_leave);
        mWindowState.SetMouseInWindow(false);
        ApplyCursor();
        break;
    case kDemoLoadingDone: mDemo.SetLoadingDone(true); break;
    case kDemoMouseWheel:
        DeliverInput(InputEvent::wheel_turn(in.TakeBits(8, true) * platform::wheel_delta).to(window));
        break;
    case kDemoDisplayMode:
        // Same order as RecordDemoDisplayMode writes: the flag, then the rate.
        mWindowState.SetWindowed(in.TakeFlag());
        mTiming.SetRefreshRate(in.TakeByte());
        break;
    default: break;  // results are taken by the operations asking for them; fillers carry nothing
    }
}

// Writes a move record only if the position changed, and keeps it as the base of the next relative
// move, as playback does on its side. From 100,100 to 110,95 the short form takes 18 bits with its
// header, the absolute one 34. A step of exactly 32 is already absolute.
void AppDemo::RecordDemoMousePosition(int x, int y)
{
    if (x == mDemoMouseX && y == mDemoMouseY)
        return;
    const int dx = x - mDemoMouseX;
    const int dy = y - mDemoMouseY;
    BeginDemoRecord();
    if (std::abs(dx) < kRelativeMoveLimit && std::abs(dy) < kRelativeMoveLimit) {
        mBuffer.PutBits(1, 1);
        mBuffer.PutBits(kDemoMouseMoveBy, 1);
        // Negative differences are stored in two's complement; the limit keeps them within -31 to
        // 31, inside the signed 6-bit range that playback reads.
        mBuffer.PutBits(static_cast<std::uint32_t>(dx), 6);
        mBuffer.PutBits(static_cast<std::uint32_t>(dy), 6);
    } else {
        mBuffer.PutBits(0, 1);
        mBuffer.PutBits(kDemoMouseMoveTo, 5);
        mBuffer.PutBits(static_cast<std::uint32_t>(x), 12);
        mBuffer.PutBits(static_cast<std::uint32_t>(y), 12);
    }
    mDemoMouseX = x;
    mDemoMouseY = y;
}

// Nothing is written once shutdown has begun, because playback applies no input records from then
// on.
void AppDemo::RecordDemoPresence(bool inside)
{
    if (!mRecordingDemo || mApp.RunState().Shutdown())
        return;
    BeginDemoRecord();
    mBuffer.PutBits(0, 1);
    mBuffer.PutBits(inside ? kDemoMouseEntered : kDemoMouseLeft, 5);
}

// Turns one input event into records, without asking whether a recording runs; that is up to the
// caller. Kinds not listed write nothing.
void AppDemo::RecordDemoInput(const InputEvent& input)
{
    const auto beginLong = [&](DemoLongRecord id) {
        BeginDemoRecord();
        mBuffer.PutBits(0, 1);
        mBuffer.PutBits(id, 5);
    };
    switch (input.kind) {
    case InputKind::mouse_move:
    case InputKind::button_down:
    case InputKind::button_up:
        // The position goes first, since a button record holds none. A click at a new place
        // becomes two records, the second with delta 0; a click where the mouse already stood
        // becomes one.
        RecordDemoMousePosition(input.x, input.y);
        if (input.kind != InputKind::mouse_move) {
            BeginDemoRecord();
            mBuffer.PutBits(1, 1);
            mBuffer.PutBits(kDemoMouseButton, 1);
            mBuffer.PutBits(input.kind == InputKind::button_down ? 1 : 0, 1);
            mBuffer.PutBits(static_cast<std::uint32_t>(input.button), 3);
        }
        break;
    case InputKind::wheel:
        beginLong(kDemoMouseWheel);
        // Stored as whole notches and multiplied by wheel_delta again in playback: two notches
        // forward are 2, one back is -1.
        mBuffer.PutBits(static_cast<std::uint32_t>(input.wheel / platform::wheel_delta), 8);
        break;
    case InputKind::activate:
        // Playback applies activation to the main window, so that of other windows is left out.
        if (input.window == mApp.Window().MainWindow()) {
            beginLong(kDemoActivation);
            mBuffer.PutBits(input.value != 0 ? 1 : 0, 1);
        }
        break;
    case InputKind::resize:
        if (input.window == mApp.Window().MainWindow()) {
            beginLong(kDemoMinimized);
            mBuffer.PutFlag(input.value == platform::size_minimized);
        }
        break;
    case InputKind::key_down:
        beginLong(kDemoKeyDown);
        mBuffer.PutBits(input.key, 8);
        break;
    case InputKind::key_up:
        beginLong(kDemoKeyUp);
        mBuffer.PutBits(input.key, 8);
        break;
    case InputKind::character:
        beginLong(kDemoCharacter);
        mBuffer.PutBits(1, 1);  // always recorded as a 16-bit character
        mBuffer.PutBits(input.character, 16);
        break;
    case InputKind::close:
        if (input.window == mApp.Window().MainWindow() || input.window == mApp.Window().InvisibleWindow())
            beginLong(kDemoClose);
        break;
    default:
        break;
    }
}

// Passes a value through the demo: recording stores a copy, playback replaces the buffer with the
// stored bytes, and in a plain run nothing happens. When playback is stopped or out of step the
// buffer keeps what the caller put in, so the run goes on with its live value.
void AppDemo::SyncDemoBlob(Buffer& buffer)
{
    if (mPlayingDemo) {
        if (mStopped || !TakeDemoResultRecord(kDemoSyncData))
            return;
        const auto length = static_cast<std::uint32_t>(mBuffer.TakeInt32());
        buffer.Reset();
        // A stream that ends early reads zeros: never more bytes than the stream still holds.
        const std::uint32_t left = static_cast<std::uint32_t>(mBuffer.DataBitSize() - mBuffer.ReadBitPos()) / 8;
        for (std::uint32_t i = 0; i < length && i < left; ++i)
            buffer.PutByte(mBuffer.TakeByte());
    } else if (mRecordingDemo) {
        BeginDemoRecord();
        mBuffer.PutBits(0, 1);
        mBuffer.PutBits(kDemoSyncData, 5);
        // The length is written for an empty buffer too, so the reader finds it in every such
        // record.
        mBuffer.PutInt32(static_cast<std::uint32_t>(buffer.ByteLength()));
        if (buffer.Data())
            mBuffer.PutBytes(buffer.Data(), static_cast<std::size_t>(buffer.ByteLength()));
    }
}

void AppDemo::SyncDemoText(std::string& text)
{
    Buffer buffer;
    buffer.PutText(text);
    SyncDemoBlob(buffer);
    // The buffer now holds either the caller's own text or the recorded one, and both are read
    // from the start.
    buffer.RewindRead();
    text = buffer.TakeText();
}

// Wrapped in a buffer like the text, so flags and texts share one record kind and the order of the
// calls alone tells them apart.
void AppDemo::SyncDemoFlag(bool& flag)
{
    Buffer buffer;
    buffer.PutFlag(flag);
    SyncDemoBlob(buffer);
    buffer.RewindRead();
    flag = buffer.TakeFlag();
}

// In playback the recorded content is returned and the disk is not touched. A file kept out of the
// demo is read from disk in all modes; the caller has to choose the same way when recording and
// playing, or the records fall out of step.
bool AppDemo::ReadFileBlob(const std::string& path, Buffer& out, bool keepOutOfDemo)
{
    const bool throughDemo = !keepOutOfDemo;
    if (mPlayingDemo && throughDemo) {
        if (mStopped || !TakeDemoResultRecord(kDemoFileRead))
            return false;
        // A read that failed during the recording fails here too, with no length or bytes behind
        // the bit.
        if (mBuffer.TakeBits(1, false) != 1)
            return false;
        const auto length = static_cast<std::uint32_t>(mBuffer.TakeInt32());
        // Whole bytes still in the stream, which bound the loop whatever the length says: 20 bits
        // left give at most 2 bytes.
        const std::uint32_t left = static_cast<std::uint32_t>(mBuffer.DataBitSize() - mBuffer.ReadBitPos()) / 8;
        out.Reset();
        for (std::uint32_t i = 0; i < length && i < left; ++i)
            out.PutByte(mBuffer.TakeByte());
        return true;
    }
    const bool read = ReadWholeFile(path, out);
    if (mRecordingDemo && throughDemo) {
        BeginDemoRecord();
        mBuffer.PutBits(0, 1);
        mBuffer.PutBits(kDemoFileRead, 5);
        mBuffer.PutBits(read ? 1 : 0, 1);
        if (read) {
            mBuffer.PutInt32(static_cast<std::uint32_t>(out.ByteLength()));
            if (out.Data())
                mBuffer.PutBytes(out.Data(), static_cast<std::size_t>(out.ByteLength()));
        }
    }
    return read;
}

void AppDemo::RecordDemoDisplayMode()
{
    if (!mRecordingDemo)
        return;
    BeginDemoRecord();
    mBuffer.PutBits(0, 1);
    mBuffer.PutBits(kDemoDisplayMode, 5);
    mBuffer.PutFlag(mApp.Window().Windowed());
    mBuffer.PutByte(static_cast<std::uint8_t>(mApp.Timing().RefreshRate()));
}

// Answers a request for the display mode from the stream. Without playback, or with another record
// next, window and refresh rate stay as they are.
void AppDemo::TakeDemoDisplayMode()
{
    if (!mPlayingDemo || !TakeDemoResultRecord(kDemoDisplayMode))
        return;
    mApp.Window().SetWindowed(mBuffer.TakeFlag());
    mApp.Timing().SetRefreshRate(mBuffer.TakeByte());
}

// Stores the text for the next dialog and sets the jump target, counted back from the demo's end.
// The length written includes the terminating zero.
void AppDemo::ApplyDemoJumpTime(const std::string& text)
{
    const auto length = static_cast<std::uint32_t>(text.size() + 1);
    mApp.Settings().WriteRegValue("DemoJumpTime", platform::reg_sz, text.c_str(), length);
    std::int64_t seconds = 0;
    std::size_t start = 0;
    // The last part may be empty and still counts: "5:" is 5 * 60 + 0 = 300, and an empty text is
    // 0.
    while (start <= text.size()) {
        std::size_t end = text.find(':', start);
        if (end == std::string::npos)
            end = text.size();
        // Each colon raises what came before by a factor of 60: "1:02:30" goes 1, 62, 3750.
        seconds = seconds * 60 + LeadingNumber(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    seconds += 1;
    // 3750 seconds become 3751 above, or 375100 updates at 10 ms; in a demo of 400000 updates the
    // target is 24900. A frame time of 0 falls back to 10 and so cannot divide by zero.
    const std::int64_t updates = seconds * 1000 / (mApp.Timing().FrameTime() > 0 ? mApp.Timing().FrameTime() : 10);
    mJumpTarget = static_cast<std::int32_t>(mLength - updates);
}

}  // namespace Tulo
