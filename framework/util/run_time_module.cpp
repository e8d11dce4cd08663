#include "framework/util/run_time_module.h"

#include "platform/process_paths.h"

namespace Tulo {

std::string run_time_module_path(const std::string& name)
{
    const std::string program = platform::executable_path();
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return {};
    return program.substr(0, slash + 1) + platform::module_file_name(name);
}

std::unique_ptr<RunTimeModule> open_run_time_module(const std::string& full_path)
{
    return platform::open_dynamic_library(full_path);
}

std::string run_time_module_error() { return platform::dynamic_library_error(); }

}  // namespace Tulo
