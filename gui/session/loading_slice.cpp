#include "gui/session/loading_slice.h"

namespace kovra::game::gui {

std::uint64_t load_slice(ResourceLoading& loading, const StopwatchSource& clock, std::uint64_t budget_ms)
{
    const Stopwatch stopwatch(0, clock);
    while (loading.loaded_count() != loading.total_count()) {
        loading.load_next();
        if (stopwatch.elapsed_ms() >= budget_ms)
            break;
    }
    return stopwatch.elapsed_ms();
}

float load_progress(std::uint32_t loaded, std::uint32_t total)
{
    // An empty group is complete (a 0 / 0 fraction would never reach the end).
    return total == 0 ? 1.0f : static_cast<float>(loaded) / static_cast<float>(total);
}

}  // namespace kovra::game::gui
