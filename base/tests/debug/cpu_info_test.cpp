#include "base/debug/cpu_info.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/sysinfo.h>

#include <cstring>
#include <map>

using kovra::CpuidTable;
using kovra::CpuInfo;
using Words = CpuidTable::Words;

namespace {

// Leaf 0 words for a vendor text: highest basic leaf, then the text in EBX, EDX, ECX.
Words leaf0(std::uint32_t highest, const char (&vendor)[13])
{
    Words words{highest, 0, 0, 0};
    std::memcpy(&words[1], vendor, 12);
    return words;
}

// Leaf 1 with a family, model and stepping and the EDX feature bits.
Words leaf1(std::uint32_t family, std::uint32_t model, std::uint32_t stepping, std::uint32_t edx)
{
    return {family << 8 | model << 4 | stepping, 0, edx, 0};
}

constexpr std::uint32_t kFpu = 1u << 0, kTsc = 1u << 4, kSep = 1u << 11, kFxsr = 1u << 24, kSse = 1u << 25;

}  // namespace

TEST(CpuInfo, VendorCodesFromLeafZero)
{
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"GenuineIntel", 0}, {"AuthenticAMD", 1}, {"AMD ISBETTER", 1}, {"CyrixInstead", 2}, {"CentaurHauls", 3},
        {"UMC UMC UMC ", 4}, {"NexGenDriven", 5}, {"RiseRiseRise", 6}, {"GenuineTMx86", 7}, {"HygonGenuine", -1},
        {"GenuineInte", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kovra::cpu_vendor_code(c.text), c.code);
    }
    const CpuidTable table({leaf0(1, "CentaurHauls")}, {});
    EXPECT_EQ(table.vendor_text(), "CentaurHauls");
}

TEST(CpuInfo, FeatureFlagsFromLeafOne)
{
    const struct {
        const char* label;
        const char (&vendor)[13];
        Words leaf;
        bool tsc_enabled;
        std::uint8_t flags;
    } cases[] = {
        {"nothing", "GenuineIntel", leaf1(6, 9, 0, 0), true, 0},
        {"fpu", "GenuineIntel", leaf1(6, 9, 0, kFpu), true, CpuInfo::fpu},
        {"tsc", "GenuineIntel", leaf1(6, 9, 0, kTsc), true, CpuInfo::time_stamp_counter},
        {"tsc refused by the system", "GenuineIntel", leaf1(6, 9, 0, kTsc), false, 0},
        {"sep on a Pentium Pro 6.1.1", "GenuineIntel", leaf1(6, 1, 1, kSep), true, 0},
        {"sep on 6.3.1", "GenuineIntel", leaf1(6, 3, 1, kSep), true, CpuInfo::fast_system_call},
        {"sep on 6.1.3", "GenuineIntel", leaf1(6, 1, 3, kSep), true, CpuInfo::fast_system_call},
        {"sep elsewhere", "AuthenticAMD", leaf1(6, 1, 1, kSep), true, CpuInfo::fast_system_call},
        {"sse with fxsr", "GenuineIntel", leaf1(6, 9, 0, kSse | kFxsr), true, CpuInfo::sse | CpuInfo::fxsave},
        {"fxsr without sse", "GenuineIntel", leaf1(6, 9, 0, kFxsr), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CpuidTable table({leaf0(1, c.vendor), c.leaf}, {});
        EXPECT_EQ(kovra::cpu_feature_flags(table, c.tsc_enabled), c.flags);
    }
    EXPECT_EQ(kovra::cpu_feature_flags(CpuidTable({leaf0(0, "GenuineIntel")}, {}), true), 0) << "no leaf 1";
}

TEST(CpuInfo, ExtendedLeavesOnlyWhenTheProcessorHasThem)
{
    const Words highest_basic{0x80000002, 7, 7, 7};  // looks like an extended answer
    const struct {
        const char* label;
        Words top;  // the answer to 0x80000000
        std::uint32_t highest_extended;
    } cases[] = {
        {"real extended range", {0x80000004, 1, 2, 3}, 0x80000004},
        {"top bit clear", {0x00000004, 1, 2, 3}, 0},
        {"echo of the highest basic leaf", highest_basic, 0},
        {"claims far too many", {0xFFFFFFFF, 1, 2, 3}, 0x800000FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::map<std::uint32_t, Words> answers{
            {0, leaf0(2, "GenuineIntel")}, {1, {}}, {2, highest_basic}, {0x80000000, c.top}};
        const auto table = CpuidTable::read([&](std::uint32_t leaf) { return answers.count(leaf) ? answers[leaf] : Words{}; });
        EXPECT_EQ(table->highest_basic(), 2u);
        EXPECT_EQ(table->highest_extended(), c.highest_extended);
        EXPECT_EQ(table->extended(0x80000000) != nullptr, c.highest_extended != 0);
        EXPECT_EQ(table->basic(3), nullptr);
    }
}

TEST(CpuInfo, DetectsThisProcessor)
{
    const CpuInfo nothing(-1, 0);
    EXPECT_EQ(nothing.leaves(), nullptr);
    EXPECT_EQ(nothing.flags(), 0);
    EXPECT_EQ(nothing.frequency(), 0u);

    const CpuInfo info(-1, CpuInfo::read_features | CpuInfo::measure_frequency);
    EXPECT_EQ(info.frequency(), 1'000'000'000u) << "the steady clock counts nanoseconds";
#if defined(__x86_64__)
    EXPECT_EQ(info.processor_class(), 4);
    EXPECT_EQ(info.level(), 2);
    ASSERT_NE(info.leaves(), nullptr);
    EXPECT_EQ(info.vendor(), kovra::cpu_vendor_code(info.leaves()->vendor_text()));
    // Every x86-64 processor has these.
    const std::uint8_t always = CpuInfo::fpu | CpuInfo::fxsave | CpuInfo::sse;
    EXPECT_EQ(info.flags() & always, always);
#else
    EXPECT_EQ(info.leaves(), nullptr);
    EXPECT_EQ(info.vendor(), info.level());
#endif
}

TEST(CpuInfo, PinnedDetectionMatchesAndRefusedPinningKeepsDefaults)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int usable = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE && usable < 0; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            usable = cpu;
    // A processor the machine does not have is refused; one merely outside this process's mask
    // (a run under taskset) is not, since a process may widen its own mask.
    const int configured = get_nprocs_conf();
    const int refused = configured < CPU_SETSIZE ? configured : -1;
    ASSERT_GE(usable, 0);

    const unsigned options = CpuInfo::read_features | CpuInfo::measure_frequency;
    const CpuInfo here(-1, options);
    const CpuInfo pinned(usable, options);
    EXPECT_EQ(pinned.processor_class(), here.processor_class());
    EXPECT_EQ(pinned.vendor(), here.vendor());
    EXPECT_EQ(pinned.frequency(), here.frequency());

    if (refused < 0)
        GTEST_SKIP() << "no processor number is left above the machine's";
    const CpuInfo untouched(refused, options);
    EXPECT_EQ(untouched.processor_class(), -1);
    EXPECT_EQ(untouched.level(), -1);
    EXPECT_EQ(untouched.leaves(), nullptr);
    EXPECT_EQ(untouched.frequency(), 0u);
}
