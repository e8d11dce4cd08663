#pragma once
// The start of a fuzz target that logs nothing: every damaged input would add its lines, and the
// log would fill the disk. A target includes this once, from its one source, as its
// initialisation (it defines LLVMFuzzerInitialize).

#include "base/log/log_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kovra::global_log_settings().off = 1;
    return 0;
}
