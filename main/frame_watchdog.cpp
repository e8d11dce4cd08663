/*
 * Samples a frame counter from a background thread and times on the steady clock how long it has
 * stood still. At the limit the thread marks itself fired, calls the handler and ends; otherwise
 * the destructor sets the stop flag, wakes the thread and joins it. m_lock guards both flags.
 */
#include "main/frame_watchdog.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kovra::game {

FrameWatchdog::FrameWatchdog(std::function<std::uint64_t()> frames, std::chrono::milliseconds limit,
                             std::function<void(std::chrono::milliseconds)> on_hang)
    : m_frames(std::move(frames)), m_limit(limit), m_on_hang(std::move(on_hang))
{
    m_thread = std::thread([this] { watch(); });
}

FrameWatchdog::~FrameWatchdog()
{
    {
        std::lock_guard guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool FrameWatchdog::fired() const
{
    std::lock_guard guard(m_lock);
    return m_fired;
}

void FrameWatchdog::watch()
{
    using clock = std::chrono::steady_clock;
    // Looked at several times within the limit, so that a stall is seen soon after it passes.
    const auto period = std::max(m_limit / 8, std::chrono::milliseconds(1));
    std::uint64_t last = m_frames();
    auto moved_at = clock::now();
    std::unique_lock lock(m_lock);
    while (!m_stop) {
        // Stopping ends the wait at once. With a limit of 8 s the period is 1 s, so a stall is
        // acted on within about 1 s of reaching the limit.
        m_wake.wait_for(lock, period, [this] { return m_stop; });
        if (m_stop)
            break;
        const std::uint64_t now_frames = m_frames();
        const auto now = clock::now();
        if (now_frames != last) {
            last = now_frames;
            moved_at = now;
            continue;
        }
        const auto stalled = std::chrono::duration_cast<std::chrono::milliseconds>(now - moved_at);
        if (stalled >= m_limit) {
            m_fired = true;
            // Released first because the handler may block for long, as the one below does for 20
            // s, and fired() would wait on the lock meanwhile.
            lock.unlock();
            m_on_hang(stalled);
            return;
        }
    }
}

std::function<void(std::chrono::milliseconds)> abort_thread_on_hang()
{
    // Taken here, not inside the lambda, which runs on the watchdog's thread and would name that
    // one instead.
    const pthread_t loop_thread = pthread_self();
    return [loop_thread](std::chrono::milliseconds stalled) {
        std::fprintf(stderr, "kovra: hang: no frame drawn for %lld s\n", static_cast<long long>(stalled.count() / 1000));
        std::fflush(stderr);
        pthread_kill(loop_thread, SIGABRT);
        // A loop stuck where the crash handler cannot run (its log lock held) still ends.
        std::this_thread::sleep_for(std::chrono::seconds(20));
        std::_Exit(3);
    };
}

}  // namespace kovra::game
