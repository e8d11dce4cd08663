#include "platform/random.h"

namespace platform {

namespace {
// Per thread, as in the Windows C library: a loading thread that draws never disturbs the
// main thread's sequence.
thread_local Random t_random;
}  // namespace

void srand(std::uint32_t seed)
{
    t_random.seed(seed);
}

int rand()
{
    return t_random.next();
}

}  // namespace platform
