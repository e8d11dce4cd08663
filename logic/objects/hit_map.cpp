/*
 * Answers point queries in two stages: boxes filed by window and plane narrow the choice, then the
 * objects' shapes decide. A refresh files the boxes; a query finds the window, converts the point
 * into each plane in turn and hands the entries found there to a PlaneVisit. Boxes are in plane
 * coordinates and shapes in level coordinates, so a query carries the point in both forms. The
 * boxes are as old as the last refresh, while shape, visibility and drawing level are read from
 * the object during the query.
 */
#include "logic/objects/hit_map.h"

#include "base/config/config_value.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/geometry/hit_map_point_collector.h"
#include "logic/geometry/level_windows.h"
#include "logic/geometry/planes.h"
#include "logic/geometry/shape.h"
#include "logic/objects/hit_map_regions.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"

#include <cstdint>

namespace kovra::game::logic {
namespace {

const corvel::ConfigValueReadOnly<float> search_size("game/@objs_box_search_size", 5.0f);

// Takes a non-const object because asking for the current name may update the object's memory of
// which name changed last.
std::shared_ptr<PresentationData> presentation_of(const ObjsDataManager* manager, MaterialObj& obj)
{
    return manager ? manager->presentation_data(obj.presentation_curr_name()) : nullptr;
}

// One plane's visit of the entries a map query hands over.
class PlaneVisit {
public:
    // The tolerance box lies around the level point, since it is compared with shapes; the box
    // used to search the map is a separate one in plane coordinates.
    PlaneVisit(const ObjsDataManager* manager, math::Point2f point, bool exact)
        : m_manager(manager), m_point(point), m_tolerance(hit_search_box(point, search_size.value())),
          m_collector(exact)
    {
    }

    void operator()(const std::weak_ptr<MaterialObj>& entry)
    {
        const std::shared_ptr<MaterialObj> obj = entry.lock();
        if (!obj || !obj->game())
            return;  // destroyed or gone from the level (a taken object's effect may hold it)
        const std::shared_ptr<Shape>& shape = obj->shape();
        const std::shared_ptr<PresentationData> pd = presentation_of(m_manager, *obj);
        if (!shape)
            report_expectation("obj_shape");
        // No name is no picture (an animated object while its animation plays), not missing data.
        if (!pd && !obj->presentation_curr_name().empty())
            report_expectation("presentation_data");
        if (obj->position.flag() == 0)
            return;  // not shown, so not hit
        const std::uint32_t level = obj->position.level();
        // A pixel hit returns before the near test, so one visit does not hand the same entry to
        // the collector both ways.
        if (shape && shape->contains(m_point)) {
            m_collector.offer_under_point(obj, level);
            return;
        }
        // The near test needs the region type, the pixel test above does not; an object without
        // presentation data can therefore still be hit through its shape.
        if (!pd)
            return;
        // Without a shape only a region taken by box can be near.
        if (pd->taking_region_type == take_by_box ||
            (shape && is_near_point(*pd, *shape, m_tolerance, m_collector.exact())))
            m_collector.add_near(obj, level);
    }

    PointHitCollector<MaterialObj>& collector() { return m_collector; }

private:
    const ObjsDataManager* m_manager;
    math::Point2f m_point;
    math::Rect2f m_tolerance;
    PointHitCollector<MaterialObj> m_collector;
};

}  // namespace

float objs_box_search_size()
{
    return search_size.value();
}

void HitMap::reset()
{
    m_layers.reset();
}

void HitMap::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
}

void HitMap::load(io::IStream& in)
{
    // The value is not looked at, but the byte has to be consumed so that the next record starts
    // at the right place.
    std::uint8_t ignored = 0;
    io::read_pod<1>(in, ignored);
    reset();
}

// Objects that have left the list get no update here. Their entries may remain in the layers, and
// PlaneVisit passes over them once they have expired or lost their game.
void HitMap::refresh(const ObjsDataManager* manager, const std::vector<std::shared_ptr<Obj>>& objs)
{
    for (const std::shared_ptr<Obj>& element : objs) {
        const auto obj = std::dynamic_pointer_cast<MaterialObj>(element);
        if (!obj)
            continue;
        const std::shared_ptr<PresentationData> pd = presentation_of(manager, *obj);
        if (!pd && !obj->presentation_curr_name().empty())
            report_expectation("presentation_data");
        const auto window = static_cast<std::int32_t>(obj->position.window());
        m_layers.update(obj, window, obj->position.plane(), hit_map_box(pd.get(), obj->plane_box()));
    }
}

HitMap::Found HitMap::find_at_point(const LevelWindows& windows, const Planes& planes, const ObjsDataManager* manager,
                                    math::Point2f point, bool exact) const
{
    Found found;
    const std::int32_t window = window_index_at(windows, point);
    // A negative index means the point is in no window. The second test keeps the index within the
    // map's layers, which may cover fewer windows than the level has.
    if (window < 0 || static_cast<std::size_t>(window) >= m_layers.window_count())
        return found;
    const math::Point2f in_window = windows[static_cast<std::size_t>(window)].to_local(point);
    const float side = search_size.value();
    const std::size_t plane_count = m_layers.plane_count(static_cast<std::size_t>(window));
    for (std::size_t i = 0; i < plane_count; ++i) {
        const Plane* plane = plane_by_index(planes, static_cast<std::uint32_t>(i));
        if (!plane)
            continue;  // a slot without a plane cannot convert the point
        const math::Point2f p = plane->to_local(in_window);
        // An exact query searches with a box of no size: p = (10, 20) gives (10, 20, 10, 20).
        const math::Rect2f q = exact ? math::Rect2f(p.x(), p.y(), p.x(), p.y()) : hit_search_box(p, side);
        // The visit gets the unconverted level point, because shapes are tested in level
        // coordinates; p and q serve the box search alone.
        PlaneVisit visit(manager, point, exact);
        // The results are read from this same visit afterwards, so the query has to call it by
        // reference and not through a copy.
        m_layers.map(static_cast<std::size_t>(window), i).query(q, visit);
        const Found results = visit.collector().results();
        // Finds of earlier planes stay in front. In a query that is not exact, if plane 0 yields
        // just a near object A and plane 1 a pixel hit B, the answer is A, B and plane 2 is not
        // searched.
        found.insert(found.end(), results.begin(), results.end());
        if (visit.collector().best())
            break;
    }
    return found;
}

HitMap::Found HitMap::objs_at_point(const LevelWindows& windows, const Planes& planes, const ObjsDataManager* manager,
                                    math::Point2f point) const
{
    return find_at_point(windows, planes, manager, point, false);
}

std::weak_ptr<MaterialObj> HitMap::top_obj_at_point(const LevelWindows& windows, const Planes& planes,
                                                   const ObjsDataManager* manager, math::Point2f point) const
{
    // The exact query stops at the first plane with a pixel hit, so the front entry is the answer.
    const Found found = find_at_point(windows, planes, manager, point, true);
    return found.empty() ? std::weak_ptr<MaterialObj>() : found.front();
}

}  // namespace kovra::game::logic
