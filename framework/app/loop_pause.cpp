#include "framework/app/loop_pause.h"

namespace Tulo {

std::uint32_t PauseAfterPass(bool realClock, PassWork work, std::uint32_t idleWait)
{
    if (work == PassWork::updated)
        return 0;
    if (!realClock)
        return 1;
    if (idleWait > 0)
        return idleWait;
    // Each wake costs the core more than the pass itself: only an idle pass sleeps, so a loop
    // that can do nothing (paused) does not spin.
    return work == PassWork::idle ? 1 : 0;
}

}  // namespace Tulo
