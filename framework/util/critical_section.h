#pragma once
// The framework's lock: a recursive mutex, entered and left by its users (or held with
// std::lock_guard / std::unique_lock, which it satisfies).

#include <mutex>

namespace Tulo {

class CriticalSection {
public:
    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }
    [[nodiscard]] bool TryEnter() { return m_mutex.try_lock(); }

    void lock() { Enter(); }
    void unlock() { Leave(); }
    [[nodiscard]] bool try_lock() { return TryEnter(); }

private:
    std::recursive_mutex m_mutex;
};

}  // namespace Tulo
