#pragma once
// A table of records by pooled name, walked in the names' alphabetical order, whose look-ups go
// by the pooled pointer instead of comparing texts: the view looks records up for every object
// in every drawn frame. The map and its pointer index change together in every member that adds
// or removes a name; a record assigned through operator[] or an iterator is what a look-up finds.

#include "base/text/str_dup.h"

#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

namespace kovra::game::logic {

template <class Record>
class PooledNameTable {
    using Map = std::map<BasicStrDup<char>, std::shared_ptr<Record>, StrDupTextLess>;

public:
    using key_type = BasicStrDup<char>;
    using mapped_type = std::shared_ptr<Record>;
    using value_type = typename Map::value_type;
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;
    using size_type = std::size_t;

    PooledNameTable() = default;
    PooledNameTable(const PooledNameTable& other) : m_map(other.m_map) { reindex(); }
    PooledNameTable(PooledNameTable&& other) : m_map(std::move(other.m_map))
    {
        other.m_map.clear();
        other.m_index.clear();
        reindex();
    }
    PooledNameTable& operator=(const PooledNameTable& other)
    {
        if (this != &other) {
            m_map = other.m_map;
            reindex();
        }
        return *this;
    }
    PooledNameTable& operator=(PooledNameTable&& other)
    {
        if (this != &other) {
            m_map = std::move(other.m_map);
            other.m_map.clear();
            other.m_index.clear();
            reindex();
        }
        return *this;
    }

    [[nodiscard]] iterator begin() { return m_map.begin(); }
    [[nodiscard]] iterator end() { return m_map.end(); }
    [[nodiscard]] const_iterator begin() const { return m_map.begin(); }
    [[nodiscard]] const_iterator end() const { return m_map.end(); }
    [[nodiscard]] const_iterator cbegin() const { return m_map.cbegin(); }
    [[nodiscard]] const_iterator cend() const { return m_map.cend(); }
    [[nodiscard]] size_type size() const { return m_map.size(); }
    [[nodiscard]] bool empty() const { return m_map.empty(); }

    [[nodiscard]] iterator find(key_type name)
    {
        const auto found = m_index.find(name);
        return found == m_index.end() ? m_map.end() : found->second;
    }
    [[nodiscard]] const_iterator find(key_type name) const
    {
        const auto found = m_index.find(name);
        return found == m_index.end() ? m_map.end() : const_iterator(found->second);
    }
    [[nodiscard]] bool contains(key_type name) const { return m_index.contains(name); }
    [[nodiscard]] size_type count(key_type name) const { return m_index.count(name); }
    // The record of the name, or null; no pointer copied.
    [[nodiscard]] Record* record(key_type name) const
    {
        const auto found = m_index.find(name);
        return found == m_index.end() ? nullptr : found->second->second.get();
    }

    // An empty entry is added for a name not held yet.
    mapped_type& operator[](key_type name) { return try_emplace(name).first->second; }
    template <class... Args>
    std::pair<iterator, bool> try_emplace(key_type name, Args&&... args)
    {
        if (const auto found = m_index.find(name); found != m_index.end())
            return {found->second, false};
        const auto added = m_map.try_emplace(name, std::forward<Args>(args)...).first;
        m_index.emplace(name, added);
        return {added, true};
    }
    std::pair<iterator, bool> emplace(key_type name, mapped_type record) { return try_emplace(name, std::move(record)); }
    std::pair<iterator, bool> insert(value_type entry) { return try_emplace(entry.first, std::move(entry.second)); }
    std::pair<iterator, bool> insert_or_assign(key_type name, mapped_type record)
    {
        auto result = try_emplace(name);
        result.first->second = std::move(record);
        return result;
    }

    size_type erase(key_type name)
    {
        const auto found = m_index.find(name);
        if (found == m_index.end())
            return 0;
        m_map.erase(found->second);
        m_index.erase(found);
        return 1;
    }
    iterator erase(const_iterator at)
    {
        m_index.erase(at->first);
        return m_map.erase(at);
    }
    void clear()
    {
        m_map.clear();
        m_index.clear();
    }

private:
    void reindex()
    {
        m_index.clear();
        m_index.reserve(m_map.size());
        for (auto at = m_map.begin(); at != m_map.end(); ++at)
            m_index.emplace(at->first, at);
    }

    Map m_map;
    std::unordered_map<BasicStrDup<char>, iterator> m_index;
};

}  // namespace kovra::game::logic
