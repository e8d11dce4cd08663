#pragma once
// The game's run-time modules (its own shared libraries, such as the layout editor's property
// window): found beside the program (or, installed, in lib/kovra beside its bin folder) by base
// name and opened by full path only.

#include "platform/dynamic_library.h"

#include <memory>
#include <string>

namespace Tulo {

using RunTimeModule = platform::DynamicLibrary;

// The full path of the module of that base name in the program's folder, else the installed
// one when that exists; empty when the program's folder is unknown.
[[nodiscard]] std::string run_time_module_path(const std::string& name);
// Null when it cannot be loaded; why is in run_time_module_error.
[[nodiscard]] std::unique_ptr<RunTimeModule> open_run_time_module(const std::string& full_path);
[[nodiscard]] std::string run_time_module_error();

}  // namespace Tulo
