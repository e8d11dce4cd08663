// Demo records: writing the input and query results of a recorded run into the record stream,
// and feeding them back at the same update steps during playback.
#include "framework/demo/demo_records.h"
#include "framework/app/tulo_app_base.h"
#include "framework/pak/whole_file.h"

#include "platform/window_messages.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace Tulo {

namespace {

// Mouse moves closer than this in both axes are recorded relative to the last position.
constexpr int kRelativeMoveLimit = 32;

// The decimal number a part of the jump time starts with (0 when none); out-of-range parts count 0.
std::int64_t LeadingNumber(std::string_view part)
{
    while (!part.empty() && part.front() == ' ')
        part.remove_prefix(1);
    std::int32_t value = 0;
    (void)std::from_chars(part.data(), part.data() + part.size(), value);
    return value;
}

}  // namespace

void TuloAppBase::BeginDemoRecord()
{
    while (mTiming.mUpdateCount - mDemo.mLastRecordUpdate > kDemoLargestDelta) {
        mDemo.mBuffer.PutBits(kDemoLargestDelta, 4);
        mDemo.mLastRecordUpdate += kDemoLargestDelta;
        mDemo.mBuffer.PutBits(0, 1);
        mDemo.mBuffer.PutBits(kDemoFiller, 5);
    }
    mDemo.mBuffer.PutBits(static_cast<std::uint32_t>(mTiming.mUpdateCount - mDemo.mLastRecordUpdate), 4);
    mDemo.mLastRecordUpdate = mTiming.mUpdateCount;
}

bool TuloAppBase::PeekDemoRecord()
{
    if (mDemo.mNeedHeader) {
        mDemo.mLastRecordUpdate += mDemo.mBuffer.TakeBits(4, false);
        mDemo.mShortRecord = mDemo.mBuffer.TakeBits(1, false) == 1;
        mDemo.mRecordId = mDemo.mBuffer.TakeBits(mDemo.mShortRecord ? 1 : 5, false);
        mDemo.mNeedHeader = false;
    }
    return mTiming.mUpdateCount == mDemo.mLastRecordUpdate;
}

void TuloAppBase::TakeDemoResultRecord()
{
    (void)PeekDemoRecord();  // taken where the recording made it, due or not
    mDemo.mNeedHeader = true;
}

bool TuloAppBase::DemoRecordsLeft() const
{
    // The stream's last byte is padded with up to 7 zero bits, and the shortest record takes
    // 10: fewer bits left before a header are padding, not a record.
    constexpr std::int32_t kShortestRecordBits = 10;
    return !mDemo.mNeedHeader || mDemo.mBuffer.DataBitSize() - mDemo.mBuffer.ReadBitPos() >= kShortestRecordBits;
}

bool TuloAppBase::DemoPlaybackOver() const
{
    return mDemo.mPlayingDemo && mTiming.mUpdateCount >= mDemo.mLength;
}

void TuloAppBase::PlayDueDemoRecords()
{
    if (!mDemo.mPlayingDemo)
        return;
    while (!mRunState.mShutdown && mTiming.mUpdateCount == mDemo.mLastRecordUpdate && DemoRecordsLeft() && PeekDemoRecord()) {
        mDemo.mNeedHeader = true;
        ApplyDemoRecord();
    }
}

