/*
 * Sorts a frame's renderers back to front: the plane index and level in each entry are the sort
 * keys, and the list is sorted in place.
 */
#include "gui/view/basic_renderer.h"

#include <algorithm>

namespace kovra::game::gui {

bool draw_order_less(const DrawOrderEntry& a, const DrawOrderEntry& b)
{
    if (a.plane_index != b.plane_index)
        return a.plane_index > b.plane_index;
    return a.level < b.level;
}

DrawList make_draw_list(std::size_t n)
{
    DrawList list;
    list.reserve(n);
    return list;
}

DrawList& sort_draw_list(DrawList& list, bool sort)
{
    if (sort && !list.empty())
        std::stable_sort(list.begin(), list.end(), draw_order_less);
    return list;
}

}  // namespace kovra::game::gui
