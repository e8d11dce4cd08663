/*
 * Finds or creates region nodes by the address of the name text and deep-copies subtrees.
 */
#include "base/profile_node.h"

namespace kovra {

ProfileNode& ProfileNode::child(const char* name)
{
    auto& slot = children[name];
    if (!slot)
        slot = std::make_unique<ProfileNode>();
    return *slot;
}

std::unique_ptr<ProfileNode> ProfileNode::copy() const
{
    // active_scope stays null here, because open scopes keep pointing to the source's nodes, not
    // the twin's.
    auto twin = std::make_unique<ProfileNode>();
    twin->total = total;
    twin->overhead_below = overhead_below;
    twin->overhead = overhead;
    twin->percent = percent;
    twin->count = count;
    twin->marked = marked;
    twin->marked_below = marked_below;
    for (const auto& [name, node] : children)
        twin->children.emplace(name, node->copy());
    return twin;
}

}  // namespace kovra
