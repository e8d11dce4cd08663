#pragma once
// A spatial index of boxes for "what overlaps this box" queries. Boxes are sorted into buckets
// by height class (base, 2·base, 4·base, ...); a bucket orders its entries by row (top divided
// by the row height) and then by left edge, and remembers the widest and tallest box it ever
// held, so a query sweeps only the rows and the stretch of each row that can reach it. A grid of
// cells (hash_rangers_grid.h) finds the entries of small queries without the sweep, in the same order.

#include "base/math/rect2.h"
#include "base/log/report.h"
#include "logic/geometry/hash_rangers_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>
#include <type_traits>
#include <utility>

namespace kovra::game::lib {

template <class K, class V>
class HashRangersMap {
public:
    using Box = math::Rect2<K>;

    // Where an entry lies in its bucket: its row, then its left edge.
    struct Key {
        std::int32_t row = 0;
        K left = K();
    };
    struct Entry {
        V value;
        Box box;
    };

private:
    // Rows first, then lefts; a NaN left sorts after every number so the order stays strict.
    struct KeyLess {
        bool operator()(const Key& a, const Key& b) const
        {
            if (a.row != b.row)
                return a.row < b.row;
            return left_less(a.left, b.left);
        }
        static bool left_less(K a, K b) { return left_before(a, b); }
    };
    using Entries = std::multimap<Key, Entry, KeyLess>;

public:
    struct Bucket;

private:
    using Grid = HashRangersGrid<K, typename Entries::value_type, Bucket>;
    using Ref = typename Grid::Ref;

public:
    using iterator = typename Entries::iterator;

    struct Bucket {
        Entries entries;      // equal keys keep their order of insertion
        K cell_size = K(1);   // row height
        K max_width = K();    // the widest box ever inserted; never lowered
        K max_height = K();   // the tallest box ever inserted; never lowered
    };

    // base_size: the smallest height class; a size that is not positive is taken as 1.
    explicit HashRangersMap(K base_size = K(1))
        : m_base_size(KOVRA_EXPECT(base_size > K()) ? base_size : K(1)), m_grid(static_cast<double>(m_base_size) * kCellsPerBase)
    {
    }
    // The grid's lists point into the buckets: a copy lists its own entries again, in the same
    // order; a move keeps the buckets' nodes and so the lists.
    HashRangersMap(const HashRangersMap& other)
        : m_base_size(other.m_base_size), m_buckets(other.m_buckets), m_grid(static_cast<double>(m_base_size) * kCellsPerBase)
    {
        for (auto& [size, bucket] : m_buckets) {
            const int rank = size_class_and_rank(size).second;
            for (auto& entry : bucket.entries)
                m_grid.add(Ref{Grid::class_row(rank, entry.first.row), entry.first.left, m_next_seq++, entry.second.box,
                               &entry, &bucket},
                           entry.second.box);
        }
    }
    HashRangersMap& operator=(const HashRangersMap& other)
    {
        if (this != &other)
            *this = HashRangersMap(other);
        return *this;
    }
    HashRangersMap(HashRangersMap&&) noexcept = default;
    HashRangersMap& operator=(HashRangersMap&&) noexcept = default;

    // Enters a box; the iterator names the entry until it is erased.
    iterator insert(Box box, V value)
    {
        const auto [size, rank] = size_class_and_rank(box.height());
        Bucket& bucket = m_buckets[size];
        const K width = box.right() - box.left();
        const K height = box.bottom() - box.top();
        if (width > bucket.max_width)
            bucket.max_width = width;
        if (height > bucket.max_height)
            bucket.max_height = height;
        const Key key{row_of(box.top(), bucket.cell_size), box.left()};
        const iterator entry = bucket.entries.emplace(key, Entry{std::move(value), box});
        m_grid.add(Ref{Grid::class_row(rank, key.row), key.left, m_next_seq++, box, &*entry, &bucket}, box);
        return entry;
    }

