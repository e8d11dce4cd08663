#pragma once
// One frame's share of loading a resource group: resources are loaded until the group is in or
// the frame's time budget is used, and at least one per frame while any is left, however long
// it takes. The loading screen runs one slice per frame.

#include "gui/app/stopwatch.h"

#include <cstdint>

namespace kovra::game::gui {

class ResourceLoading {
public:
    virtual ~ResourceLoading() = default;
    [[nodiscard]] virtual std::uint32_t loaded_count() const = 0;
    [[nodiscard]] virtual std::uint32_t total_count() const = 0;
    // One more resource of the group; throws when one cannot be loaded.
    virtual void load_next() = 0;
};

// Loads one slice; the milliseconds it took on the source's clock.
std::uint64_t load_slice(ResourceLoading& loading, const StopwatchSource& clock, std::uint64_t budget_ms);

// The fraction of the group that is in; 1 for a group without resources.
[[nodiscard]] float load_progress(std::uint32_t loaded, std::uint32_t total);

}  // namespace kovra::game::gui
