/*
 * Works out the folders for the user's data, settings and state from environment variables,
 * falling back to the home folder. Each public function returns at the first variable it accepts,
 * so the order of the tests is the order of precedence. An empty result means no home was found
 * either.
 */
#include "platform/user_folders.h"

#include "platform/last_error.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Stops at one character so that the root "/" survives; "/data//" becomes "/data".
std::string without_trailing_separators(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string home_folder()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    // The call also returns 0 when the user has no entry, leaving found null, so both are tested.
    // The path lies in buffer and is copied into the returned string before buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    set_last_error(ENOENT);
    return {};
}

}  // namespace

std::string user_data_home()
{
    // A relative path is accepted here, unlike in the XDG variable below.
    if (const char* value = std::getenv("KOVRA_DATA_HOME"); value && value[0] != '\0')
        return without_trailing_separators(value);
    if (const char* value = std::getenv("XDG_DATA_HOME"); value && value[0] == '/')
        return without_trailing_separators(value);
    const std::string home = home_folder();
    if (home.empty())
        return {};
    return without_trailing_separators(home) + "/.local/share";
}

std::string user_config_home()
{
    if (const char* value = std::getenv("KOVRA_CONFIG_HOME"); value && value[0] != '\0')
        return without_trailing_separators(value);
    // Tested before XDG_CONFIG_HOME, so a test's folder wins over the user's own setting:
    // "/tmp/t/" gives "/tmp/t/config".
    if (const char* value = std::getenv("KOVRA_DATA_HOME"); value && value[0] != '\0')
        return without_trailing_separators(value) + "/config";
    if (const char* value = std::getenv("XDG_CONFIG_HOME"); value && value[0] == '/')
        return without_trailing_separators(value);
    const std::string home = home_folder();
    if (home.empty())
        return {};
    return without_trailing_separators(home) + "/.config";
}

std::string user_state_home()
{
    if (const char* value = std::getenv("KOVRA_DATA_HOME"); value && value[0] != '\0')
        return without_trailing_separators(value) + "/state";
    if (const char* value = std::getenv("XDG_STATE_HOME"); value && value[0] == '/')
        return without_trailing_separators(value);
    const std::string home = home_folder();
    if (home.empty())
        return {};
    return without_trailing_separators(home) + "/.local/state";
}

}  // namespace platform
