#pragma once
// The call stack of a thread as text for the log: "CallStack:", then one line per frame with
// the function's name (or its address when no name is known), innermost first, at most 512.
// The names are looked up in a helper thread that the writing thread waits for at most 5000 ms:
// a damaged process cannot hang the report, a walk cut off ends with the timeout line.

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace kovra {

class CallStack {
public:
    static constexpr std::size_t max_frames = 512;
    static constexpr std::chrono::milliseconds default_timeout{5000};
    // Names a code address; empty when it knows no name.
    using FrameNamer = std::function<std::string(const void* address)>;

    CallStack();
    // timeout: how long write() waits for the walk; namer: replaces the symbol lookup.
    explicit CallStack(std::chrono::milliseconds timeout, FrameNamer namer = {});
    ~CallStack();
    CallStack(const CallStack&) = delete;
    CallStack& operator=(const CallStack&) = delete;

    // The fault to walk from: a signal handler's context (its third argument). Without one,
    // write() walks from its caller.
    void set_context(const void* signal_context);
    // Return addresses taken earlier (by a signal handler, on the faulting thread), innermost
    // first, to write instead of the calling thread's; not copied, they must outlive write().
    void set_frames(void* const* frames, std::size_t count);

    // Takes the frames of the calling thread (or those given) and writes them into s through the
    // helper thread, flushing after every line. Returns s.
    std::ostream& write(std::ostream& s);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kovra
