#pragma once
// A maximum matching of an undirected graph given as an n x n bit matrix (bit u x n + v set when
// u and v are joined), found by augmenting paths from every free vertex in order.

#include <vector>

namespace kovra::carving {

class MaximumMatching {
public:
    MaximumMatching(const std::vector<bool>& joined, int n);

    [[nodiscard]] int matched_pairs() const { return m_count; }
    // The vertex matched with v, or -1.
    [[nodiscard]] int partner(int v) const { return m_partner[static_cast<std::size_t>(v)]; }

private:
    bool augment(int v);
    [[nodiscard]] bool is_joined(int u, int v) const;

    const std::vector<bool>& m_joined;
    int m_n = 0;
    std::vector<int> m_partner;
    std::vector<bool> m_visited;
    int m_count = 0;
};

}  // namespace kovra::carving
