/*
 * Chooses where this run logs and moves older files aside. Slots 1 to 16 are tried in order and
 * the first whose lock can be taken is kept; its files are rotated only after that, because until
 * then another run may be writing them. Problems go to the error output, since the log is just
 * being created by the caller.
 */
#include "base/log/run_log_files.h"

#include "base/process_paths.h"
#include "platform/last_error.h"
#include "platform/named_mutex.h"
#include "platform/user_folders.h"

#include <cstdio>
#include <filesystem>

namespace kovra {

namespace {

// More runs than this at once in one log folder keep no log.
constexpr int kSlots = 16;

std::string slot_suffix(int slot)
{
    return slot == 1 ? std::string() : "-" + std::to_string(slot);
}

// Said on the error output: there is no log to say it in.
void say_no_log(const std::string& why)
{
    std::fprintf(stderr, "%s: no log is kept: %s\n", program_base_file_name("").c_str(), why.c_str());
}

RunLogFiles choose_run_log_files()
{
    RunLogFiles files;
    files.folder = user_log_folder();
    if (files.folder.empty()) {
        say_no_log("there is no home folder for the log folder");
        return files;
    }
    const std::string program = program_base_file_name("");
    // Held to the end of the process; the system frees the lock however the process ends.
    static auto* lock = new platform::NamedMutex;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string suffix = slot_suffix(slot);
        const platform::NamedMutex::Result taken = lock->create_in(files.folder, program + suffix);
        // A slot held by another run leads to the next one; a failure ends the search, as all
        // slots share the folder.
        if (taken == platform::NamedMutex::Result::already_exists)
            continue;
        if (taken == platform::NamedMutex::Result::failed) {
            say_no_log("the log folder \"" + files.folder +
                       "\" cannot be made or locked: " + platform::error_text(platform::last_error()));
            // The folder stays filled in here while log and profile are empty, so those names tell
            // whether there is a log.
            return files;
        }
        rotate_log_files(files.folder, program + suffix);
        rotate_log_files(files.folder, "profile" + suffix);
        files.log = files.folder + program + suffix + ".log";
        files.profile = files.folder + "profile" + suffix + ".log";
        return files;
    }
    say_no_log("the log folder \"" + files.folder + "\" is in use by " + std::to_string(kSlots) + " other runs");
    return files;
}

}  // namespace

const RunLogFiles& run_log_files()
{
    // Nothing called from here may log: the default log's creation could come back to this line,
    // and re-entering the initialization of a static is undefined.
    static const RunLogFiles files = choose_run_log_files();
    return files;
}

std::string user_log_folder()
{
    const std::string home = platform::user_state_home();
    return home.empty() ? std::string() : home + "/" + program_base_file_name("") + "/";
}

void rotate_log_files(const std::string& folder, const std::string& stem, int kept)
{
    namespace fs = std::filesystem;
    const auto numbered = [&](int n) { return fs::path(folder) / (stem + "." + std::to_string(n) + ".log"); };
    // Missing files are normal in the first runs; the error_code forms report them here and do not
    // throw.
    std::error_code ignored;
    fs::remove(numbered(kept), ignored);
    // Goes from the highest number down, so each target name is already free: with 3 kept, 3 is
    // removed, 2 becomes 3 and 1 becomes 2. Upwards, 1 would replace 2 before 2 had moved.
    for (int n = kept - 1; n >= 1; --n)
        fs::rename(numbered(n), numbered(n + 1), ignored);
    fs::rename(fs::path(folder) / (stem + ".log"), numbered(1), ignored);
}

}  // namespace kovra
