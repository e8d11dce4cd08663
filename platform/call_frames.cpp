#include "platform/call_frames.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <ucontext.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace platform {

std::size_t capture_call_frames(void** frames, std::size_t capacity, std::size_t skip)
{
    // Straight into the caller's buffer: a crash report may run on a small alternate stack.
    const int got = backtrace(frames, static_cast<int>(std::min<std::size_t>(capacity, INT_MAX)));
    const std::size_t drop = skip + 1;  // and our own frame
    if (got <= 0 || static_cast<std::size_t>(got) <= drop)
        return 0;
    const std::size_t count = static_cast<std::size_t>(got) - drop;
    std::memmove(frames, frames + drop, count * sizeof *frames);
    return count;
}

void* program_counter_of(const void* signal_context)
{
    if (!signal_context)
        return nullptr;
    const auto* context = static_cast<const ucontext_t*>(signal_context);
#if defined(__x86_64__)
    return reinterpret_cast<void*>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return reinterpret_cast<void*>(context->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<void*>(context->uc_mcontext.pc);
#else
    (void)context;
    return nullptr;
#endif
}

std::string code_address_name(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_sname || !info.dli_sname[0])
        return {};
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(info.dli_sname);
}

void prepare_call_frames()
{
    // The first backtrace loads the unwinder library; do it while the process is healthy.
    void* frame = nullptr;
    backtrace(&frame, 1);
}

}  // namespace platform
