/*
 * Builds small ProfileNode trees by hand and checks the figures and the text derived from them.
 * add() fills in raw ticks, counts and costs; report() runs prepare_profile_tree first, which
 * works out shares and corrected totals, and then write_profile_tree. No clock is involved, so the
 * expected texts can be compared exactly.
 */
#include "base/debug/profile_report.h"

#include "base/debug/profile_node.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using kovra::ProfileNode;

namespace {

// Ticks are milliseconds in these trees.
constexpr std::uint64_t kTicksPerSecond = 1000;

// The returned reference is used after siblings have been added, so the tests rely on child()
// leaving earlier nodes where they are.
ProfileNode& add(ProfileNode& parent, const char* name, std::uint64_t total, int count, std::uint64_t overhead = 0)
{
    ProfileNode& node = parent.child(name);
    node.total = total;
    node.count = count;
    node.overhead = overhead;
    return node;
}

std::string report(ProfileNode& root, float threshold)
{
    kovra::prepare_profile_tree(root);
    std::ostringstream out;
    kovra::write_profile_tree(out, root, threshold, kTicksPerSecond);
    return out.str();
}

}  // namespace

TEST(ProfileReport, LayoutOfTimesSharesAndAverages)
{
    ProfileNode root;
    ProfileNode& a = add(root, "A", 600, 2);
    add(a, "A1", 300, 3);
    add(a, "A2", 5, 1);  // 0.5 %: below the threshold
    add(root, "B", 400, 1);

    // The bracket is the part of a region's time that its children cover: (300 + 5) / 600 = 50.83
    // %. A2 counts there although its own line is left out. Shares are of the whole, 300 / 1000 =
    // 30 % for A1, and averages are in ticks.
    EXPECT_EQ(report(root, 1.0f),
              "Time lost on profile: 0\n"
              "all: 100.00%[100.00]. time: 1.00\n"
              "  A: 60.00%[50.83]. time: 0.60. n: 2. average: 300.00\n"
              "    A1: 30.00%. time: 0.30. n: 3. average: 100.00\n"
              "  B: 40.00%. time: 0.40. n: 1. average: 400.00\n");
}

TEST(ProfileReport, ProfilerCostIsTakenOutOfEnclosingRegions)
{
    ProfileNode root;
    ProfileNode& a = add(root, "A", 500, 1, 7);
    ProfileNode& a1 = add(a, "A1", 100, 1, 20);
    add(a, "A2", 50, 1, 30);
    ProfileNode& b = add(root, "B", 10, 1, 40);
    add(b, "B1", 5, 1, 60);  // its cost estimate exceeds B's whole time

    kovra::prepare_profile_tree(root);
    // A's own cost is included here, 7 + 20 + 30, but its total loses only the children's part:
    // 500 - 50 = 450.
    EXPECT_EQ(a.overhead_below, 57u);
    EXPECT_EQ(a.total, 450u);
    // 10 - 60 would wrap round in an unsigned total.
    EXPECT_EQ(b.total, 0u) << "never below zero";
    EXPECT_EQ(root.overhead_below, 157u) << "all of the profiler's cost";
    // A region's own entering and leaving lie outside its time: the root is its regions' sum.
    EXPECT_EQ(root.total, 450u);
    EXPECT_DOUBLE_EQ(root.percent, 100.0);
    EXPECT_DOUBLE_EQ(a.percent, 100.0);
    EXPECT_DOUBLE_EQ(a1.percent, 100.0 * 100.0 / 450.0);
}

TEST(ProfileReport, ThresholdLeavesOutSubtreesButNotMarkedNodes)
{
    ProfileNode root;
    ProfileNode& x = add(root, "X", 1000, 1);
    ProfileNode& y = add(x, "Y", 5, 1);
    ProfileNode& z = add(y, "Z", 1, 1);
    add(y, "Zunmarked", 1, 1);
    ProfileNode& w = add(x, "W", 3, 1);
    add(w, "V", 2, 1);
    // The marks are set by hand here. Y itself stays unprinted at 0.5 %, yet the writer must still
    // go down through it to reach Z, which keeps the indentation of its real depth.
    y.marked_below = true;
    z.marked = true;

    EXPECT_EQ(report(root, 10.0f),
              "Time lost on profile: 0\n"
              "all: 100.00%[100.00]. time: 1.00\n"
              "  X: 100.00%[0.80]. time: 1.00. n: 1. average: 1000.00\n"
              "      Z: 0.10%. time: 0.00. n: 1. average: 1.00\n");
}

TEST(ProfileReport, EmptyTreeWritesZerosNotNonsense)
{
    ProfileNode root;
    add(root, "idle", 0, 0);
    // With no time at all the shares would be 0 / 0, and with no entries the average too, so the
    // latter and the count are left out.
    EXPECT_EQ(report(root, 0.0f),
              "Time lost on profile: 0\n"
              "all: 0.00%[0.00]. time: 0.00\n"
              "  idle: 0.00%. time: 0.00\n");
}
