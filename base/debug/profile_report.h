#pragma once
// The text of one thread's tree in "profile.log". Works on a copy of the tree, so that a second
// report finds the counters as the profiler left them.

#include <cstdint>
#include <iosfwd>

namespace kovra {

struct ProfileNode;

// Takes the profiler's cost measured inside each region out of the region's time, sets the
// root's total to the sum of its regions and the percentages against it. Once per copy.
void prepare_profile_tree(ProfileNode& root);

// Writes "Time lost on profile: " and the tree below the region "all" (see prepare_profile_tree).
void write_profile_tree(std::ostream& out, const ProfileNode& root, float threshold,
                        std::uint64_t ticks_per_second);

}  // namespace kovra
