#include "base/io/io_log.h"

#include "base/log.h"

namespace kovra::io {

// Function-level statics: streams may be used while other globals are still being built.
LogChannel& io_error_log()
{
    static LogChannel channel("kovra.io", LogChannel::error_flag);
    return channel;
}

LogChannel& io_warning_log()
{
    static LogChannel channel("kovra.io", LogChannel::warning_flag);
    return channel;
}

LogChannel& io_info_log()
{
    static LogChannel channel("kovra.io", LogChannel::info_flag);
    return channel;
}

}  // namespace kovra::io
