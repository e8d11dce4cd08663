/*
 * Finds a largest set of pairs between X and Y nodes of a bipartite graph by growing it along
 * alternating paths. set_graph() starts from an empty matching, insert_x_node() adds one X node by
 * moving others to different partners, and find_maximum_matching() does so for the X nodes still
 * free. m_x_match and m_y_match mirror each other, with -1 for a free node, and have to change
 * together. The searches share m_stack and m_marks as scratch space, so one object cannot run two
 * at a time.
 */
#include "logic/generators/maximum_bipartite_matching.h"

#include "base/log/report.h"

#include <cstddef>

namespace kovra::game::lib {

namespace {
// edges_of() returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<std::int32_t> no_edges;
}  // namespace

void maximum_bipartite_matching::set_graph(std::shared_ptr<const Graph> graph)
{
    m_graph = std::move(graph);
    m_matching_size = 0;
    // A null graph or a negative count gives no nodes. An adjacency list of another length is
    // reported but accepted, since edges_of() answers with no edges past its end.
    const std::int32_t xs = m_graph && m_graph->x_nodes_num > 0 ? m_graph->x_nodes_num : 0;
    const std::int32_t ys = m_graph && m_graph->y_nodes_num > 0 ? m_graph->y_nodes_num : 0;
    if (m_graph)
        (void)KOVRA_EXPECT(static_cast<std::size_t>(xs) == m_graph->adjacency.size());
    m_stack.clear();
    m_stack.reserve(static_cast<std::size_t>(xs));
    m_marks.clear();
    m_marks.reserve(static_cast<std::size_t>(xs));
    m_x_match.assign(static_cast<std::size_t>(xs), -1);
    m_y_match.assign(static_cast<std::size_t>(ys), -1);
}

bool maximum_bipartite_matching::valid_x(std::int32_t x) const
{
    return x >= 0 && static_cast<std::size_t>(x) < m_x_match.size();
}

bool maximum_bipartite_matching::valid_y(std::int32_t y) const
{
    return y >= 0 && static_cast<std::size_t>(y) < m_y_match.size();
}

const std::vector<std::int32_t>& maximum_bipartite_matching::edges_of(std::int32_t c) const
{
    if (!m_graph || static_cast<std::size_t>(c) >= m_graph->adjacency.size())
        return no_edges;
    return m_graph->adjacency[static_cast<std::size_t>(c)];
}

// Returns false and leaves the matching as it was when no path from x reaches a free Y node. On
// success the X nodes matched before stay matched, perhaps to other Y nodes.
bool maximum_bipartite_matching::insert_x_node(std::int32_t x)
{
    // Matching a matched node again would leave its old Y node pointing at it.
    if (!KOVRA_EXPECT(valid_x(x) && m_x_match[static_cast<std::size_t>(x)] < 0))
        return false;

    m_stack.clear();
    // A mark holds the X node from which another was reached, and -1 means not reached yet. The
    // start is marked with itself so that the search does not enter it again.
    m_marks.assign(m_x_match.size(), -1);
    m_stack.push_back(x);
    m_marks[static_cast<std::size_t>(x)] = x;

    std::int32_t x_node_last_index = -1;
    std::int32_t y_node_last_index = -1;
    while (!m_stack.empty()) {
        const std::int32_t c = m_stack.back();
        m_stack.pop_back();
        const std::vector<std::int32_t>& edges = edges_of(c);
        // Walking backwards pushes the first edge's node last, so it is explored first. It also
        // means that of several free Y nodes in one list the last is taken: edges {0, 1}, both
        // free, give 1.
        for (auto it = edges.rbegin(); it != edges.rend(); ++it) {
            const std::int32_t y = *it;
            if (!valid_y(y))
                continue;
            const std::int32_t w = m_y_match[static_cast<std::size_t>(y)];
            if (w < 0) {
                // The search goes on with the rest of the stack: a free Y node found later wins.
                x_node_last_index = c;
                y_node_last_index = y;
                break;
            }
            if (m_marks[static_cast<std::size_t>(w)] < 0) {
                m_marks[static_cast<std::size_t>(w)] = c;
                m_stack.push_back(w);
            }
        }
    }

    (void)KOVRA_EXPECT((x_node_last_index >= 0) == (y_node_last_index >= 0));
    if (x_node_last_index < 0 || y_node_last_index < 0)
        return false;

    ++m_matching_size;
    // Flip the alternating path from its free end back to x.
    std::int32_t xn = x_node_last_index;
    std::int32_t yn = y_node_last_index;
    while (xn != x) {
        const std::int32_t p = m_marks[static_cast<std::size_t>(xn)];
        // The old partner has to be read before it is overwritten, as it passes to the node one
        // step back. If X0 holds Y0 and has an edge to free Y1, inserting X1 with the edge Y0
        // moves X0 to Y1 and gives Y0 to X1.
        const std::int32_t old = m_x_match[static_cast<std::size_t>(xn)];
        m_x_match[static_cast<std::size_t>(xn)] = yn;
        m_y_match[static_cast<std::size_t>(yn)] = xn;
        xn = p;
        yn = old;
    }
    m_x_match[static_cast<std::size_t>(x)] = yn;
    m_y_match[static_cast<std::size_t>(yn)] = x;
    return true;
}

void maximum_bipartite_matching::find_maximum_matching()
{
    if (!KOVRA_EXPECT(m_graph))
        return;
    // One pass is enough: a node that finds no path now would not find one after later insertions
    // either.
    for (std::int32_t x = 0; static_cast<std::size_t>(x) < m_x_match.size(); ++x) {
        if (m_x_match[static_cast<std::size_t>(x)] < 0)
            (void)insert_x_node(x);
    }
}

void maximum_bipartite_matching::remove_x_node(std::int32_t x)
{
    if (!KOVRA_EXPECT(valid_x(x)))
        return;
    const std::int32_t y = m_x_match[static_cast<std::size_t>(x)];
    if (y < 0)
        return;
    // Both sides are cleared together. The other pairs stay as they are, and the freed Y node is
    // open to a later insertion.
    m_y_match[static_cast<std::size_t>(y)] = -1;
    m_x_match[static_cast<std::size_t>(x)] = -1;
    (void)KOVRA_EXPECT(m_matching_size > 0);
    if (m_matching_size > 0)
        --m_matching_size;
}

bool maximum_bipartite_matching::is_x_node_in_use(std::int32_t x) const
{
    return valid_x(x) && m_x_match[static_cast<std::size_t>(x)] >= 0;
}

// Gives -1 for a free node and for an index out of range alike.
std::int32_t maximum_bipartite_matching::y_of(std::int32_t x) const
{
    return valid_x(x) ? m_x_match[static_cast<std::size_t>(x)] : -1;
}

std::int32_t maximum_bipartite_matching::x_of(std::int32_t y) const
{
    return valid_y(y) ? m_y_match[static_cast<std::size_t>(y)] : -1;
}

// Collects the matched X nodes on alternating paths from x, without x itself. If x is free,
// removing one of them would make room for it. The matching is not changed.
std::vector<std::int32_t> maximum_bipartite_matching::reachable_x_nodes(std::int32_t x)
{
    std::vector<std::int32_t> reached;
    if (!KOVRA_EXPECT(valid_x(x)))
        return reached;
    reached.reserve(m_x_match.size());
    m_stack.clear();
    // Here a mark is just 0 or 1, since no path has to be traced back.
    m_marks.assign(m_x_match.size(), 0);
    m_stack.push_back(x);
    m_marks[static_cast<std::size_t>(x)] = 1;
    while (!m_stack.empty()) {
        const std::int32_t c = m_stack.back();
        m_stack.pop_back();
        const std::vector<std::int32_t>& edges = edges_of(c);
        for (auto it = edges.rbegin(); it != edges.rend(); ++it) {
            if (!valid_y(*it))
                continue;
            const std::int32_t w = m_y_match[static_cast<std::size_t>(*it)];
            if (w >= 0 && m_marks[static_cast<std::size_t>(w)] == 0) {
                reached.push_back(w);
                m_marks[static_cast<std::size_t>(w)] = 1;
                m_stack.push_back(w);
            }
        }
    }
    return reached;
}

}  // namespace kovra::game::lib