    // Removes an entry that insert returned. The bucket's maxima stay.
    void erase(iterator entry)
    {
        const auto [size, rank] = size_class_and_rank(entry->second.box.height());
        const auto bucket = m_buckets.find(size);
        if (KOVRA_EXPECT(bucket != m_buckets.end())) {
            m_grid.remove(Ref{Grid::class_row(rank, entry->first.row), entry->first.left, 0, {}, &*entry, nullptr},
                          entry->second.box);
            bucket->second.entries.erase(entry);
        }
    }

    // Calls visit(value) for every entry whose box shares an area with q (touching edges do not
    // count): height classes ascending, then rows, then lefts, equal keys in insertion order.
    template <class Visitor>
    void query(Box q, Visitor&& visit) const
    {
        // The grid's lists hold every entry that may overlap q; each is tested as the sweep would
        // test it. Entries from one list come in order; from several they are sorted first.
        const Ref* found[kFoundInPlace];
        std::vector<const Ref*> more;
        std::size_t count = 0;
        int lists = 0;
        SweepLimits limits;
        const auto keep = [&](const Ref& ref) {
            if (count < kFoundInPlace)
                found[count] = &ref;
            else
                more.push_back(&ref);
            ++count;
        };
        const bool listed = m_grid.lists_for(q, [&](const typename Grid::List& list) {
            ++lists;
            // A short list (level-sized maps have short ones) is read straight through from its
            // entries, one cache line after another: the overlap's first test settles most boxes.
            if (const std::size_t size = list.size(); size <= kShortList) {
                const Ref* refs = list.refs.data();
                for (std::size_t i = 0; i < size; ++i) {
                    const Box box = refs[i].box;
                    if (box.left() < q.right() && q.left() < box.right() && q.top() < box.bottom() &&
                        box.top() < q.bottom() && sweep_reaches(refs[i], q))
                        keep(refs[i]);
                }
                return;
            }
            // In a long one, the overlapping boxes of a stretch first, without a branch per box
            // (dense lists make the test's outcome unpredictable), then the sweep's own limits.
            constexpr std::size_t kStretch = 256;
            std::uint16_t overlapping[kStretch];
            for (std::size_t start = 0; start < list.size(); start += kStretch) {
                const std::size_t end = std::min(list.size(), start + kStretch);
                std::size_t n = 0;
                for (std::size_t i = start; i < end; ++i) {
                    overlapping[n] = static_cast<std::uint16_t>(i - start);
                    n += overlaps(list.boxes[i], q) ? 1 : 0;
                }
                for (std::size_t k = 0; k < n; ++k) {
                    const Ref& ref = list.refs[start + overlapping[k]];
                    if (limits.reaches(ref, q))
                        keep(ref);
                }
            }
        });
        if (!listed) {
            for (const auto& [size, bucket] : m_buckets)
                query_bucket(bucket, q, visit);
            return;
        }
        if (count > kFoundInPlace) {
            more.insert(more.begin(), found, found + kFoundInPlace);
            visit_found(more.data(), more.size(), lists > 1, visit);
        } else {
            visit_found(found, count, lists > 1, visit);
        }
    }

    [[nodiscard]] K base_size() const { return m_base_size; }
    // The buckets by height class, for inspection.
    [[nodiscard]] const std::map<K, Bucket>& buckets() const { return m_buckets; }

    // The height class of a box: the first of base, 2·base, 4·base, ... not below the height.
    [[nodiscard]] K size_class(K height) const { return size_class_and_rank(height).first; }

private:
    static constexpr int kCellsPerBase = 128;        // the grid's cell side, in base sizes
    static constexpr std::size_t kFoundInPlace = 64;  // hits a query keeps without allocating
    static constexpr std::size_t kShortList = 32;     // lists read without the stretch and limits

    // The height class and how many doublings of the base it is.
    [[nodiscard]] std::pair<K, int> size_class_and_rank(K height) const
    {
        K size = m_base_size;
        int rank = 0;
        while (size < height && size <= std::numeric_limits<K>::max() / 2) {
            size = size * 2;
            ++rank;
        }
        return {size, rank};
    }

    // Whether the boxes share an area (touching edges do not count); without branches.
    static bool overlaps(Box box, Box q)
    {
        return static_cast<bool>(static_cast<int>(box.left() < q.right()) & static_cast<int>(q.left() < box.right()) &
                                 static_cast<int>(q.top() < box.bottom()) & static_cast<int>(box.top() < q.bottom()));
    }

