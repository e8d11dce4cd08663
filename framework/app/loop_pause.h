#pragma once
// How long the main loop rests after one pass of its step, by what the pass did.

#include <cstdint>

namespace Tulo {

// What one pass of the loop step did.
enum class PassWork { pumped, updated, finished_update, drew, idle };

// Milliseconds to sleep after a pass. On a real clock the loop rests only when nothing is due:
// the wait the timed step gave, else a millisecond; a pass that pumped, updated or drew goes on
// to the next at once (the step that follows decides). On a virtual clock every pass but an
// update advances a millisecond: a headless run's scripts and pictures are timed in passes.
[[nodiscard]] std::uint32_t PauseAfterPass(bool realClock, PassWork work, std::uint32_t idleWait);

}  // namespace Tulo
