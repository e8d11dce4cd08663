#pragma once
// The profiler's trees: one ProfileNode per region and path, one ProfileThread per thread that
// ever opened a scope. Only the profiler and its report use these.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace kovra {

class ProfileScope;

// The counters are written by the owning thread as its scopes enter and leave, without a lock,
// and read (or zeroed, by a reset) by the report from another thread: hence atomics, used relaxed.
struct ProfileNode {
    // Keyed by the identity of the name text, not its characters.
    std::map<const char*, std::unique_ptr<ProfileNode>> children;
    std::atomic<std::uint64_t> total{0};     // ticks spent inside the region
    std::uint64_t overhead_below = 0;        // set by the report: own overhead plus the descendants'
    std::atomic<std::uint64_t> overhead{0};  // the profiler's own cost charged to this region
    double percent = 0.0;                    // set by the report: share of the thread's time
    std::atomic<std::int32_t> count{0};      // entries
    std::atomic<bool> marked{false};
    std::atomic<bool> marked_below{false};
    // Where the time of the open entry starts (ticks), 0 while the region is not open.
    std::atomic<std::uint64_t> open_since{0};
    // The child the owning thread entered last from here: loops enter the same one again.
    const char* last_name = nullptr;
    ProfileNode* last_child = nullptr;

    // The child for a name text, created with zero counters when absent.
    ProfileNode& child(const char* name);
    // A copy of the whole subtree; open regions count up to `now` (ticks) in it.
    [[nodiscard]] std::unique_ptr<ProfileNode> copy(std::uint64_t now = 0) const;
};

struct ProfileThread {
    ProfileScope* top = nullptr;  // innermost open scope; the owning thread's alone
    ProfileNode root;             // never entered; its children are the outermost regions
    // Held by the owning thread while it adds a node, and by the report while it walks the tree.
    std::mutex lock;
};

}  // namespace kovra
