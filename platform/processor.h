#pragma once
// What the processor answers about itself: the CPUID instruction where the machine has one,
// whether user code may read the time-stamp counter, and pinning a thread to one processor.

#include <array>
#include <cstdint>

namespace platform {

// One CPUID answer in the order EAX, EBX, EDX, ECX (so leaf 0's words 1..3 spell the vendor).
using CpuidWords = std::array<std::uint32_t, 4>;

// True on machines with the CPUID instruction (every x86-64 processor); false elsewhere.
[[nodiscard]] bool cpuid_available();
// CPUID for a leaf (sub-leaf 0); all zero where the machine has no CPUID.
[[nodiscard]] CpuidWords cpuid(std::uint32_t leaf);
// Whether the processor runs AVX2, and AVX-512 with its byte and word instructions (F and BW):
// asked once, for the pixel loops that pick their widest step.
[[nodiscard]] bool has_avx2();
[[nodiscard]] bool has_avx512bw();
// True when the system lets this process read the time-stamp counter without a fault.
[[nodiscard]] bool time_stamp_counter_enabled();
// Pins the calling thread to one processor; false (last error kept) when the system refuses.
[[nodiscard]] bool pin_current_thread(int processor);

}  // namespace platform
