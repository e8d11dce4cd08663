#pragma once
// The profiler's trees: one ProfileNode per region and path, one ProfileThread per thread that
// ever opened a scope. Only the profiler and its report use these.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace kovra {

class ProfileScope;

struct ProfileNode {
    // Keyed by the identity of the name text, not its characters.
    std::map<const char*, std::unique_ptr<ProfileNode>> children;
    std::uint64_t total = 0;           // ticks spent inside the region
    std::uint64_t overhead_below = 0;  // set by the report: own overhead plus the descendants'
    std::uint64_t overhead = 0;        // the profiler's own cost charged to this region
    double percent = 0.0;              // set by the report: share of the thread's time
    std::int32_t count = 0;            // entries
    bool marked = false;
    bool marked_below = false;
    ProfileScope* active_scope = nullptr;

    // The child for a name text, created with zero counters when absent.
    ProfileNode& child(const char* name);
    // A copy of the whole subtree without its open scopes.
    [[nodiscard]] std::unique_ptr<ProfileNode> copy() const;
};

struct ProfileThread {
    ProfileScope* top = nullptr;  // innermost open scope
    ProfileNode root;             // never entered; its children are the outermost regions
    // Held by the owning thread while it changes the tree, and by the report while it reads.
    std::mutex lock;
};

}  // namespace kovra
