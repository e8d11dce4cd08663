/*
 * Pairs up joined vertices while constructing: each vertex still free starts a depth-first search
 * that may re-pair earlier ones to make room. The matrix is held by reference but read only during
 * construction.
 */
#include "minigames/carving/maximum_matching.h"

namespace kovra::carving {

MaximumMatching::MaximumMatching(const std::vector<bool>& joined, int n)
    : m_joined(joined), m_n(n), m_partner(static_cast<std::size_t>(n), -1), m_visited(static_cast<std::size_t>(n))
{
    for (int v = 0; v < m_n; ++v) {
        if (m_partner[static_cast<std::size_t>(v)] != -1)
            continue;
        // Marks last for one search, so a vertex that failed in an earlier search can be tried
        // again.
        m_visited.assign(static_cast<std::size_t>(m_n), false);
        if (augment(v))
            ++m_count;
    }
}

bool MaximumMatching::is_joined(int u, int v) const
{
    const std::size_t bit = static_cast<std::size_t>(u) * static_cast<std::size_t>(m_n) + static_cast<std::size_t>(v);
    return bit < m_joined.size() && m_joined[bit];
}

bool MaximumMatching::augment(int v)
{
    m_visited[static_cast<std::size_t>(v)] = true;
    for (int u = 0; u < m_n; ++u) {
        if (m_visited[static_cast<std::size_t>(u)] || !is_joined(v, u))
            continue;
        const int held_by = m_partner[static_cast<std::size_t>(u)];
        // A taken u is won by finding its holder another partner first. With 0-2, 0-3 and 1-2
        // joined, 0 takes 2; then 1 wants 2, so 0 moves to 3.
        if (held_by == -1 || (!m_visited[static_cast<std::size_t>(held_by)] && augment(held_by))) {
            m_partner[static_cast<std::size_t>(u)] = v;
            m_partner[static_cast<std::size_t>(v)] = u;
            return true;
        }
    }
    return false;
}

}  // namespace kovra::carving
