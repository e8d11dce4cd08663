#pragma once
// What the application keeps while it records or plays a demo: whether one runs, the record
// stream, where it is in it, how playback is paced, and the recorded mouse the cursor thread
// reads. Owned by the application.

#include "framework/util/buffer.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace Tulo {

struct AppDemo {
    bool mRecordingDemo = false;
    std::atomic<bool> mPlayingDemo{false};     // read by the cursor thread
    std::atomic<std::int32_t> mDemoMouseX{0};  // read by the cursor thread
    std::atomic<std::int32_t> mDemoMouseY{0};
    bool mStopped = false;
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
};

}  // namespace Tulo
