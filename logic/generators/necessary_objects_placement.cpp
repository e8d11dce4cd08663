/*
 * Puts objects on places at random and tells whether a task can be placed at all. The random part
 * works on the caller's lists: it draws indices, writes the object's name into the place and drops
 * entries by swap-remove, so indices shift after a removal. The checks leave their arguments
 * alone: they build a bipartite graph of demands and places, with an edge where obj_fits_place
 * agrees, and ask whether a matching covers the demand. For groups, group_info first splits each
 * demand into objects that must stand and objects to choose among, and GroupsPlacement then
 * matches both.
 */
#include "logic/generators/necessary_objects_placement.h"
#include "logic/generators/random_index.h"

#include "base/log/report.h"
#include "logic/objects_data/keys_holder.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "platform/random.h"

#include <algorithm>
#include <limits>
#include <set>

namespace kovra::game::logic {

namespace {

using Matching = lib::maximum_bipartite_matching;

// The places, ascending, that the object fits.
std::vector<std::int32_t> fitting_places(const ObjsDataManager& objs_data, const ObjData& obj, const PlaceList& places)
{
    std::vector<std::int32_t> fitting;
    for (std::size_t p = 0; p < places.size(); ++p) {
        if (obj_fits_place(objs_data, obj, places[p]))
            fitting.push_back(static_cast<std::int32_t>(p));
    }
    return fitting;
}

// The matching over a graph whose X nodes have the given adjacency and whose Y nodes are the places.
Matching matching_over(std::vector<std::vector<std::int32_t>> adjacency, const PlaceList& places)
{
    auto graph = std::make_shared<Matching::Graph>();
    graph->x_nodes_num = static_cast<std::int32_t>(adjacency.size());
    graph->y_nodes_num = static_cast<std::int32_t>(places.size());
    graph->adjacency = std::move(adjacency);
    Matching matching;
    matching.set_graph(std::move(graph));
    return matching;
}

// The X nodes of the groups, each group's `must` then its `choice`, and the matching over them.
class GroupsPlacement {
public:
    // X nodes are numbered in the order they are pushed here, and must_begin, choice_begin and
    // choice_end recompute that numbering from the list sizes. A null object therefore still gets
    // a node, one without edges; skipping it would shift the nodes after it.
    GroupsPlacement(const ObjsDataManager& objs_data, const std::vector<GroupDemand>& demands, const PlaceList& places)
    {
        std::vector<std::vector<std::int32_t>> adjacency;
        for (const GroupDemand& demand : demands) {
            m_groups_info.push_back(group_info(demand));
            const GroupInfo& info = m_groups_info.back();
            for (const ObjList* list : {&info.must, &info.choice}) {
                for (const auto& obj : *list)
                    adjacency.push_back(obj ? fitting_places(objs_data, *obj, places) : std::vector<std::int32_t>{});
            }
        }
        m_matching = matching_over(std::move(adjacency), places);
    }

    // Inserts the must nodes of every group before any choice node, and one failure among them
    // ends the check. Choice nodes can wait because they can stand in for one another, while a
    // must node has no substitute.
    bool place()
    {
        for (std::size_t g = 0; g < m_groups_info.size(); ++g) {
            for (std::int32_t x = must_begin(g); x < choice_begin(g); ++x) {
                if (!m_matching.insert_x_node(x))
                    return false;
            }
        }
        for (std::size_t g = 0; g < m_groups_info.size(); ++g) {
            if (m_groups_info[g].rest > 0 && !place_choice(g))
                return false;
        }
        return true;
    }

private:
    // Walks the group's choice nodes until `rest` of them are in use. A node already in use
    // (brought in by an earlier retry) counts as placed and is not inserted again.
    bool place_choice(std::size_t g)
    {
        const std::int32_t begin = choice_begin(g);
        const std::int32_t end = choice_end(g);
        for (std::int32_t x = begin;; ++x) {
            // The count is tested before the end of the range, so that an insertion at the last
            // node is still noticed. With choice nodes 2, 3 and 4 and rest = 2, success may show
            // at x = 5, already past the range.
            if (in_use_count(begin, end) >= m_groups_info[g].rest)
                return true;
            if (x >= end)
                return false;
            if (m_matching.is_x_node_in_use(x) || m_matching.insert_x_node(x))
                continue;
            // The result is not passed back; the count at the top of the next turn shows whether x
            // came into use.
            retry(x);
        }
    }

