#pragma once
// What the program knows of the processor: its class, whether it has CPUID, the CPUID leaves,
// the vendor and the features the library cares about. Timing comes from the steady clock, so
// the "frequency" is that clock's ticks per second; no priority is raised for the detection.

#include "platform/processor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

// The CPUID leaves of one processor: basic leaves 0..highest, extended leaves 0x80000000..highest.
class CpuidTable {
public:
    using Words = platform::CpuidWords;  // EAX, EBX, EDX, ECX
    using Reader = std::function<Words(std::uint32_t leaf)>;

    CpuidTable(std::vector<Words> basic, std::vector<Words> extended);

    // Reads the leaves through `cpuid` (the machine's own by default).
    [[nodiscard]] static std::unique_ptr<CpuidTable> read(const Reader& cpuid = &platform::cpuid);

    [[nodiscard]] std::uint32_t highest_basic() const { return static_cast<std::uint32_t>(m_basic.size() - 1); }
    // 0 when the processor has no extended leaves.
    [[nodiscard]] std::uint32_t highest_extended() const;
    // Null outside the table.
    [[nodiscard]] const Words* basic(std::uint32_t leaf) const;
    [[nodiscard]] const Words* extended(std::uint32_t leaf) const;
    // The 12 characters of leaf 0 (EBX, EDX, ECX).
    [[nodiscard]] std::string vendor_text() const;

private:
    std::vector<Words> m_basic;  // never empty
    std::vector<Words> m_extended;
};

class CpuInfo {
public:
    enum Flag : std::uint8_t {
        fpu = 0x01,                 // floating-point unit present
        time_stamp_counter = 0x02,  // RDTSC usable
        fast_system_call = 0x04,    // SYSENTER usable
        fxsave = 0x08,              // FXSAVE/FXRSTOR present
        sse = 0x10,                 // SSE usable
    };
    enum Option : unsigned {
        read_features = 0x1,      // read CPUID and the feature flags
        measure_frequency = 0x2,  // also the frequency (implies read_features)
    };

    // processor_index >= 0: detect in a thread pinned to that processor (modulo 32); when the
    // system refuses the pinning, everything keeps its default. Negative: on the calling thread.
    CpuInfo(int processor_index, unsigned options);

    // -1 before detection; 4 on every processor with CPUID (3 would be a 386).
    [[nodiscard]] int processor_class() const { return m_class; }
    // -1 before detection or without CPUID; 2 with CPUID.
    [[nodiscard]] int level() const { return m_level; }
    // Ticks per second of the profiler's clock; 0 when not asked for.
    [[nodiscard]] std::uint64_t frequency() const { return m_frequency; }
    // Null when CPUID was not read.
    [[nodiscard]] const CpuidTable* leaves() const { return m_leaves.get(); }
    [[nodiscard]] std::uint8_t flags() const { return m_flags; }
    // The vendor code (see cpu_vendor_code); without leaves, the level.
    [[nodiscard]] int vendor() const;

private:
    void detect(unsigned options);

    int m_class = -1;
    int m_level = -1;
    std::uint64_t m_frequency = 0;
    std::unique_ptr<CpuidTable> m_leaves;
    std::uint8_t m_flags = 0;
};

// 0 Intel, 1 AMD, 2 Cyrix, 3 Centaur, 4 UMC, 5 NexGen, 6 Rise, 7 Transmeta; -1 any other.
[[nodiscard]] int cpu_vendor_code(std::string_view vendor_text);

// The CpuInfo flags that the leaves promise; tsc_enabled: the system lets us read the counter.
[[nodiscard]] std::uint8_t cpu_feature_flags(const CpuidTable& leaves, bool tsc_enabled);

}  // namespace kovra
