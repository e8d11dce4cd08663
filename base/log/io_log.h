#pragma once
// The "kovra.io" log channels, one per category, shared by the files, the object streams and
// the stream registries.

#include "base/log/log.h"

namespace kovra::io {

extern LogChannel io_info_log;     // "kovra.io", info
extern LogChannel io_warning_log;  // "kovra.io", warning
extern LogChannel io_error_log;    // "kovra.io", error

}  // namespace kovra::io
