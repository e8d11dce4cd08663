// Program entry. For now: start the foundation, write a record to the log and say where it went.

#include "base/log.h"

#include <cstdio>

int main(int, char**)
{
    kovra::info_log << "kovra started" << std::endl;
    std::puts("kovra: the foundation is up; the game itself is not built yet.");
    return 0;
}
