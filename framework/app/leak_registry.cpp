/*
 * Keeps a map of live allocations by address and prints what is left in it as a report, one line
 * an allocation and then the sum. Recording, forgetting and reporting share one lock, and each
 * report line goes both to the file and to the debug output.
 */
#include "framework/app/leak_registry.h"

#include "framework/util/debug_output.h"
#include "framework/util/format_text.h"

#include <ctime>
#include <fstream>

namespace Tulo {

namespace {
constexpr std::size_t kMaxFileName = 263;

// The C library's asctime form, "Sun Dec 13 18:32:34 2026\n", of the local time.
std::string local_time_text()
{
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // Fills the caller's own tm, where localtime would share a static one between threads.
    localtime_r(&now, &t);
    return FormatText("%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[t.tm_wday % 7], kMonths[t.tm_mon % 12], t.tm_mday,
                      t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
}
}  // namespace

LeakRegistry::~LeakRegistry()
{
    // Comes before mAlive is cleared, because WriteLeakReport refuses once it is false.
    if (mReportAtExit)
        WriteLeakReport();
    mAlive = false;
}

void LeakRegistry::RecordAllocation(std::uintptr_t address, std::uint32_t size, const char* file, std::uint32_t line)
{
    std::lock_guard lock(m_lock);
    AllocationRecord record{address, size, file ? file : "", line};
    if (record.file.size() > kMaxFileName)
        record.file.resize(kMaxFileName);
    // An address recorded twice keeps only the later record, as when memory is reused.
    m_allocations[address] = std::move(record);
}

void LeakRegistry::ForgetAllocation(std::uintptr_t address)
{
    std::lock_guard lock(m_lock);
    m_allocations.erase(address);
}

bool LeakRegistry::WriteLeakReport(const std::string& path)
{
    if (!mAlive)
        return false;
    // Held to the end, so the total matches the lines listed and recording threads wait.
    std::lock_guard lock(m_lock);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const std::string header = FormatText("Memory Leak Report for %s\n", local_time_text());
    out << header;
    OutputDebugText("\n" + header);
    std::uint64_t total = 0;
    for (const auto& [address, record] : m_allocations) {
        const std::string line = FormatText("%s(%d) : Leak %d byte%s\n", record.file, record.line, record.size,
                                            record.size >= 2 ? "s" : "");
        OutputDebugText(line);
        out << line;
        total += record.size;
    }
    const std::string dashes = "-----------------------------------------------------------\n";
    out << dashes;
    OutputDebugText(dashes);
    // The division drops the remainder: 3000 bytes print as 2KB.
    const std::string sum = FormatText("Total Unfreed: %d bytes (%dKB)\n\n", total, total / 1024);
    OutputDebugText(sum);
    out << sum;
    // Flushed before the result is taken, so that a late write error counts.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace Tulo
