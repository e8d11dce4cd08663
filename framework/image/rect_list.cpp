#include "framework/image/rect_list.h"

namespace Tulo {

namespace {

// Whether the rectangles overlap or the gap between them is at most `near` on both axes.
bool Near(Rect a, Rect b, int near)
{
    return a.x <= b.x + b.width + near && b.x <= a.x + a.width + near && a.y <= b.y + b.height + near &&
           b.y <= a.y + a.height + near;
}

}  // namespace

void AddToRectList(std::vector<Rect>& list, Rect r, int near, std::size_t cap)
{
    if (r.width <= 0 || r.height <= 0)
        return;
    // A merged box may reach rectangles the one added did not: merge until none is near.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!Near(list[i], r, near))
                continue;
            r = Bounding(list[i], r);
            list[i] = list.back();
            list.pop_back();
            merged = true;
            break;
        }
    }
    list.push_back(r);
    if (list.size() > cap) {
        Rect box{};
        for (const Rect& each : list)
            box = Bounding(box, each);
        list.assign(1, box);
    }
}

}  // namespace Tulo
