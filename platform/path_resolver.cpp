/*
 * Finds the real spelling of a path whose letter case or separators may differ from the disk.
 * native() tries the path as written, then the cache, and last walks the components, searching a
 * folder only when the exact name is absent from it. resolve() adds a final existence check. The
 * mutex guards only the cache, so folder searches run without it and threads may repeat each
 * other's work harmlessly.
 */
#include "platform/path_resolver.h"

#include "platform/ascii_case.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// lstat does not follow a final link, so a dangling link still counts as an existing name.
bool name_exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` ignoring case; the first in byte order.
std::optional<std::string> find_entry_ignoring_case(const std::string& folder, std::string_view name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view candidate = entry->d_name;
        // readdir gives entries in no fixed order; keeping the smallest name makes the answer the
        // same each time when "Save" and "SAVE" both exist.
        if (equal_ignoring_ascii_case(candidate, name) && (!best || candidate < *best))
            best = std::string(candidate);
    }
    ::closedir(dir);
    return best;
}

std::string join(const std::string& folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string result = folder;
    if (result.back() != '/')
        result += '/';
    result += name;
    return result;
}

// Empty parts are skipped, so leading and trailing separators leave no trace here. The views point
// into the argument, which must outlive them.
std::vector<std::string_view> components(std::string_view normalized)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start < normalized.size()) {
        std::size_t end = normalized.find('/', start);
        if (end == std::string_view::npos)
            end = normalized.size();
        if (end > start)
            parts.push_back(normalized.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string current_folder_key()
{
    std::vector<char> buffer(4096);
    // getcwd reports ERANGE when the buffer is too small; it is doubled until the path fits. Other
    // errors give an empty key.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace

std::string normalize_separators(std::string_view path)
{
    std::string result;
    result.reserve(path.size());
    for (char c : path) {
        if (c == '\\')
            c = '/';
        if (c == '/' && !result.empty() && result.back() == '/')
            continue;
        result += c;
    }
    return result;
}

PathResolver::PathResolver(std::string base_folder) : m_base(std::move(base_folder))
{
    if (!m_base.empty())
        m_base = normalize_separators(m_base);
}

std::string PathResolver::native(std::string_view path)
{
    const std::string normalized = normalize_separators(path);
    const bool absolute = !normalized.empty() && normalized.front() == '/';
    const bool trailing = normalized.size() > 1 && normalized.back() == '/';
    const std::string root = absolute ? "/" : m_base;
    const std::string as_written = absolute ? normalized : (root.empty() ? normalized : join(root, normalized));
    // An exact match wins over the other spellings and costs one lstat. An empty path ends here
    // too, giving the base folder with a '/' or an empty string.
    if (normalized.empty() || name_exists(as_written))
        return as_written;

    // Relative entries depend on the folder they were found from.
    const std::string key = (absolute || !m_base.empty()) ? as_written : current_folder_key() + '\n' + as_written;
    {
        std::lock_guard guard(m_lock);
        if (const auto hit = m_cache.find(key); hit != m_cache.end()) {
            // The entry may have been deleted or renamed since it was cached; a stale one is
            // dropped and the search runs again.
            if (name_exists(hit->second))
                return hit->second;
            m_cache.erase(hit);
        }
    }

    std::string found = root;
    bool matched_all = true;
    for (const std::string_view part : components(normalized)) {
        std::string next = join(found, part);
        if (matched_all && !name_exists(next)) {
            if (const auto entry = find_entry_ignoring_case(found, part))
                next = join(found, *entry);
            else
                matched_all = false;  // the rest is kept as written
        }
        found = std::move(next);
    }
    // components() dropped the trailing separator, so it is put back.
    if (trailing)
        found += '/';
    // Partial matches are not cached: the missing file may be created later, perhaps in another
    // spelling.
    if (matched_all) {
        std::lock_guard guard(m_lock);
        m_cache[key] = found;
    }
    return found;
}

std::optional<std::string> PathResolver::resolve(std::string_view path)
{
    std::string found = native(path);
    if (found.empty() || !name_exists(found))
        return std::nullopt;
    return found;
}

PathResolver& path_resolver()
{
    static PathResolver resolver;
    return resolver;
}

}  // namespace platform
