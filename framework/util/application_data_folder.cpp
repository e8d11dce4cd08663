/*
 * Keeps one folder text for the process behind a mutex, so a reader copies it whole even while
 * another thread sets it.
 */
#include "framework/util/application_data_folder.h"

#include "framework/util/path_utils.h"

#include <mutex>

namespace Tulo {

namespace {
std::mutex g_lock;
std::string g_folder;
}  // namespace

std::string ApplicationDataFolder()
{
    std::lock_guard lock(g_lock);
    return g_folder;
}

void SetApplicationDataFolder(const std::string& folder)
{
    std::lock_guard lock(g_lock);
    g_folder = EnsureTrailingSeparator(folder, true);
}

}  // namespace Tulo
