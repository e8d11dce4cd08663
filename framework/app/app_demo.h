#pragma once
// Demo recording and playback of the application: whether one runs, the record stream, where it
// is in it, how playback is paced, the recorded mouse the cursor thread reads, and the records
// of everything that makes a run non-repeatable. Owned by the application.

#include "framework/demo/demo_records.h"
#include "framework/input/input_event.h"
#include "framework/util/buffer.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Tulo {

namespace testing { struct AppPartsAccess; }

class TuloAppBase;

class AppDemo {
public:
    explicit AppDemo(TuloAppBase& app) : mApp(app) {}
    AppDemo(const AppDemo&) = delete;
    AppDemo& operator=(const AppDemo&) = delete;

    // Writes filler records and the timing header of a record stamped with the update count;
    // the caller writes the kind bit, the id and the payload.
    void BeginDemoRecord();
    // Reads the pending record's header when needed; true when that record is due now.
    bool PeekDemoRecord();
    // Takes the pending record of an operation that returns a recorded result of that kind.
    // Another kind, or none left before the recording's end, means the stream is out of step
    // (damaged, cut, or recorded by another program): false, the playback is marked damaged
    // (mDamage) and returns no more results. Past the recording's end, or in the close-down of a
    // run ended before it, it only returns no more results.
    bool TakeDemoResultRecord(DemoLongRecord kind);
    // Ends the program with a message naming the demo when its playback was found damaged.
    void EndIfDamaged();
    // What the playback found wrong, naming the demo; empty when nothing. A file cut inside its
    // last update shows only in the close-down, once the loop (and EndIfDamaged) has ended.
    [[nodiscard]] std::string DamageMessage() const;
    // Applies every recorded input record due at this update step (playback only, and not once
    // the stream was found out of step).
    void PlayDueDemoRecords();
    // The played demo still holds a record (its header read, or bits enough for one).
    [[nodiscard]] bool DemoRecordsLeft() const;
    // A demo plays and has reached the update count its recording ended at (what is recorded
    // after it belongs to the recording's close-down).
    [[nodiscard]] bool DemoPlaybackOver() const;
    // Reads mFileName into the demo state; false with one of the load error texts.
    bool LoadDemoFile(std::string* error);
    // Writes the demo file when recording (nothing when it cannot be created).
    void SaveDemoFile();
    // Pass a value through the demo: recorded while recording, replaced while playing.
    void SyncDemoBlob(Buffer& buffer);
    void SyncDemoText(std::string& text);
    void SyncDemoFlag(bool& flag);
    // Reads a whole file (pack entries first) through the demo unless keepOutOfDemo.
    bool ReadFileBlob(const std::string& path, Buffer& out, bool keepOutOfDemo);
    // Stores the text entered in the jump-to-time dialog and sets the jump target to that
    // time ("h:m:s", any number of parts) before the end of the demo.
    void ApplyDemoJumpTime(const std::string& text);
    // The display-mode record: written after the display is set up while recording, taken as
    // the first record during playback.
    void RecordDemoDisplayMode();
    void TakeDemoDisplayMode();
    // Writes the records of one queued input event (recording only).
    void RecordDemoInput(const InputEvent& input);
    void RecordDemoMousePosition(int x, int y);
    // The mouse-entered or mouse-left record (recording, before the close-down only).
    void RecordDemoPresence(bool inside);