void TuloAppBase::ApplyDemoRecord()
{
    Buffer& in = mDemo.mBuffer;
    if (mDemo.mShortRecord) {
        if (mDemo.mRecordId == kDemoMouseMoveBy) {
            mDemo.mDemoMouseX += in.TakeBits(6, true);
            mDemo.mDemoMouseY += in.TakeBits(6, true);
            WidgetMouseMove(mDemo.mDemoMouseX, mDemo.mDemoMouseY);
        } else {
            const bool down = in.TakeBits(1, false) == 1;
            const int button = in.TakeBits(3, true);
            if (down)
                WidgetMouseDown(mDemo.mDemoMouseX, mDemo.mDemoMouseY, button);
            else
                WidgetMouseUp(mDemo.mDemoMouseX, mDemo.mDemoMouseY, button);
        }
        return;
    }
    switch (mDemo.mRecordId) {
    case kDemoMouseMoveTo:
        mDemo.mDemoMouseX = in.TakeBits(12, false);
        mDemo.mDemoMouseY = in.TakeBits(12, false);
        WidgetMouseMove(mDemo.mDemoMouseX, mDemo.mDemoMouseY);
        break;
    case kDemoActivation:
        mWindowState.mActive = in.TakeBits(1, false) == 1;
        RecomputeFocus();
        if (mWindowState.mActive && !mWindowState.mWindowed)
            WidgetMarkAllDirty();
        if (mDialogs.mOpeningWebPage && !mWindowState.mActive)
            OnWebPageOpened(mDialogs.mWebPageURL);  // the browser took the focus: the page is up
        break;
    case kDemoMinimized: {
        const bool minimized = in.TakeFlag();
        if (!mRunState.mShutdown && minimized != mWindowState.mMinimized) {
            mWindowState.mMinimized = minimized;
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
    case kDemoKeyDown: WidgetKeyDown(static_cast<std::uint32_t>(in.TakeBits(8, false))); break;
    case kDemoKeyUp: WidgetKeyUp(static_cast<std::uint32_t>(in.TakeBits(8, false))); break;
    case kDemoCharacter: {
        const bool wide = in.TakeBits(1, false) == 1;
        WidgetKeyChar(static_cast<char16_t>(in.TakeBits(wide ? 16 : 8, false)));
        break;
    }
    case kDemoClose: CloseDown(); break;
    case kDemoMouseEntered:
        mWindowState.mMouseInWindow = true;
        ApplyCursor();
        break;
    case kDemoMouseLeft:
        WidgetMouseExit(mDemo.mDemoMouseX, mDemo.mDemoMouseY);
        mWindowState.mMouseInWindow = false;
        ApplyCursor();
        break;
    case kDemoLoadingDone: mDemo.mLoadingDone = true; break;
    case kDemoMouseWheel: WidgetMouseWheel(in.TakeBits(8, true)); break;
    case kDemoDisplayMode:
        mWindowState.mWindowed = in.TakeFlag();
        mTiming.mRefreshRate = in.TakeByte();
        break;
    default: break;  // results are taken by the operations asking for them; fillers carry nothing
    }
}

void TuloAppBase::RecordDemoMousePosition(int x, int y)
{
    if (x == mDemo.mDemoMouseX && y == mDemo.mDemoMouseY)
        return;
    const int dx = x - mDemo.mDemoMouseX;
    const int dy = y - mDemo.mDemoMouseY;
    BeginDemoRecord();
    if (std::abs(dx) < kRelativeMoveLimit && std::abs(dy) < kRelativeMoveLimit) {
        mDemo.mBuffer.PutBits(1, 1);
        mDemo.mBuffer.PutBits(kDemoMouseMoveBy, 1);
        mDemo.mBuffer.PutBits(static_cast<std::uint32_t>(dx), 6);
        mDemo.mBuffer.PutBits(static_cast<std::uint32_t>(dy), 6);
    } else {
        mDemo.mBuffer.PutBits(0, 1);
        mDemo.mBuffer.PutBits(kDemoMouseMoveTo, 5);
        mDemo.mBuffer.PutBits(static_cast<std::uint32_t>(x), 12);
        mDemo.mBuffer.PutBits(static_cast<std::uint32_t>(y), 12);
    }
    mDemo.mDemoMouseX = x;
    mDemo.mDemoMouseY = y;
}

void TuloAppBase::RecordDemoPresence(bool inside)
{
    if (!mDemo.mRecordingDemo || mRunState.mShutdown)
        return;
    BeginDemoRecord();
    mDemo.mBuffer.PutBits(0, 1);
    mDemo.mBuffer.PutBits(inside ? kDemoMouseEntered : kDemoMouseLeft, 5);
}

void TuloAppBase::RecordDemoInput(const InputEvent& input)
{
    const auto beginLong = [&](DemoLongRecord id) {
        BeginDemoRecord();
        mDemo.mBuffer.PutBits(0, 1);
        mDemo.mBuffer.PutBits(id, 5);
    };
    switch (input.kind) {
    case InputKind::mouse_move:
    case InputKind::button_down:
    case InputKind::button_up:
        RecordDemoMousePosition(input.x, input.y);
        if (input.kind != InputKind::mouse_move) {
            BeginDemoRecord();
            mDemo.mBuffer.PutBits(1, 1);
            mDemo.mBuffer.PutBits(kDemoMouseButton, 1);
            mDemo.mBuffer.PutBits(input.kind == InputKind::button_down ? 1 : 0, 1);
            mDemo.mBuffer.PutBits(static_cast<std::uint32_t>(input.button), 3);
        }
        break;
    case InputKind::wheel:
        beginLong(kDemoMouseWheel);
        mDemo.mBuffer.PutBits(static_cast<std::uint32_t>(input.wheel / platform::wheel_delta), 8);
        break;
    case InputKind::activate:
        if (input.window == mWindowState.mMainWindow) {
            beginLong(kDemoActivation);
            mDemo.mBuffer.PutBits(input.value != 0 ? 1 : 0, 1);
        }
        break;
    case InputKind::resize:
        if (input.window == mWindowState.mMainWindow) {
            beginLong(kDemoMinimized);
            mDemo.mBuffer.PutFlag(input.value == platform::size_minimized);
        }
        break;
    case InputKind::key_down:
        beginLong(kDemoKeyDown);
        mDemo.mBuffer.PutBits(input.key, 8);
        break;
    case InputKind::key_up:
        beginLong(kDemoKeyUp);
        mDemo.mBuffer.PutBits(input.key, 8);
        break;
    case InputKind::character:
        beginLong(kDemoCharacter);
        mDemo.mBuffer.PutBits(1, 1);  // always recorded as a 16-bit character
        mDemo.mBuffer.PutBits(input.character, 16);
        break;
    case InputKind::close:
        if (input.window == mWindowState.mMainWindow || input.window == mWindowState.mInvisibleWindow)
            beginLong(kDemoClose);
        break;
    default:
        break;
    }
}

void TuloAppBase::SyncDemoBlob(Buffer& buffer)
{
    if (mDemo.mPlayingDemo) {
        if (mDemo.mStopped)
            return;
        TakeDemoResultRecord();
        const auto length = static_cast<std::uint32_t>(mDemo.mBuffer.TakeInt32());
        buffer.Reset();
        // A stream that ends early reads zeros: never more bytes than the stream still holds.
        const std::uint32_t left = static_cast<std::uint32_t>(mDemo.mBuffer.DataBitSize() - mDemo.mBuffer.ReadBitPos()) / 8;
        for (std::uint32_t i = 0; i < length && i < left; ++i)
            buffer.PutByte(mDemo.mBuffer.TakeByte());
    } else if (mDemo.mRecordingDemo) {
        BeginDemoRecord();
        mDemo.mBuffer.PutBits(0, 1);
        mDemo.mBuffer.PutBits(kDemoSyncData, 5);
        mDemo.mBuffer.PutInt32(static_cast<std::uint32_t>(buffer.ByteLength()));
        if (buffer.Data())
            mDemo.mBuffer.PutBytes(buffer.Data(), static_cast<std::size_t>(buffer.ByteLength()));
    }
}

void TuloAppBase::SyncDemoText(std::string& text)
{
    Buffer buffer;
    buffer.PutText(text);
    SyncDemoBlob(buffer);
    buffer.RewindRead();
    text = buffer.TakeText();
}

void TuloAppBase::SyncDemoFlag(bool& flag)
{
    Buffer buffer;
    buffer.PutFlag(flag);
    SyncDemoBlob(buffer);
    buffer.RewindRead();
    flag = buffer.TakeFlag();
}

bool TuloAppBase::ReadFileBlob(const std::string& path, Buffer& out, bool keepOutOfDemo)
{
    const bool throughDemo = !keepOutOfDemo;
    if (mDemo.mPlayingDemo && throughDemo) {
        if (mDemo.mStopped)
            return false;
        TakeDemoResultRecord();
        if (mDemo.mBuffer.TakeBits(1, false) != 1)
            return false;
        const auto length = static_cast<std::uint32_t>(mDemo.mBuffer.TakeInt32());
        const std::uint32_t left = static_cast<std::uint32_t>(mDemo.mBuffer.DataBitSize() - mDemo.mBuffer.ReadBitPos()) / 8;
        out.Reset();
        for (std::uint32_t i = 0; i < length && i < left; ++i)
            out.PutByte(mDemo.mBuffer.TakeByte());
        return true;
    }
    const bool read = ReadWholeFile(path, out);
    if (mDemo.mRecordingDemo && throughDemo) {
        BeginDemoRecord();
        mDemo.mBuffer.PutBits(0, 1);
        mDemo.mBuffer.PutBits(kDemoFileRead, 5);
        mDemo.mBuffer.PutBits(read ? 1 : 0, 1);
        if (read) {
            mDemo.mBuffer.PutInt32(static_cast<std::uint32_t>(out.ByteLength()));
            if (out.Data())
                mDemo.mBuffer.PutBytes(out.Data(), static_cast<std::size_t>(out.ByteLength()));
        }
    }
    return read;
}

void TuloAppBase::RecordDemoDisplayMode()
{
    if (!mDemo.mRecordingDemo)
        return;
    BeginDemoRecord();
    mDemo.mBuffer.PutBits(0, 1);
    mDemo.mBuffer.PutBits(kDemoDisplayMode, 5);
    mDemo.mBuffer.PutFlag(mWindowState.mWindowed);
    mDemo.mBuffer.PutByte(static_cast<std::uint8_t>(mTiming.mRefreshRate));
}

void TuloAppBase::TakeDemoDisplayMode()
{
    if (!mDemo.mPlayingDemo)
        return;
    TakeDemoResultRecord();
    mWindowState.mWindowed = mDemo.mBuffer.TakeFlag();
    mTiming.mRefreshRate = mDemo.mBuffer.TakeByte();
}

void TuloAppBase::ApplyDemoJumpTime(const std::string& text)
{
    WriteRegValue("DemoJumpTime", platform::reg_sz, text.c_str(), static_cast<std::uint32_t>(text.size() + 1));
    std::int64_t seconds = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(':', start);
        if (end == std::string::npos)
            end = text.size();
        seconds = seconds * 60 + LeadingNumber(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    seconds += 1;
    const std::int64_t updates = seconds * 1000 / (mTiming.mFrameTime > 0 ? mTiming.mFrameTime : 10);
    mDemo.mJumpTarget = static_cast<std::int32_t>(mDemo.mLength - updates);
}

}  // namespace Tulo
