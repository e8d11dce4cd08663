#pragma once
// The calling thread's chain of return addresses and the names of code addresses, for
// crash reports. Names come from the dynamic symbol tables of the loaded modules, so a
// program's own functions are named only when it exports them (linked with -rdynamic).

#include <cstddef>
#include <string>

namespace platform {

// Fills frames with the calling thread's return addresses, innermost first, leaving out the
// first `skip` of them and this function's own frame (which take room in frames while the
// walk runs). Returns the count.
std::size_t capture_call_frames(void** frames, std::size_t capacity, std::size_t skip = 0);

// The program counter saved in a signal handler's context (its third argument); null when
// the context is null or the machine is not known here.
[[nodiscard]] void* program_counter_of(const void* signal_context);

// The readable (demangled) name of the function holding a code address; empty when the
// address lies in no exported symbol.
[[nodiscard]] std::string code_address_name(const void* address);

// Loads what the frame walk needs now, so that a later walk in a crash does not load it.
void prepare_call_frames();

}  // namespace platform
