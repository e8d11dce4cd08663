#pragma once
// A registry of live memory allocations and the leak report made from it ("mem_leaks.txt").
// Allocation bookkeeping calls RecordAllocation/ForgetAllocation; nothing records by default.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace Tulo {

struct AllocationRecord {
    std::uintptr_t address = 0;
    std::uint32_t size = 0;
    std::string file;  // at most 263 characters
    std::uint32_t line = 0;
};

class LeakRegistry {
public:
    LeakRegistry() = default;
    // Writes the report when mReportAtExit is set.
    ~LeakRegistry();
    LeakRegistry(const LeakRegistry&) = delete;
    LeakRegistry& operator=(const LeakRegistry&) = delete;

    void RecordAllocation(std::uintptr_t address, std::uint32_t size, const char* file, std::uint32_t line);
    void ForgetAllocation(std::uintptr_t address);

    // Writes the report of the live allocations to the file (created or replaced) and to the
    // debug output; false when the file cannot be written.
    bool WriteLeakReport(const std::string& path = "mem_leaks.txt");

private:
    std::map<std::uintptr_t, AllocationRecord> m_allocations;
    std::mutex m_lock;
    bool mAlive = true;
    bool mReportAtExit = false;
};

}  // namespace Tulo
