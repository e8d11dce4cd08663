/*
 * Defines three channels under one name, so one settings entry governs them.
 */
#include "base/log/io_log.h"

namespace kovra::io {

LogChannel io_info_log("kovra.io", LogChannel::info_flag);
LogChannel io_warning_log("kovra.io", LogChannel::warning_flag);
LogChannel io_error_log("kovra.io", LogChannel::error_flag);

}  // namespace kovra::io