    [[nodiscard]] bool RecordingDemo() const { return mRecordingDemo; }
    [[nodiscard]] bool PlayingDemo() const { return mPlayingDemo.load(); }
    // Neither records nor plays from now on (the run is ending on a crash, or a test leaves it).
    void StopRecordingAndPlaying()
    {
        mRecordingDemo = false;
        mPlayingDemo.store(false);
    }
    [[nodiscard]] std::int32_t DemoMouseX() const { return mDemoMouseX.load(); }
    [[nodiscard]] std::int32_t DemoMouseY() const { return mDemoMouseY.load(); }
    [[nodiscard]] bool Stopped() const { return mStopped; }
    [[nodiscard]] const std::string& Damage() const { return mDamage; }
    [[nodiscard]] const std::string& Stem() const { return mStem; }
    [[nodiscard]] const std::string& FileName() const { return mFileName; }
    [[nodiscard]] std::int32_t Length() const { return mLength; }
    [[nodiscard]] std::int32_t JumpTarget() const { return mJumpTarget; }
    [[nodiscard]] bool FastForward() const { return mFastForward; }
    [[nodiscard]] bool ForceDraw() const { return mForceDraw; }
    [[nodiscard]] std::int32_t LastRecordUpdate() const { return mLastRecordUpdate; }
    [[nodiscard]] bool NeedHeader() const { return mNeedHeader; }
    // The caller took the pending record's payload itself: the next record's header comes next.
    void DoneWithRecord() { mNeedHeader = true; }
    [[nodiscard]] bool ShortRecord() const { return mShortRecord; }
    [[nodiscard]] std::int32_t RecordId() const { return mRecordId; }
    [[nodiscard]] bool LoadingDone() const { return mLoadingDone; }
    [[nodiscard]] double SavedMusicLevel() const { return mSavedMusicLevel; }
    [[nodiscard]] double SavedSfxLevel() const { return mSavedSfxLevel; }
    // The record stream, bit-packed: what is recorded is put on it, what is played taken off it.
    [[nodiscard]] Buffer& Stream() { return mBuffer; }
    [[nodiscard]] const Buffer& Stream() const { return mBuffer; }
    // Named points of the demo (update counts) that the jump-to-marker dialog offers.
    [[nodiscard]] const std::map<std::string, std::int32_t>& Markers() const { return mMarkers; }
    // A played mouse-move record moves the recorded mouse by (dx, dy).
    void MoveDemoMouse(std::int32_t dx, std::int32_t dy) { mDemoMouseX += dx; mDemoMouseY += dy; }
    // Back to the demo state of a new application (neither recording nor playing, an empty
    // stream, no markers); the file's name and stem stay.
    void Reset();

private:
    // Only the application and its sound levels change these.
    friend class TuloAppBase;
    friend class AppSoundLevels;
    friend struct testing::AppPartsAccess;
    void SetDemoMouseX(std::int32_t value) { mDemoMouseX.store(value); }
    void SetDemoMouseY(std::int32_t value) { mDemoMouseY.store(value); }
    void SetFileName(std::string value) { mFileName = std::move(value); }
    void SetJumpTarget(std::int32_t value) { mJumpTarget = value; }
    void SetLoadingDone(bool value) { mLoadingDone = value; }
    void SetPlayingDemo(bool value) { mPlayingDemo.store(value); }
    void SetRecordingDemo(bool value) { mRecordingDemo = value; }
    void SetStem(std::string value) { mStem = std::move(value); }
    void SetStopped(bool value) { mStopped = value; }
    void SetLength(std::int32_t value) { mLength = value; }
    void SetLastRecordUpdate(std::int32_t value) { mLastRecordUpdate = value; }
    void SetMarker(const std::string& name, std::int32_t update) { mMarkers[name] = update; }
    void SetFastForward(bool value) { mFastForward = value; }
    void SetForceDraw(bool value) { mForceDraw = value; }
    void SetSavedMusicLevel(double value) { mSavedMusicLevel = value; }
    void SetSavedSfxLevel(double value) { mSavedSfxLevel = value; }

    bool mRecordingDemo = false;
    std::atomic<bool> mPlayingDemo{false};     // read by the cursor thread
    std::atomic<std::int32_t> mDemoMouseX{0};  // read by the cursor thread
    std::atomic<std::int32_t> mDemoMouseY{0};
    bool mStopped = false;
    std::string mDamage;             // what playback found wrong with the stream; empty when fine
    std::string mStem = "tuloapp";
    std::string mFileName = "tuloapp.dmo";
    std::int32_t mLength = 0;        // update count at which the recording ended
    std::int32_t mJumpTarget = 0;    // playback runs unpaced until this update count
    bool mFastForward = false;       // playback runs unpaced without a target
    bool mForceDraw = false;         // playback single step: draw once the target is reached
    Buffer mBuffer;                  // the record stream, bit-packed
    std::int32_t mLastRecordUpdate = 0;
    bool mNeedHeader = true;         // the next record's header is still unread
    bool mShortRecord = false;
    std::int32_t mRecordId = 0;
    bool mLoadingDone = false;       // the recording's loading-finished record was replayed
    std::map<std::string, std::int32_t> mMarkers;
    double mSavedMusicLevel = 0.0;
    double mSavedSfxLevel = 0.0;

    TuloAppBase& mApp;
};

}  // namespace Tulo
