#pragma once
// Profiling scopes: where the running program spends its time, per thread, as a tree of named
// code regions. Make a ProfileScope at the start of a block with a name text that lives for the
// whole run; scopes opened inside it on the same thread become its children.
//   kovra::ProfileScope scope("Game::update()");
// profiler_write_report() writes every thread's tree to "profile.log".

#include "base/debug/profile_timer.h"

#include <cstdint>
#include <iosfwd>

namespace kovra {

struct ProfileNode;
struct ProfileThread;

class ProfileScope {
public:
    // name: kept by address, not copied; equal texts at different addresses are different
    // regions. mark: the region is always reported. at_root: counts as an outermost region.
    explicit ProfileScope(const char* name, bool mark = false, bool at_root = false);
    ~ProfileScope();
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    void enter(bool mark, bool at_root);
    void leave();
    void calibrate();

    ProfileNode* m_node = nullptr;
    ProfileScope* m_outer = nullptr;
    std::uint64_t m_outer_open_since = 0;  // the node's start before this entry (a region inside itself)
    const char* m_name = nullptr;
    bool m_active = false;
    ProfileThread* m_thread = nullptr;
};

// Zeroes the counters of every thread's tree; open regions restart with a count of 1.
void profiler_reset();

// Writes this run's "profile.log" in the user's log folder (run_log_files.h): each thread's
// tree, leaving out regions below `threshold` percent of the thread's time unless marked.
// Counts nothing twice.
void profiler_write_report(float threshold);
// The same report into a stream.
void profiler_write_report(std::ostream& out, float threshold);

}  // namespace kovra
