#pragma once
// A mutex named across processes, for "one running instance": a lock file held with flock while
// the object lives, either in the user's runtime folder ($XDG_RUNTIME_DIR, else the temporary
// folder) or inside a folder it guards. The system frees it when the process ends, however it ends.

#include <string>
#include <string_view>

namespace platform {

class NamedMutex {
public:
    NamedMutex() = default;
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    enum class Result { created, already_exists, failed };
    // Takes the mutex of that name. already_exists: another holder has it (this object then
    // holds nothing); failed: the lock file could not be made (last error kept).
    [[nodiscard]] Result create(std::string_view name);
    // Takes the mutex as the file "<name>.lock" inside the folder (made when missing), on the
    // folder's resolved path: every spelling of one folder (a link, "./", "..") meets one lock,
    // whatever the runtime folder. failed: the folder or the file could not be made or locked.
    [[nodiscard]] Result create_in(const std::string& folder, std::string_view name);
    void close();
    [[nodiscard]] bool held() const { return m_descriptor >= 0; }

    // The lock file of a name; bytes other than letters, digits, '-' and '_' are written
    // as %XX so that a name never leaves the folder.
    [[nodiscard]] static std::string lock_file_path(std::string_view name);

private:
    [[nodiscard]] Result take(const std::string& path);

    int m_descriptor = -1;
};

}  // namespace platform
