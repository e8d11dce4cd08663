#pragma once
// Pooled strings: equal texts share one pointer into a process-wide pool, so names and ids
// compare, copy and order as a pointer. Pooled texts are never freed. Making a handle takes a
// lock (any thread may make them); using one does not.

#include <cstddef>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace kovra {

template <class Char, class Traits = std::char_traits<Char>>
class BasicStrDup {
public:
    using String = std::basic_string<Char, Traits>;
    using View = std::basic_string_view<Char, Traits>;

    BasicStrDup() = default;  // null, empty
    BasicStrDup(const Char* chars, std::size_t length) : m_chars(pool(View(chars, length))) {}
    BasicStrDup(const String& text) : m_chars(pool(View(text))) {}

    // True for a null handle or an empty text (the empty text is held as null, so that all
    // empty handles compare equal).
    [[nodiscard]] bool empty() const { return m_chars == nullptr; }
    [[nodiscard]] String str() const { return m_chars ? String(m_chars) : String(); }
    [[nodiscard]] const Char* c_str() const { return m_chars ? m_chars : s_empty; }

    friend bool operator==(BasicStrDup a, BasicStrDup b) { return a.m_chars == b.m_chars; }
    friend bool operator!=(BasicStrDup a, BasicStrDup b) { return a.m_chars != b.m_chars; }
    // Pointer order: fast and stable for the run, but not alphabetical.
    friend bool operator<(BasicStrDup a, BasicStrDup b) { return std::less<const Char*>()(a.m_chars, b.m_chars); }

private:
    static const Char* pool(View text)
    {
        if (text.empty())
            return nullptr;
        // Never freed, the lock included: handles may still be made while globals are destroyed.
        static std::mutex* lock = new std::mutex;
        static std::set<String, std::less<>>* texts = new std::set<String, std::less<>>;
        const std::lock_guard<std::mutex> guard(*lock);
        auto found = texts->find(text);
        if (found == texts->end())
            found = texts->emplace(text).first;
        return found->c_str();
    }

    static constexpr Char s_empty[1] = {};
    const Char* m_chars = nullptr;
};

// Orders pooled texts by their characters rather than by where the pool keeps them, for tables
// whose order must not change from run to run (what a seeded draw picks from them, what is
// written out in their order).
struct StrDupTextLess {
    template <class Char, class Traits>
    bool operator()(BasicStrDup<Char, Traits> a, BasicStrDup<Char, Traits> b) const
    {
        using View = std::basic_string_view<Char, Traits>;
        return a != b && View(a.c_str()) < View(b.c_str());
    }
};

}  // namespace kovra

template <class Char, class Traits>
struct std::hash<kovra::BasicStrDup<Char, Traits>> {
    std::size_t operator()(kovra::BasicStrDup<Char, Traits> s) const { return std::hash<const Char*>()(s.c_str()); }
};
