/*
 * Grows a tree of profile nodes on demand and copies whole subtrees, adding the time still running
 * in open regions.
 */
#include "base/debug/profile_node.h"

namespace kovra {

ProfileNode& ProfileNode::child(const char* name)
{
    auto& slot = children[name];
    if (!slot)
        slot = std::make_unique<ProfileNode>();
    return *slot;
}

std::unique_ptr<ProfileNode> ProfileNode::copy(std::uint64_t now) const
{
    auto twin = std::make_unique<ProfileNode>();
    const std::uint64_t since = open_since.load(std::memory_order_relaxed);
    // With total 500, open since 900 and now 1000, the copy gets 600. The now > since test keeps
    // the unsigned difference from wrapping.
    twin->total = total.load(std::memory_order_relaxed) + (since != 0 && now > since ? now - since : 0);
    twin->overhead_below = overhead_below;
    twin->overhead = overhead.load(std::memory_order_relaxed);
    twin->percent = percent;
    twin->count = count.load(std::memory_order_relaxed);
    twin->marked = marked.load(std::memory_order_relaxed);
    twin->marked_below = marked_below.load(std::memory_order_relaxed);
    for (const auto& [name, node] : children)
        twin->children.emplace(name, node->copy(now));
    return twin;
}

}  // namespace kovra
