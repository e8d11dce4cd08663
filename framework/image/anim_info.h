#pragma once
// Timing of the cels of an animated image: its kind, delays and (for ping-pong) the cel shown at
// each step. Delays are in the time unit of the animation's clients.

#include <vector>

namespace Tulo {

class AnimInfo {
public:
    enum Kind { None = 0, Once = 1, PingPong = 2, Loop = 3 };

    // Grows the per-frame delays with zeros to frame + 1 entries when needed, then sets one.
    void SetPerFrameDelay(int frame, int delay);
    // Completes the timing for a number of cels: the ping-pong frame map, the begin and end
    // delays, the per-frame delays and the total time.
    void Compute(int frames, int beginDelay, int endDelay);

    int mAnimType = None;
    int mFrameDelay = 1;
    int mNumCels = 1;
    std::vector<int> mPerFrameDelay;
    std::vector<int> mFrameMap;
    int mTotalAnimTime = 0;
};

}  // namespace Tulo