    // x could not go in: make room by moving a reachable choice node of some group onto another
    // node of that group's choice, each group tried once.
    void retry(std::int32_t x)
    {
        std::set<std::size_t> tried;
        for (const std::int32_t reachable_x_node : m_matching.reachable_x_nodes(x)) {
            const std::optional<std::size_t> h = choice_group_of(reachable_x_node);
            // A must node lies in no choice range, so it is not moved out. A group already tried
            // is skipped because the loop below would go over the same spare nodes again.
            if (!h || !tried.insert(*h).second)
                continue;
            for (std::int32_t y = choice_begin(*h); y < choice_end(*h); ++y) {
                // The spare node goes in before the reachable one goes out, so the group keeps its
                // count: with two nodes in use it rises to three, then returns to two.
                if (m_matching.is_x_node_in_use(y) || !m_matching.insert_x_node(y))
                    continue;
                if (!m_matching.is_x_node_in_use(reachable_x_node)) {
                    (void)report_expectation("bipartite_matching.is_x_node_in_use(reachable_x_node)");
                    return;
                }
                m_matching.remove_x_node(reachable_x_node);
                const bool inserted = m_matching.insert_x_node(x);
                (void)KOVRA_EXPECT(inserted);
                return;
            }
        }
    }

    // Counted from the matching itself rather than kept as a tally, since a retry for one group
    // may change which nodes of another are in use.
    [[nodiscard]] std::int32_t in_use_count(std::int32_t begin, std::int32_t end) const
    {
        std::int32_t count = 0;
        for (std::int32_t x = begin; x < end; ++x)
            count += m_matching.is_x_node_in_use(x) ? 1 : 0;
        return count;
    }

    // The group whose choice range holds x; none for a must node.
    [[nodiscard]] std::optional<std::size_t> choice_group_of(std::int32_t x) const
    {
        for (std::size_t g = 0; g < m_groups_info.size(); ++g) {
            if (x >= choice_begin(g) && x < choice_end(g))
                return g;
        }
        return std::nullopt;
    }

    [[nodiscard]] std::int32_t must_begin(std::size_t g) const
    {
        // With 2 must and 3 choice objects in group 0, and 1 and 2 in group 1, group 1 starts at
        // node 5, its choice at node 6, and its range ends before node 8.
        std::int32_t begin = 0;
        for (std::size_t i = 0; i < g && i < m_groups_info.size(); ++i)
            begin += static_cast<std::int32_t>(m_groups_info[i].must.size() + m_groups_info[i].choice.size());
        return begin;
    }
    [[nodiscard]] std::int32_t choice_begin(std::size_t g) const
    {
        return must_begin(g) + static_cast<std::int32_t>(m_groups_info[g].must.size());
    }
    [[nodiscard]] std::int32_t choice_end(std::size_t g) const
    {
        return choice_begin(g) + static_cast<std::int32_t>(m_groups_info[g].choice.size());
    }

