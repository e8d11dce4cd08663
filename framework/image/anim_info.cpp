/*
 * Works out how long an animation's cels show: Compute reads the kind and delays set beforehand,
 * then settles the step count, the delays and their total, in that order.
 */
#include "framework/image/anim_info.h"

#include <numeric>

namespace Tulo {

void AnimInfo::SetPerFrameDelay(int frame, int delay)
{
    if (frame < 0)
        return;
    if (static_cast<int>(mPerFrameDelay.size()) < frame + 1)
        mPerFrameDelay.resize(static_cast<std::size_t>(frame) + 1, 0);
    mPerFrameDelay[static_cast<std::size_t>(frame)] = delay;
}

void AnimInfo::Compute(int frames, int beginDelay, int endDelay)
{
    mNumCels = frames < 1 ? 1 : frames;
    if (mFrameDelay < 1)
        mFrameDelay = 1;

    // Four cels become 0 1 2 3 2 1, six steps, so neither end shows twice running when the cycle
    // repeats.
    if (mAnimType == PingPong && mNumCels > 1) {
        mFrameMap.clear();
        for (int i = 0; i < mNumCels; ++i)
            mFrameMap.push_back(i);
        for (int i = mNumCels - 2; i >= 1; --i)
            mFrameMap.push_back(i);
    }
    // From here mNumCels counts steps, so the end delay falls on the last step of the map.
    if (!mFrameMap.empty())
        mNumCels = static_cast<int>(mFrameMap.size());

    if (beginDelay > 0)
        SetPerFrameDelay(0, beginDelay);
    if (endDelay > 0)
        SetPerFrameDelay(mNumCels - 1, endDelay);

    if (mPerFrameDelay.empty()) {
        mTotalAnimTime = mFrameDelay * mNumCels;
        return;
    }
    // Surplus entries are dropped; with mFrameDelay 10, delays 50, 0, 0 become 50, 10, 10, total
    // 70.
    mPerFrameDelay.resize(static_cast<std::size_t>(mNumCels), 0);
    for (int& delay : mPerFrameDelay)
        if (delay < 1)
            delay = mFrameDelay;
    mTotalAnimTime = std::accumulate(mPerFrameDelay.begin(), mPerFrameDelay.end(), 0);
}

}  // namespace Tulo
