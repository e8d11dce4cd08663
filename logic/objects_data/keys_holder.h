#pragma once
// A set of key texts carried by presentations and marking places and compared by the tasks:
// a value type with set semantics (byte-wise order, no duplicates), a stream form and a dump.

#include "base/base_fwd.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>

namespace kovra::game::logic {

class KeysHolder {
public:
    using Keys = std::set<std::string>;
    using const_iterator = Keys::const_iterator;

    KeysHolder();
    KeysHolder(const KeysHolder& other);
    KeysHolder& operator=(const KeysHolder& other);
    ~KeysHolder();

    // Inserts the key; a key already present stays once.
    void add(const std::string& key);
    void clear();
    [[nodiscard]] bool contains(const std::string& key) const;
    // Every key of the other holder is in this one (true when the other is empty).
    [[nodiscard]] bool contains_all(const KeysHolder& other) const;
    [[nodiscard]] bool operator==(const KeysHolder& other) const;

    // u8 version 0, u32 count, then each key as an 8-bit string in set order.
    void write(io::OStream& out) const;
    // Reads the version without checking it, empties the set, then reads the keys; stops at
    // the first failed read (a count the bytes left cannot hold fails the stream).
    void read(io::IStream& in);
    // "Dumping keys..." and then one key a line, on the channel "Logic.KeysHolder".
    void dump() const;

    // The keys in set order.
    [[nodiscard]] const_iterator begin() const { return m_keys->begin(); }
    [[nodiscard]] const_iterator end() const { return m_keys->end(); }
    [[nodiscard]] std::size_t size() const { return m_keys->size(); }
    [[nodiscard]] bool empty() const { return m_keys->empty(); }

private:
    std::unique_ptr<Keys> m_keys;  // never null, also for an empty holder
};

}  // namespace kovra::game::logic
