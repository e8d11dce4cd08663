#pragma once
// Configuration values of the game data core that no single module owns (application store),
// and its log channels.

#include "base/config/config_value.h"
#include "base/log/log.h"

#include <string>

namespace kovra::game::core {

// Folder of the common object files and of "scalings.dat".
extern corvel::ConfigValueReadOnly<std::string> objects_folder;         // "data/@objects_folder"
// Folder of the object images: icons, parts, shadows.
extern corvel::ConfigValueReadOnly<std::string> objects_images_folder;  // "data/@objects_images_folder"
// Declared for the debug builds' configuration files; nothing reads it.
extern corvel::ConfigValueReadOnly<bool> decrease_calculations_in_debug_build;

// Named channels of the core; nothing writes to them yet, their settings are kept.
extern LogChannel profiles_log;      // "Core.Profiles"
extern LogChannel session_impl_log;  // "Core.Session_Impl_"

}  // namespace kovra::game::core
