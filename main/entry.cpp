// Program entry. Until the game application exists it starts the foundation only: the
// program's folder becomes the current folder, the log settings are read at the first record,
// one record per category is written, and the program says where its log went.

#include "base/crash_handler.h"
#include "base/file_operations.h"
#include "base/log.h"
#include "base/process_paths.h"
#include "base/profiler.h"
#include "base/report.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The program's folder holds its log and log settings, as it will hold the game's data.
void enter_program_folder()
{
    const std::string program = kovra::module_file_path();
    const kovra::PathParts parts = kovra::split_path(program);
    if (parts.folder.empty())
        return;
    std::error_code ignored;
    std::filesystem::current_path(std::string(parts.folder), ignored);
}

int run()
{
    enter_program_folder();
    const std::string folder = kovra::current_directory();
    const std::string settings = folder + "/" + kovra::log_settings_file_name();
    const std::string log = folder + "/" + kovra::log_file_name();

    kovra::info_log << "kovra started in " << folder << std::endl;  // reads the log settings
    kovra::warning_log << "only the foundation runs; the game itself is not built yet" << std::endl;
    kovra::error_log << "no error: this record shows how errors are written" << '\n'
                     << "continuation lines stand under the first line's text" << std::endl;
    kovra::flush_logs();

    std::printf("kovra: log settings %s %s\n", settings.c_str(),
                kovra::file_exists(settings) ? "read" : "not present (every record is written)");
    if (kovra::file_exists(log))
        std::printf("kovra: log written to %s\n", log.c_str());
    else
        std::printf("kovra: no log written (%s could not be created, or the settings silence every record)\n",
                    log.c_str());
    return 0;
}

}  // namespace

int main(int, char**)
{
    kovra::install_unhandled_exception_filter();
    const kovra::ProfileScope scope("Main");
    try {
        return run();
    } catch (const std::exception& e) {
        kovra::report_exception_box(e, kovra::report_type_ok);
    } catch (...) {
        kovra::report_error("unknown exception", "kovra", kovra::report_type_ok);
    }
    return 1;
}