    // The sweep's limits of one query, worked out once per bucket met (a query meets few).
    class SweepLimits {
    public:
        bool reaches(const Ref& ref, Box q)
        {
            const Bucket* bucket = ref.group;
            std::size_t i = 0;
            while (i < m_count && m_limits[i].bucket != bucket)
                ++i;
            if (i == m_count) {
                if (m_count == kRemembered)
                    return sweep_reaches(ref, q);
                m_limits[m_count++] = {bucket, row_of(q.top() - bucket->max_height, bucket->cell_size),
                                       row_of(q.bottom(), bucket->cell_size), q.left() - bucket->max_width};
            }
            const Limit& limit = m_limits[i];
            const std::int32_t row = Grid::row_of_class_row(ref.class_row);
            return row >= limit.first_row && row <= limit.last_row && !KeyLess::left_less(ref.left, limit.first_left);
        }

    private:
        static constexpr std::size_t kRemembered = 16;
        struct Limit {
            const Bucket* bucket;
            std::int32_t first_row, last_row;
            K first_left;
        };
        Limit m_limits[kRemembered];  // the first m_count are set; left unset, a query pays nothing for them
        std::size_t m_count = 0;
    };

    // What the sweep of the entry's bucket decides besides the overlap: its row between the rows
    // the bucket's tallest box can reach q from and q's last row, and its left not before the
    // bucket's widest box can reach q.
    static bool sweep_reaches(const Ref& ref, Box q)
    {
        const Bucket& bucket = *ref.group;
        const std::int32_t row = Grid::row_of_class_row(ref.class_row);  // the entry's own row, kept beside it
        return row >= row_of(q.top() - bucket.max_height, bucket.cell_size) && row <= row_of(q.bottom(), bucket.cell_size) &&
               !KeyLess::left_less(ref.left, q.left() - bucket.max_width);
    }

    // A box in several lists is found once per list: sorted, its copies lie side by side.
    template <class Visitor>
    static void visit_found(const Ref** found, std::size_t count, bool from_several_lists, Visitor& visit)
    {
        if (from_several_lists)
            std::sort(found, found + count, [](const Ref* a, const Ref* b) { return Grid::before(*a, *b); });
        const Ref* last = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            if (last != nullptr && found[i]->item == last->item)
                continue;
            last = found[i];
            visit(last->item->second.value);
        }
    }

    // top / cell truncated toward zero, held within the 32-bit rows (NaN: the first row).
    static std::int32_t row_of(K top, K cell)
    {
        const double row = std::trunc(static_cast<double>(top) / static_cast<double>(cell));
        if (!(row >= static_cast<double>(std::numeric_limits<std::int32_t>::min())))
            return std::numeric_limits<std::int32_t>::min();
        if (row > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(row);
    }

    template <class Visitor>
    static void query_bucket(const Bucket& bucket, Box q, Visitor& visit)
    {
        const Entries& entries = bucket.entries;
        const K xs = q.left() - bucket.max_width;  // no box starting left of this reaches q
        const K ys = q.top() - bucket.max_height;
        const std::int32_t last_row = row_of(q.bottom(), bucket.cell_size);
        auto it = entries.lower_bound(Key{row_of(ys, bucket.cell_size), xs});
        while (it != entries.end()) {
            const auto [row, x] = it->first;
            if (row > last_row)
                return;
            if (KeyLess::left_less(x, xs)) {
                it = entries.lower_bound(Key{row, xs});
            } else if (x >= q.right()) {
                if (row == std::numeric_limits<std::int32_t>::max())
                    return;
                it = entries.lower_bound(Key{row + 1, xs});
            } else {
                const Entry& entry = (it++)->second;
                const Box box = entry.box;
                if (box.left() < q.right() && q.left() < box.right() && q.top() < box.bottom() && box.top() < q.bottom())
                    visit(entry.value);
            }
        }
    }

    K m_base_size;
    std::map<K, Bucket> m_buckets;  // by height class, ascending; a bucket is never removed
    Grid m_grid;
    std::uint64_t m_next_seq = 0;
};

}  // namespace kovra::game::lib
