#pragma once
// A maximum matching on a bipartite graph, built one X node at a time: X nodes are objects or
// task elements, Y nodes are places, an edge says the object may stand on the place. The task
// generators use it to tell whether a task can be placed at all, and the reachable X nodes of
// an alternating search to choose which object to give up.

#include <cstdint>
#include <memory>
#include <vector>

namespace kovra::game::lib {

class maximum_bipartite_matching {
public:
    // Built by the caller and read-only here. X and Y nodes are 0-based indices.
    struct Graph {
        std::vector<std::vector<std::int32_t>> adjacency;  // per X node, its Y nodes in the order added
        std::int32_t x_nodes_num = 0;                       // equals adjacency.size()
        std::int32_t y_nodes_num = 0;
    };

    maximum_bipartite_matching() = default;

    // Takes the graph and starts an empty matching over it.
    void set_graph(std::shared_ptr<const Graph> graph);

    // Adds the free X node x by one augmenting path; true when the matching grew. Adjacency
    // lists are searched from their last entry, and a free Y node found later in the search
    // decides the path. A node already matched or out of range is refused (logged).
    bool insert_x_node(std::int32_t x);
    // insert_x_node for every X node in order; without a graph, logged and nothing changes.
    void find_maximum_matching();
    // Drops x's pair; a free x changes nothing.
    void remove_x_node(std::int32_t x);
    [[nodiscard]] bool is_x_node_in_use(std::int32_t x) const;
    // The X nodes reached from x over edges to matched Y nodes, in order of discovery; x itself
    // is not among them.
    [[nodiscard]] std::vector<std::int32_t> reachable_x_nodes(std::int32_t x);

    [[nodiscard]] std::int32_t matching_size() const { return m_matching_size; }
    // The Y node matched with x, or -1.
    [[nodiscard]] std::int32_t y_of(std::int32_t x) const;
    // The X node matched with y, or -1.
    [[nodiscard]] std::int32_t x_of(std::int32_t y) const;

private:
    [[nodiscard]] bool valid_x(std::int32_t x) const;
    // X node c's Y nodes (empty past the adjacency table); entries outside the Y range are
    // skipped by the walks.
    [[nodiscard]] const std::vector<std::int32_t>& edges_of(std::int32_t c) const;
    [[nodiscard]] bool valid_y(std::int32_t y) const;

    std::shared_ptr<const Graph> m_graph;
    std::int32_t m_matching_size = 0;
    std::vector<std::int32_t> m_stack;  // work stack of the searches, reused
    std::vector<std::int32_t> m_marks;  // predecessor (insert) or visited flag (reachable), per X node
    std::vector<std::int32_t> m_x_match;
    std::vector<std::int32_t> m_y_match;
};

}  // namespace kovra::game::lib