    std::vector<GroupInfo> m_groups_info;
    Matching m_matching;
};

}  // namespace

bool obj_fits_place(const ObjsDataManager& objs_data, const ObjData& obj, const Place& place)
{
    return has_presentation_with_key(objs_data, obj, place.keys());
}

ObjPool objs_pool(const ObjsDataManager& objs_data, const KeysHolder& keys, bool takeable_only)
{
    // Objects with the same name share one entry, and the first one met stays.
    ObjPool pool;
    for (const auto& obj : objs_data.objs_data_with_keys(keys, true, true)) {
        if (takeable_only && !has_takeable_presentation(objs_data, *obj))
            continue;
        pool.emplace(obj->name.str(), obj);
    }
    return pool;
}

ObjPool objs_pool(const ObjsDataManager& objs_data, bool takeable_only)
{
    return objs_pool(objs_data, KeysHolder(), takeable_only);
}

void erase_objs_with_keys(const ObjsDataManager& objs_data, ObjPool& pool, const KeysHolder& keys)
{
    std::erase_if(pool, [&](const auto& entry) {
        return entry.second && has_presentation_with_key(objs_data, *entry.second, keys);
    });
}

void erase_objs_with_presentation(const ObjsDataManager& objs_data, ObjList& objs, BasicStrDup<char> id)
{
    // Walking from the end is what makes swap-remove work here: the entry that moves into slot i
    // comes from behind it and has already been tested. A null entry stays.
    for (std::size_t i = objs.size(); i-- > 0;) {
        if (objs[i] && has_presentation(objs_data, *objs[i], id))
            erase_obj(objs, i);
    }
}

std::vector<std::int32_t> random_sample(const std::vector<std::int32_t>& indices, std::uint32_t count)
{
    // A drawn entry leaves this copy by swap-remove, which rules out drawing it twice. Asking for
    // 5 out of 3 indices gives all 3, in random order.
    std::vector<std::int32_t> work = indices;
    std::vector<std::int32_t> result;
    while (result.size() < count && !work.empty()) {
        const std::size_t r = random_index(work.size());
        result.push_back(work[r]);
        erase_swap(work, r);
    }
    return result;
}

PlaceAndObj place_random_obj(const ObjsDataManager& objs_data, ObjList& objs, PlaceList& places)
{
    // Each turn either returns or removes an object, so the loop ends.
    while (!objs.empty() && !places.empty()) {
        const std::size_t r = random_index(objs.size());
        const std::vector<std::int32_t> fitting =
            objs[r] ? fitting_places(objs_data, *objs[r], places) : std::vector<std::int32_t>{};
        if (fitting.empty()) {
            erase_obj(objs, r);
            continue;
        }
        const std::int32_t p = fitting[random_index(fitting.size())];
        places[static_cast<std::size_t>(p)].set_obj_name(objs[r]->name);
        // The object and the place are still in their lists, so both indices are valid on return;
        // removing them is left to the caller.
        return {p, static_cast<std::int32_t>(r)};
    }
    return {};
}

std::int32_t random_obj_for_place(const ObjsDataManager& objs_data, const Place& place, const ObjList& objs)
{
    std::vector<std::int32_t> fitting;
    for (std::size_t i = 0; i < objs.size(); ++i) {
        if (objs[i] && obj_fits_place(objs_data, *objs[i], place))
            fitting.push_back(static_cast<std::int32_t>(i));
    }
    return fitting.empty() ? -1 : fitting[random_index(fitting.size())];
}

void thin_out_not_everpresent(PlaceList& places, float percent)
{
    std::vector<std::int32_t> not_everpresent;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (!places[i].obj_everpresent())
            not_everpresent.push_back(static_cast<std::int32_t>(i));
    }
    // A share outside 0..100 would ask for a negative count or more places than there are.
    const double share = std::clamp(static_cast<double>(percent), 0.0, 100.0);
    // With 60 percent and 8 such places, 40 * 8 / 100 = 3.2, so 3 places go.
    const auto count = static_cast<std::uint32_t>((100.0 - share) * static_cast<double>(not_everpresent.size()) / 100.0);
    std::vector<std::int32_t> removed = random_sample(not_everpresent, count);
    // Places are erased from the highest index down, since a swap-remove leaves the entries at
    // lower positions where they were.
    std::sort(removed.begin(), removed.end());
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        erase_place(places, static_cast<std::size_t>(*it));
}

bool can_place_objs(const ObjsDataManager& objs_data, const std::vector<ObjList>& task_lists, const ObjList& extras,
                    std::uint32_t extra_needed, const PlaceList& places)
{
    // X nodes are the task lists, one node each, followed by the extras. A list's node is joined
    // to each place that at least one of its objects fits.
    std::vector<std::vector<std::int32_t>> adjacency;
    for (const ObjList& list : task_lists) {
        std::vector<std::int32_t> fitting;
        for (std::size_t p = 0; p < places.size(); ++p) {
            const bool any_fits = std::any_of(list.begin(), list.end(), [&](const auto& obj) {
                return obj && obj_fits_place(objs_data, *obj, places[p]);
            });
            if (any_fits)
                fitting.push_back(static_cast<std::int32_t>(p));
        }
        adjacency.push_back(std::move(fitting));
    }
    for (const auto& obj : extras)
        adjacency.push_back(obj ? fitting_places(objs_data, *obj, places) : std::vector<std::int32_t>{});

    Matching matching = matching_over(std::move(adjacency), places);
    const auto lists = static_cast<std::int32_t>(task_lists.size());
    for (std::int32_t x = 0; x < lists; ++x)
        (void)matching.insert_x_node(x);
    // The size shows whether a list was left out, so the insert results above are ignored. An
    // empty task list has no edges and makes the answer false. Extras go in afterwards, so they
    // cannot take a place before the lists have had their turn.
    if (matching.matching_size() != lists)
        return false;
    for (std::int32_t x = lists; x < lists + static_cast<std::int32_t>(extras.size()); ++x)
        (void)matching.insert_x_node(x);
    // The sum is made in 64 bits, as extra_needed is unsigned and may be large. With 3 lists and
    // extra_needed = 2 the matching must reach 5.
    return static_cast<std::int64_t>(matching.matching_size()) >= std::int64_t{lists} + extra_needed;
}

