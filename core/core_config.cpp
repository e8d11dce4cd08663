/*
 * Defines the shared configuration values, each with its key and default, and the core's log
 * channels.
 */
#include "core/core_config.h"

namespace kovra::game::core {

// Neither folder default ends in a separator, so a file name needs one put before it.
corvel::ConfigValueReadOnly<std::string> objects_folder("data/@objects_folder", "data\\Logic\\Objects");
corvel::ConfigValueReadOnly<std::string> objects_images_folder("data/@objects_images_folder", "data\\Gui\\Objects");
corvel::ConfigValueReadOnly<bool> decrease_calculations_in_debug_build("debug/@decrease_calculations_in_debug_build",
                                                                       false);

LogChannel profiles_log("Core.Profiles", LogChannel::info_flag);
LogChannel session_impl_log("Core.Session_Impl_", LogChannel::info_flag);

}  // namespace kovra::game::core
