/*
 * Collects CPUID data into a table and derives a vendor code and feature flags from it.
 * CpuidTable::read() copies the leaves once, and later queries look at that copy rather than the
 * processor. CpuInfo detects in its constructor, on the calling thread or on a pinned helper
 * thread that it waits for. The options decide how far detect() goes: with neither of them, at
 * most the class and level are set.
 */
#include "base/debug/cpu_info.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace kovra {

namespace {
constexpr std::uint32_t kExtendedBase = 0x80000000;
// A hypervisor may claim any number of leaves; no real processor has nearly this many.
constexpr std::uint32_t kMaxLeaves = 256;

bool bit(std::uint32_t word, int index)
{
    return (word >> index) & 1u;
}
}  // namespace

CpuidTable::CpuidTable(std::vector<Words> basic, std::vector<Words> extended)
    : m_basic(std::move(basic)), m_extended(std::move(extended))
{
    // Entry 0 must exist: highest_basic() subtracts 1 from the size and vendor_text() reads that
    // entry without a check.
    if (m_basic.empty())
        m_basic.push_back({});
}

std::unique_ptr<CpuidTable> CpuidTable::read(const Reader& cpuid)
{
    const Words leaf0 = cpuid(0);
    // Capping before adding 1 keeps the sum from wrapping to 0. A highest leaf of 0x16 gives 23
    // entries, 0 to 22.
    const std::uint32_t basic_count = std::min(leaf0[0], kMaxLeaves - 1) + 1;
    std::vector<Words> basic{leaf0};
    for (std::uint32_t leaf = 1; leaf < basic_count; ++leaf)
        basic.push_back(cpuid(leaf));

    // Some processors answer a leaf beyond their range with their highest basic leaf.
    std::vector<Words> extended;
    const Words top = cpuid(kExtendedBase);
    if ((top[0] & kExtendedBase) && top != basic.back()) {
        // An answer of 0x80000008 gives 8 + 1 = 9 entries, the first being the one already read
        // into top.
        const std::uint32_t count = std::min(top[0] - kExtendedBase, kMaxLeaves - 1) + 1;
        extended.push_back(top);
        for (std::uint32_t i = 1; i < count; ++i)
            extended.push_back(cpuid(kExtendedBase + i));
    }
    return std::make_unique<CpuidTable>(std::move(basic), std::move(extended));
}

std::uint32_t CpuidTable::highest_extended() const
{
    return m_extended.empty() ? 0 : kExtendedBase + static_cast<std::uint32_t>(m_extended.size() - 1);
}

const CpuidTable::Words* CpuidTable::basic(std::uint32_t leaf) const
{
    return leaf < m_basic.size() ? &m_basic[leaf] : nullptr;
}

const CpuidTable::Words* CpuidTable::extended(std::uint32_t leaf) const
{
    if (leaf < kExtendedBase || leaf - kExtendedBase >= m_extended.size())
        return nullptr;
    return &m_extended[leaf - kExtendedBase];
}

std::string CpuidTable::vendor_text() const
{
    char text[12];
    // Words holds EBX, EDX and ECX side by side in text order, so one copy is enough. The text has
    // no terminator, hence the explicit length below.
    std::memcpy(text, &m_basic[0][1], sizeof text);
    return std::string(text, sizeof text);
}

int cpu_vendor_code(std::string_view vendor_text)
{
    static constexpr std::pair<std::string_view, int> kVendors[] = {
        {"GenuineIntel", 0}, {"AuthenticAMD", 1}, {"AMD ISBETTER", 1}, {"CyrixInstead", 2}, {"CentaurHauls", 3},
        {"UMC UMC UMC ", 4}, {"NexGenDriven", 5}, {"RiseRiseRise", 6}, {"GenuineTMx86", 7},
    };
    for (const auto& [text, code] : kVendors)
        if (text == vendor_text)
            return code;
    return -1;
}

std::uint8_t cpu_feature_flags(const CpuidTable& leaves, bool tsc_enabled)
{
    const CpuidTable::Words* leaf1 = leaves.basic(1);
    if (!leaf1)
        return 0;
    const std::uint32_t signature = (*leaf1)[0];
    const std::uint32_t features = (*leaf1)[2];  // EDX
    std::uint8_t flags = 0;
    if (bit(features, 0))
        flags |= CpuInfo::fpu;
    if (bit(features, 4) && tsc_enabled)
        flags |= CpuInfo::time_stamp_counter;
    if (bit(features, 11)) {
        // Signature 0x612 splits into family 6, model 1, stepping 2, which on an Intel processor
        // drops the flag; 0x633 keeps it.
        const std::uint32_t stepping = signature & 0xF;
        const std::uint32_t model = (signature >> 4) & 0xF;
        const std::uint32_t family = (signature >> 8) & 0xF;
        // Early Pentium Pro processors report SYSENTER without supporting it.
        const bool false_claim = cpu_vendor_code(leaves.vendor_text()) == 0 && family == 6 && model < 3 && stepping < 3;
        if (!false_claim)
            flags |= CpuInfo::fast_system_call;
    }
    if (bit(features, 25)) {
        if (bit(features, 24))
            flags |= CpuInfo::fxsave;
        flags |= CpuInfo::sse;  // the system saves the SSE state of every process
    }
    return flags;
}

CpuInfo::CpuInfo(int processor_index, unsigned options)
{
    if (processor_index < 0) {
        detect(options);
        return;
    }
    try {
        std::thread pinned([this, processor_index, options] {
            if (platform::pin_current_thread(processor_index % 32))
                detect(options);
        });
        // The lambda writes to this object, so the constructor must not return before the thread
        // ends.
        pinned.join();
    } catch (const std::system_error&) {
        // no thread to be had: the information keeps its defaults
    }
}

int CpuInfo::vendor() const
{
    // With CPUID present but neither option given there are no leaves, and the result is 2, the
    // level.
    return m_leaves ? cpu_vendor_code(m_leaves->vendor_text()) : m_level;
}

void CpuInfo::detect(unsigned options)
{
    if (platform::cpuid_available()) {
        m_class = 4;  // the alignment-check and ID flags always toggle on such processors
        m_level = 2;
        if (options & (read_features | measure_frequency)) {
            // The leaves come first because the flags are worked out from them.
            m_leaves = CpuidTable::read();
            m_flags = cpu_feature_flags(*m_leaves, platform::time_stamp_counter_enabled());
        }
    }
    if (options & measure_frequency) {
        using Period = std::chrono::steady_clock::period;
        // This is the clock's nominal tick rate, not a measurement: a period of 1/1000000000
        // second gives 1000000000.
        m_frequency = static_cast<std::uint64_t>(Period::den / Period::num);
    }
}

}  // namespace kovra
