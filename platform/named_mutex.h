#pragma once
// A mutex named across processes, for "one running instance": a lock file in the user's runtime
// folder ($XDG_RUNTIME_DIR, else the temporary folder) held with flock while the object lives.
// The system frees it when the process ends, however it ends.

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
    void close();
    [[nodiscard]] bool held() const { return m_descriptor >= 0; }

    // The lock file of a name; bytes other than letters, digits, '-' and '_' are written
    // as %XX so that a name never leaves the folder.
    [[nodiscard]] static std::string lock_file_path(std::string_view name);

private:
    int m_descriptor = -1;
};

}  // namespace platform
