#pragma once
// Tells a hung program from a slow one: a thread that reads a count of drawn frames every so
// often and, when the count has not moved for the time allowed, calls the hang handler once.
// A random-input run uses it to end a program whose loop stopped drawing, with a report.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace kovra::game {

class FrameWatchdog {
public:
    // frames is called from the watchdog's thread and must be safe there; on_hang too.
    FrameWatchdog(std::function<std::uint64_t()> frames, std::chrono::milliseconds limit,
                  std::function<void(std::chrono::milliseconds stalled)> on_hang);
    // Stops the thread and waits for it.
    ~FrameWatchdog();
    FrameWatchdog(const FrameWatchdog&) = delete;
    FrameWatchdog& operator=(const FrameWatchdog&) = delete;

    [[nodiscard]] bool fired() const;

private:
    void watch();

    std::function<std::uint64_t()> m_frames;
    std::chrono::milliseconds m_limit;
    std::function<void(std::chrono::milliseconds)> m_on_hang;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_fired = false;
    std::thread m_thread;
};

// The hang handler of the program: says so on stderr, then raises SIGABRT on the thread that
// made it (the main loop's), whose crash handler writes that thread's call stack into the log
// before the process ends.
[[nodiscard]] std::function<void(std::chrono::milliseconds)> abort_thread_on_hang();

}  // namespace kovra::game
