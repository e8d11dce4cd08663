#pragma once
// One row of a best-results table: the player's name as shown and a shared result. Tables
// keep their rows best first; rows copied from one another share their result.

#include "core/results/play_result.h"
#include "base/base_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::core {

class ResultEntry {
public:
    ResultEntry() = default;
    ResultEntry(std::string name, std::shared_ptr<PlayResultI> result)
        : m_name(std::move(name)), m_result(std::move(result)) {}
    virtual ~ResultEntry() = default;
    ResultEntry(const ResultEntry&) = default;
    ResultEntry& operator=(const ResultEntry&) = default;

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] const std::shared_ptr<PlayResultI>& result() const { return m_result; }

    // This row orders before the other when its result is worse than the other's (false
    // when either has no result or the results are of different kinds).
    [[nodiscard]] bool operator<(const ResultEntry& other) const;
    // Both results are of one kind and neither is worse than the other (rows without result
    // rank equal to nothing).
    [[nodiscard]] bool ranks_equal(const ResultEntry& other) const;

private:
    std::string m_name;
    std::shared_ptr<PlayResultI> m_result;
};

// u32 version 0, the name, the result as a counted handle.
void write_result_entry(io::OStream& out, const ResultEntry& entry);
// Reads the stored form; the version word is ignored. A result of a class that is not a
// result comes back empty (the stream marks the object lost).
void read_result_entry(io::IStream& in, ResultEntry& entry);

}  // namespace kovra::game::core
