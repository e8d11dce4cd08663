#include "base/debug/call_stack.h"

#include "platform/call_frames.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <ostream>
#include <system_error>
#include <thread>
#include <vector>

namespace kovra {

namespace {
// Frames taken above the limit, so that the report's own frames can be dropped first.
constexpr std::size_t kSpareFrames = 64;

// What the walker hands to the writer. Shared, so that a walker cut off by the watchdog can
// finish (or hang) without touching the writer's stream or stack.
struct Walk {
    std::vector<void*> frames;
    bool first_is_exact = false;  // the fault's own address, not a return address
    CallStack::FrameNamer namer;

    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::string> pieces;
    bool done = false;
};

std::string frame_line(const Walk& walk, std::size_t index)
{
    const auto* address = static_cast<const char*>(walk.frames[index]);
    // A return address may already lie past the end of its (no-return) function.
    const void* inside = (index == 0 && walk.first_is_exact) ? address : address - 1;
    std::string name = walk.namer(inside);
    if (name.empty()) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%08llX",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
        name = text;
    }
    // A demangled C++ name carries its own parameter list; a plain name gets an empty one.
    name += name.find('(') == std::string::npos ? "();\n" : ";\n";
    return name;
}

void walk_frames(Walk& walk)
{
    const auto hand_over = [&walk](std::string piece) {
        std::lock_guard guard(walk.lock);
        walk.pieces.push_back(std::move(piece));
        walk.changed.notify_all();
    };
    hand_over("\nCallStack:\n\n");
    for (std::size_t i = 0; i < walk.frames.size(); ++i)
        hand_over(frame_line(walk, i));
    hand_over("\n");
    std::lock_guard guard(walk.lock);
    walk.done = true;
    walk.changed.notify_all();
}

// Writes what the walker has handed over until it is done or the deadline passes.
// Returns false when the deadline passed first.
bool relay(Walk& walk, std::ostream& s, std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock guard(walk.lock);
    for (;;) {
        if (!walk.changed.wait_until(guard, deadline, [&walk] { return walk.done || !walk.pieces.empty(); }))
            return false;
        while (!walk.pieces.empty()) {
            const std::string piece = std::move(walk.pieces.front());
            walk.pieces.pop_front();
            guard.unlock();
            s << piece << std::flush;
            guard.lock();
        }
        if (walk.done)
            return true;
    }
}
}  // namespace

struct CallStack::Impl {
    std::chrono::milliseconds timeout = default_timeout;
    FrameNamer namer;
    const void* context = nullptr;
    void* const* frames = nullptr;
    std::size_t frame_count = 0;
};

CallStack::CallStack() : CallStack(default_timeout) {}

CallStack::CallStack(std::chrono::milliseconds timeout, FrameNamer namer) : m_impl(std::make_unique<Impl>())
{
    m_impl->timeout = timeout;
    m_impl->namer = namer ? std::move(namer) : FrameNamer(&platform::code_address_name);
}

CallStack::~CallStack() = default;

void CallStack::set_context(const void* signal_context)
{
    m_impl->context = signal_context;
}

void CallStack::set_frames(void* const* frames, std::size_t count)
{
    m_impl->frames = frames;
    m_impl->frame_count = count;
}

[[gnu::noinline]] std::ostream& CallStack::write(std::ostream& s)
{
    auto walk = std::make_shared<Walk>();
    walk->namer = m_impl->namer;

    // The frames must be taken on the thread they belong to; only the naming moves away.
    void* own[max_frames + kSpareFrames];
    void* const* frames = m_impl->frames;
    std::size_t count = m_impl->frame_count;
    std::size_t first = 0;
    if (!frames) {
        count = platform::capture_call_frames(own, std::size(own));
        frames = own;
        first = std::min<std::size_t>(1, count);  // this function's own frame
    }
    if (const void* fault = platform::program_counter_of(m_impl->context)) {
        // Below the fault lie the signal handler's frames: start at the faulting instruction.
        const auto at = std::find(frames, frames + count, fault);
        if (at != frames + count) {
            first = static_cast<std::size_t>(at - frames);
            walk->first_is_exact = true;
        }
    }
    walk->frames.assign(frames + first, frames + std::min(count, first + max_frames));

    const auto deadline = std::chrono::steady_clock::now() + m_impl->timeout;
    std::thread walker;
    try {
        walker = std::thread([walk] { walk_frames(*walk); });
    } catch (const std::system_error&) {
        walk_frames(*walk);  // no thread to be had: walk here, without the watchdog
    }
    if (relay(*walk, s, deadline)) {
        if (walker.joinable())
            walker.join();
        return s;
    }
    walker.detach();  // never killed: it ends on its own, or with the process
    s << '\n' << std::flush;
    s << "CallStack - log timeout error ( " << m_impl->timeout.count() << " ms )" << '\n' << std::flush;
    return s;
}

}  // namespace kovra
