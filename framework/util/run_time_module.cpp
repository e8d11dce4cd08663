/*
 * Finds loadable modules by base name and leaves opening and error texts to the platform layer.
 * Paths start from the executable's own folder, not from the current one.
 */
#include "framework/util/run_time_module.h"

#include "platform/process_paths.h"

#include <filesystem>

namespace Tulo {

std::string run_time_module_path(const std::string& name)
{
    const std::string program = platform::executable_path();
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return {};
    const std::string folder = program.substr(0, slash + 1);
    const std::string file = platform::module_file_name(name);
    // Beside the program in the build; an installed program keeps its modules in lib/kovra
    // (cmake/install.cmake).
    const std::string installed = folder + "../lib/kovra/" + file;
    std::error_code error;
    // The copy beside the program wins when both exist. With neither present, the path beside the
    // program is still returned, so a non-empty result does not prove that the file exists.
    if (!std::filesystem::exists(folder + file, error) && std::filesystem::exists(installed, error))
        return installed;
    return folder + file;
}

std::unique_ptr<RunTimeModule> open_run_time_module(const std::string& full_path)
{
    return platform::open_dynamic_library(full_path);
}

std::string run_time_module_error() { return platform::dynamic_library_error(); }

}  // namespace Tulo
