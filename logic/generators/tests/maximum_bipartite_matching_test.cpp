/*
 * Small hand-built graphs are run through the matcher, and the exact pairs it settles on are
 * pinned, not only their number. Each test sets a graph first, then fills the matching in one call
 * or X node by X node, and reads it back through pairs_of. Because an insertion may move X nodes
 * that were matched earlier, the tests also compare the X side with the Y side. The last test
 * covers calls without a graph and with indexes out of range.
 */
#include "logic/generators/maximum_bipartite_matching.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kovra::game::lib {
namespace {

using Adjacency = std::vector<std::vector<std::int32_t>>;
using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;  // (x, y) for every matched x

// The Y count is passed separately because the lists cannot give it: the "no edges" case has two Y
// nodes that no list mentions.
std::shared_ptr<const maximum_bipartite_matching::Graph> graph(Adjacency adjacency, std::int32_t ys)
{
    auto g = std::make_shared<maximum_bipartite_matching::Graph>();
    // The size has to be read before the lists are moved on the next line, or it could come out as
    // 0.
    g->x_nodes_num = static_cast<std::int32_t>(adjacency.size());
    g->adjacency = std::move(adjacency);
    g->y_nodes_num = ys;
    return g;
}

// Pairs come out in ascending x whatever the order of insertion, so they compare directly with a
// literal list. Free X nodes are left out.
Pairs pairs_of(const maximum_bipartite_matching& m, std::int32_t xs)
{
    Pairs pairs;
    for (std::int32_t x = 0; x < xs; ++x) {
        if (m.is_x_node_in_use(x))
            pairs.emplace_back(x, m.y_of(x));
    }
    return pairs;
}

// Both sides of the matching agree and the size counts the pairs.
void expect_consistent(const maximum_bipartite_matching& m, std::int32_t xs, std::int32_t ys)
{
    std::int32_t matched = 0;
    for (std::int32_t x = 0; x < xs; ++x) {
        if (m.y_of(x) >= 0) {
            ++matched;
            EXPECT_EQ(m.x_of(m.y_of(x)), x) << "x " << x;
        }
    }
    // The walk from the Y side catches a Y node that still names an X node after that node has
    // moved to another Y.
    for (std::int32_t y = 0; y < ys; ++y) {
        if (m.x_of(y) >= 0) {
            EXPECT_EQ(m.y_of(m.x_of(y)), y) << "y " << y;
        }
    }
    EXPECT_EQ(m.matching_size(), matched);
}

// Several cases have more than one largest matching, so the expected pairs depend on the search
// order. In "a path of two flips" x 0 takes 1 and x 1 takes 2, each from the back of its list.
// Then x 2 wants only 2, so x 1 moves to 1 and x 0 to 0.
TEST(MaximumBipartiteMatching, FindsTheMatchingTheSearchOrderGives)
{
    const struct {
        const char* what;
        Adjacency adjacency;
        std::int32_t ys;
        Pairs pairs;
    } cases[] = {
        {"no edges", {{}, {}, {}}, 2, {}},
        {"no Y nodes", {{}, {}}, 0, {}},
        {"no X nodes", {}, 3, {}},
        {"two X nodes want one Y node", {{0}, {0}}, 1, {{0, 0}}},
        {"lists are walked from the back", {{0, 1}}, 2, {{0, 1}}},
        {"the second node flips the path", {{0, 1}, {1}}, 2, {{0, 0}, {1, 1}}},
        {"a free Y node found later decides", {{2, 0}, {3, 1}, {0, 1}}, 4, {{0, 0}, {1, 3}, {2, 1}}},
        {"full bipartite 3 x 3", {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, 3, {{0, 1}, {1, 0}, {2, 2}}},
        {"full bipartite 3 x 2", {{0, 1}, {0, 1}, {0, 1}}, 2, {{0, 0}, {1, 1}}},
        {"a path of two flips", {{0, 1}, {1, 2}, {2}}, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"a dead end leaves the last node free", {{0}, {0, 1}, {1, 2}, {2}}, 3, {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const auto& c : cases) {
        const auto xs = static_cast<std::int32_t>(c.adjacency.size());
        maximum_bipartite_matching m;
        m.set_graph(graph(c.adjacency, c.ys));
        m.find_maximum_matching();
        EXPECT_EQ(pairs_of(m, xs), c.pairs) << c.what;
        EXPECT_EQ(m.matching_size(), static_cast<std::int32_t>(c.pairs.size())) << c.what;
        expect_consistent(m, xs, c.ys);
    }
}

TEST(MaximumBipartiteMatching, InsertingStepByStep)
{
    maximum_bipartite_matching m;
    m.set_graph(graph({{0, 1}, {1}}, 2));
    // Y 1 is last in the list of x 0 and is taken first. It is also the only choice of x 1, whose
    // insertion therefore pushes x 0 over to Y 0.
    EXPECT_TRUE(m.insert_x_node(0));
    EXPECT_EQ(m.y_of(0), 1);
    EXPECT_TRUE(m.insert_x_node(1));
    EXPECT_EQ(pairs_of(m, 2), (Pairs{{0, 0}, {1, 1}}));
    EXPECT_EQ(m.matching_size(), 2);

    // A new graph starts over.
    m.set_graph(graph({{0}, {0}}, 1));
    EXPECT_EQ(m.matching_size(), 0);
    EXPECT_FALSE(m.is_x_node_in_use(0));
    EXPECT_TRUE(m.insert_x_node(0));
    // The question may be asked for an X node that is still free: x 1 gets to x 0 over the shared
    // Y 0. No free Y turns up on the way, so the insertion below fails and leaves the pair as it
    // was.
    EXPECT_EQ(m.reachable_x_nodes(1), (std::vector<std::int32_t>{0}));
    EXPECT_FALSE(m.insert_x_node(1));
    EXPECT_EQ(pairs_of(m, 2), (Pairs{{0, 0}}));
    EXPECT_EQ(m.matching_size(), 1);
}

TEST(MaximumBipartiteMatching, RemovingAndInsertingAgain)
{
    kovra::testing::LogCapture log;
    maximum_bipartite_matching m;
    m.set_graph(graph({{0}, {0}}, 1));
    m.find_maximum_matching();
    ASSERT_EQ(pairs_of(m, 2), (Pairs{{0, 0}}));

    m.remove_x_node(1);  // free: nothing changes, nothing is reported
    EXPECT_EQ(m.matching_size(), 1);
    EXPECT_EQ(log.text(), "");

    // Removal only frees the Y node. The waiting x 1 is not matched by itself, so the size drops
    // to 0 until it is inserted again.
    m.remove_x_node(0);
    EXPECT_EQ(m.matching_size(), 0);
    EXPECT_EQ(m.x_of(0), -1);
    EXPECT_TRUE(m.insert_x_node(1));
    EXPECT_EQ(pairs_of(m, 2), (Pairs{{1, 0}}));
    expect_consistent(m, 2, 1);
    EXPECT_EQ(log.text(), "");
}

TEST(MaximumBipartiteMatching, ReachableNodesInOrderOfDiscovery)
{
    // X 3 reaches X 2 over Y 2, X 1 over Y 1, then X 0 over X 1's Y 0; X 4 is matched but
    // shares no Y node with them.
    maximum_bipartite_matching m;
    m.set_graph(graph({{0}, {0, 1}, {2}, {1, 2}, {3}}, 4));
    // X 3 is left out so that its search starts from a free node while Y 0, 1 and 2 are all taken.
    // Y 3 is held by x 4 and cannot be reached.
    for (std::int32_t x : {0, 1, 2, 4})
        ASSERT_TRUE(m.insert_x_node(x));
    EXPECT_EQ(pairs_of(m, 5), (Pairs{{0, 0}, {1, 1}, {2, 2}, {4, 3}}));
    EXPECT_EQ(m.reachable_x_nodes(3), (std::vector<std::int32_t>{2, 1, 0}));
    EXPECT_FALSE(m.insert_x_node(3));
    EXPECT_EQ(m.matching_size(), 4);
}

TEST(MaximumBipartiteMatching, MisuseIsReportedAndChangesNothing)
{
    kovra::testing::LogCapture log;
    maximum_bipartite_matching m;
    // Without a graph the call reports one failed expectation and leaves an empty matching.
    m.find_maximum_matching();
    EXPECT_EQ(log.expectations("m_graph"), 1);
    EXPECT_EQ(m.matching_size(), 0);

    // Walking from the back meets -1 and 7 before the valid Y 0, so a stray entry must be passed
    // over and not end the search.
    m.set_graph(graph({{0, 7, -1}, {0}}, 1));  // stray Y nodes are skipped
    EXPECT_TRUE(m.insert_x_node(0));
    EXPECT_FALSE(m.insert_x_node(0));  // matched already: a second pair would break the matching
    EXPECT_FALSE(m.insert_x_node(2));
    EXPECT_FALSE(m.insert_x_node(-1));
    m.remove_x_node(5);
    EXPECT_TRUE(m.reachable_x_nodes(9).empty());
    EXPECT_FALSE(m.is_x_node_in_use(9));
    EXPECT_EQ(pairs_of(m, 2), (Pairs{{0, 0}}));
    expect_consistent(m, 2, 1);
}

}  // namespace
}  // namespace kovra::game::lib
