#pragma once
// What the application keeps while it records or plays a demo: the record stream, where it is in
// it and how playback is paced. The application base owns one; the flags that say whether a demo
// runs (and the recorded mouse the cursor thread reads) stay on the application itself.

#include "framework/util/buffer.h"

#include <cstdint>
#include <map>
#include <string>

namespace Tulo {

struct DemoState {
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
