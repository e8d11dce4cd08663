// Loaded into the program with LD_PRELOAD: a heap whose lock a fault leaves taken. After the
// process receives SIGUSR2, the next call of the allocator (on whatever thread) takes the heap's
// lock and faults while holding it; every later call, on every thread, waits for that lock for
// ever. A crash report that allocates anywhere in its signal handler therefore never ends.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> g_armed{false};
std::atomic<bool> g_faulted{false};
pthread_mutex_t g_heap_lock = PTHREAD_MUTEX_INITIALIZER;
int* volatile g_nowhere = nullptr;

void enter_heap()
{
    if (!g_armed.load(std::memory_order_relaxed))
        return;
    if (!g_faulted.exchange(true)) {
        pthread_mutex_lock(&g_heap_lock);
        *g_nowhere = 1;  // the fault, with the lock taken
    }
    pthread_mutex_lock(&g_heap_lock);  // never given back
}

void arm(int) { g_armed.store(true); }

[[gnu::constructor]] void install_trigger()
{
    struct sigaction action {};
    action.sa_handler = &arm;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, nullptr);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size)
{
    enter_heap();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    enter_heap();
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    enter_heap();
    return __libc_realloc(block, size);
}

void free(void* block)
{
    enter_heap();
    __libc_free(block);
}

}  // extern "C"