// Brings the least used candidates up to the next usage count, round by round. With A and B used 0
// times, C used 2 times and need = 5, two rounds put A, B, A, B in must; C then joins the level,
// another full round would make 7, so rest is 1 and choice is A, B, C.
GroupInfo group_info(const GroupDemand& demand)
{
    GroupInfo info;
    if (demand.candidates.empty() || demand.need <= 0)
        return info;
    std::vector<std::size_t> order(demand.candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A candidate without an entry in usage_counts counts as unused.
    const auto usage = [&demand](std::size_t i) { return i < demand.usage_counts.size() ? demand.usage_counts[i] : 0; };
    // The stable sort keeps equally used candidates in the caller's order, so the same input gives
    // the same lists.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return usage(a) < usage(b); });

    std::int64_t taken = 0;
    std::size_t level_end = 0;  // candidates [0, level_end) of `order` have a count <= the level
    // Never cleared: the candidates with lower counts have caught up by the time the next level
    // joins them.
    ObjList level;
    while (level_end < order.size()) {
        const std::int32_t count = usage(order[level_end]);
        while (level_end < order.size() && usage(order[level_end]) == count)
            level.push_back(demand.candidates[order[level_end++]]);
        // Up to the next level: that many rounds; after the last level, as many as fit.
        const std::int64_t rounds = level_end < order.size() ? std::int64_t{usage(order[level_end])} - count
                                                             : std::numeric_limits<std::int64_t>::max();
        for (std::int64_t round = 0; round < rounds; ++round) {
            // A round is taken whole or not at all. Since this one would overshoot, rest is
            // smaller than the level, so one use of each chosen object is enough. If taken already
            // equals need, choice stays empty.
            if (taken + static_cast<std::int64_t>(level.size()) > demand.need) {
                info.rest = static_cast<std::int32_t>(demand.need - taken);
                if (info.rest > 0)
                    info.choice = level;
                return info;
            }
            info.must.insert(info.must.end(), level.begin(), level.end());
            taken += static_cast<std::int64_t>(level.size());
        }
    }
    return info;  // not reached: the last level's rounds end by the test above
}

bool can_place_groups(const ObjsDataManager& objs_data, const std::vector<GroupDemand>& demands,
                      const PlaceList& places)
{
    return GroupsPlacement(objs_data, demands, places).place();
}

EmptyPlaceAndObj random_empty_place_and_obj(const ObjsDataManager& objs_data, const ObjList& objs,
                                            const PlaceList& places)
{
    // Place indices with the objects that fit them. Places that nothing fits are left out, so both
    // draws below have something to choose from.
    std::vector<std::pair<std::int32_t, ObjList>> kept;
    for (std::size_t p = 0; p < places.size(); ++p) {
        if (!places[p].obj_name().empty())
            continue;
        ObjList fitting;
        for (const auto& obj : objs) {
            if (obj && obj_fits_place(objs_data, *obj, places[p]))
                fitting.push_back(obj);
        }
        if (!fitting.empty())
            kept.emplace_back(static_cast<std::int32_t>(p), std::move(fitting));
    }
    if (kept.empty())
        return {};
    // The place is drawn first, so a place that many objects fit is no likelier than one that a
    // single object fits.
    const auto& [place, fitting] = kept[random_index(kept.size())];
    return {true, place, fitting[random_index(fitting.size())]->name};
}

EmptyPlaceAndObj random_empty_place_and_obj(const ObjsDataManager& objs_data, const PlaceList& places,
                                            BasicStrDup<char> presentation_id)
{
    return random_empty_place_and_obj(objs_data, objs_data.objs_data_with_presentation(presentation_id, false, true),
                                      places);
}

std::optional<PlacedObj> place_obj_in_windows(const ObjsDataManager& objs_data, std::vector<ObjCreationData>& out,
                                              ObjList& objs, PlaceList& places, std::uint32_t windows)
{
    const PlaceAndObj chosen = place_random_obj(objs_data, objs, places);
    if (chosen.place < 0 || static_cast<std::size_t>(chosen.place) >= places.size())
        return std::nullopt;
    const auto p = static_cast<std::size_t>(chosen.place);
    const auto r = static_cast<std::size_t>(chosen.obj);
    const Place& place = places[p];
    if (!objs_data.obj_data_exists(place.obj_name()))
        (void)report_expectation("objs_data_manager.exist(place.obj_name())");
    for (std::uint32_t w = 0; w < windows; ++w)
        out.emplace_back(place.obj_name(), place, w);
    // Has to be filled before the erasures: place refers to an element of places, and erase_place
    // may move another entry over it.
    PlacedObj placed{objs[r], place};
    erase_place(places, p);
    erase_obj(objs, r);
    return placed;
}

}  // namespace kovra::game::logic
