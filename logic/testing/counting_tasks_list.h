#pragma once
// A task list of n elements that no object satisfies; tests cross elements off by hand. For
// the code that only counts what is left, like persons and their manager.

#include "base/io/stream_values.h"
#include "logic/testing/tasks_list_stub.h"

#include <cstdint>

namespace kovra::game::logic::testing {

class CountingTasksList : public TasksListStub {
public:
    explicit CountingTasksList(std::uint32_t n = 0) : TasksListStub(TaskListType::titles), m_n(n) {}
    std::uint32_t size() const override { return m_n; }
    std::uint32_t num_needed(std::uint32_t index) const override { return is_taken(index) ? 0 : 1; }
    // The base record, then the size.
    void save(io::OStream& out) const override
    {
        save_base(out);
        io::write_u32(out, m_n);
    }
    void load(io::IStream& in) override
    {
        load_base(in);
        io::read_u32(in, m_n);
    }
    // Crosses off the first open elements.
    void take(std::uint32_t count)
    {
        for (std::uint32_t i = 0; i < m_n && count > 0; ++i)
            if (!is_taken(i)) {
                (void)cross_off(i);
                --count;
            }
    }
    void take_all() { take(m_n); }

private:
    std::uint32_t m_n;
};

}  // namespace kovra::game::logic::testing
