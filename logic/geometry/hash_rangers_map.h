#pragma once
// A spatial index of boxes for "what overlaps this box" queries. Boxes are sorted into buckets
// by height class (base, 2·base, 4·base, ...); a bucket orders its entries by row (top divided
// by the row height) and then by left edge, and remembers the widest and tallest box it ever
// held, so a query sweeps only the rows and the stretch of each row that can reach it.

#include "base/math/rect2.h"
#include "base/report.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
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
        static bool left_less(K a, K b)
        {
            if constexpr (std::is_floating_point_v<K>)
                return a < b || (!std::isnan(a) && std::isnan(b));
            else
                return a < b;
        }
    };
    using Entries = std::multimap<Key, Entry, KeyLess>;

public:
    using iterator = typename Entries::iterator;

    struct Bucket {
        Entries entries;      // equal keys keep their order of insertion
        K cell_size = K(1);   // row height
        K max_width = K();    // the widest box ever inserted; never lowered
        K max_height = K();   // the tallest box ever inserted; never lowered
    };

    // base_size: the smallest height class; a size that is not positive is taken as 1.
    explicit HashRangersMap(K base_size = K(1)) : m_base_size(KOVRA_EXPECT(base_size > K()) ? base_size : K(1)) {}

    // Enters a box; the iterator names the entry until it is erased.
    iterator insert(Box box, V value)
    {
        Bucket& bucket = m_buckets[size_class(box.height())];
        const K width = box.right() - box.left();
        const K height = box.bottom() - box.top();
        if (width > bucket.max_width)
            bucket.max_width = width;
        if (height > bucket.max_height)
            bucket.max_height = height;
        const Key key{row_of(box.top(), bucket.cell_size), box.left()};
        return bucket.entries.emplace(key, Entry{std::move(value), box});
    }

    // Removes an entry that insert returned. The bucket's maxima stay.
    void erase(iterator entry)
    {
        const auto bucket = m_buckets.find(size_class(entry->second.box.height()));
        if (KOVRA_EXPECT(bucket != m_buckets.end()))
            bucket->second.entries.erase(entry);
    }

    // Calls visit(value) for every entry whose box shares an area with q (touching edges do not
    // count): height classes ascending, then rows, then lefts, equal keys in insertion order.
    template <class Visitor>
    void query(Box q, Visitor&& visit) const
    {
        for (const auto& [size, bucket] : m_buckets)
            query_bucket(bucket, q, visit);
    }

    [[nodiscard]] K base_size() const { return m_base_size; }
    // The buckets by height class, for inspection.
    [[nodiscard]] const std::map<K, Bucket>& buckets() const { return m_buckets; }

    // The height class of a box: the first of base, 2·base, 4·base, ... not below the height.
    [[nodiscard]] K size_class(K height) const
    {
        K size = m_base_size;
        while (size < height && size <= std::numeric_limits<K>::max() / 2)
            size = size * 2;
        return size;
    }

private:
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
};

}  // namespace kovra::game::lib
