#include "base/debug/profile_report.h"

#include "base/debug/profile_node.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kovra {

namespace {
// Whole milliseconds, as seconds.
double seconds(std::uint64_t ticks, std::uint64_t ticks_per_second)
{
    if (ticks_per_second == 0)
        return 0.0;
    const std::uint64_t ms = ticks / ticks_per_second * 1000 + ticks % ticks_per_second * 1000 / ticks_per_second;
    return static_cast<double>(ms) / 1000.0;
}

// The values of the report's texts are single-precision figures.
double as_float(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

// A share of nothing is none (not a division by zero).
double share(double part, double whole)
{
    return whole > 0.0 ? part * 100.0 / whole : 0.0;
}

std::uint64_t overhead_pass(ProfileNode& node)
{
    std::uint64_t inner = 0;
    for (auto& [name, child] : node.children)
        inner += overhead_pass(*child);
    node.overhead_below = node.overhead + inner;
    // The estimate of the profiler's cost may exceed a short region's measured time.
    node.total = node.total > inner ? node.total - inner : 0;
    return node.overhead_below;
}

void percent_pass(ProfileNode& node, std::uint64_t root_total)
{
    node.percent = share(static_cast<double>(node.total), static_cast<double>(root_total));
    for (auto& [name, child] : node.children)
        percent_pass(*child, root_total);
}

// Children by their texts; the map's order (addresses) would differ from run to run.
std::vector<std::pair<const char*, const ProfileNode*>> ordered_children(const ProfileNode& node)
{
    std::vector<std::pair<const char*, const ProfileNode*>> list;
    for (const auto& [name, child] : node.children)
        list.emplace_back(name, child.get());
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        const int order = std::strcmp(a.first, b.first);
        return order != 0 ? order < 0 : std::less<const char*>()(a.first, b.first);
    });
    return list;
}

void write_node(std::ostream& out, const std::string& prefix, const char* name, const ProfileNode& node,
                float threshold, std::uint64_t ticks_per_second)
{
    const bool above = node.percent >= threshold;
    if (node.marked || above) {
        const double time = seconds(node.total, ticks_per_second);
        char text[160];
        if (node.children.empty()) {
            std::snprintf(text, sizeof text, "%0.2f%%. time: %0.2f", as_float(node.percent), as_float(time));
        } else {
            double inner = 0.0;
            for (const auto& [child_name, child] : node.children)
                inner += seconds(child->total, ticks_per_second);
            std::snprintf(text, sizeof text, "%0.2f%%[%0.2f]. time: %0.2f", as_float(node.percent),
                          as_float(share(inner, time)), as_float(time));
        }
        out << prefix << name << ": " << text;
        if (node.count > 0) {
            std::snprintf(text, sizeof text, ". n: %d. average: %0.2f", node.count.load(),
                          as_float(time * 1000.0 / node.count));
            out << text;
        }
        out << '\n' << std::flush;
    }
    if (node.marked_below || above) {
        const std::string inner_prefix = prefix + "  ";
        for (const auto& [child_name, child] : ordered_children(node))
            write_node(out, inner_prefix, child_name, *child, threshold, ticks_per_second);
    }
}
}  // namespace

void prepare_profile_tree(ProfileNode& root)
{
    // The root is never entered: its time is that of its regions once their inner cost is
    // out. A region's own bookkeeping lies outside its time, so it is not taken out again here.
    std::uint64_t inner = 0;
    root.total = 0;
    for (auto& [name, child] : root.children) {
        inner += overhead_pass(*child);
        root.total += child->total;
    }
    root.overhead_below = root.overhead + inner;
    percent_pass(root, root.total);
}

void write_profile_tree(std::ostream& out, const ProfileNode& root, float threshold,
                        std::uint64_t ticks_per_second)
{
    out << "Time lost on profile: " << seconds(root.overhead_below, ticks_per_second) << '\n' << std::flush;
    write_node(out, std::string(), "all", root, threshold, ticks_per_second);
}

}  // namespace kovra
