#pragma once
// The game's hit map: which level object lies under a point. It keeps the boxes of the level's
// material objects per level window and plane (in plane coordinates, so scrolling moves no
// box), refreshed once per frame, and answers the click queries with pixel tests on the
// objects' shapes as drawn now.

#include "base/math/point2.h"
#include "logic/geometry/hit_map_layers.h"
#include "logic/geometry/level_windows.h"
#include "logic/geometry/planes.h"
#include "base/base_fwd.h"

#include <memory>
#include <vector>

namespace kovra::game::logic {

class MaterialObj;
class Obj;
class ObjsDataManager;

class HitMap {
public:
    using Found = std::vector<std::weak_ptr<MaterialObj>>;

    // Forgets every box and every entered object.
    void reset();
    // The content is never stored: one byte 0; loading reads it and resets, and the next
    // refresh rebuilds the map.
    void save(io::OStream& out) const;
    void load(io::IStream& in);

    // Enters the material objects of the list whose box, window or plane changed since the
    // last refresh (others cost one lookup); objects without a box with area leave the map.
    void refresh(const ObjsDataManager* manager, const std::vector<std::shared_ptr<Obj>>& objs);

    // The objects at the level point, by plane from the first one, stopping at the first plane
    // with an object whose pixels are under the point. The level's windows and planes place the
    // point; the object data gives the pixels. exact: only that object; otherwise the objects
    // near the point as well, front first.
    [[nodiscard]] Found find_at_point(const LevelWindows& windows, const Planes& planes, const ObjsDataManager* manager,
                                      math::Point2f point, bool exact) const;
    // The objects at and near the point.
    [[nodiscard]] Found objs_at_point(const LevelWindows& windows, const Planes& planes, const ObjsDataManager* manager,
                                      math::Point2f point) const;
    // The front object whose pixels are under the point; empty when none.
    [[nodiscard]] std::weak_ptr<MaterialObj> top_obj_at_point(const LevelWindows& windows, const Planes& planes,
                                                              const ObjsDataManager* manager, math::Point2f point) const;

    [[nodiscard]] const HitMapLayers<MaterialObj>& layers() const { return m_layers; }

private:
    HitMapLayers<MaterialObj> m_layers;
};

// The side of the square around a query point in which objects count as near
// ("game/@objs_box_search_size").
[[nodiscard]] float objs_box_search_size();

}  // namespace kovra::game::logic
