#pragma once
// The "kovra.io" log channels of the object streams and their registries, one per category.

namespace kovra {
class LogChannel;
}

namespace kovra::io {

LogChannel& io_error_log();
LogChannel& io_warning_log();
LogChannel& io_info_log();

}  // namespace kovra::io
