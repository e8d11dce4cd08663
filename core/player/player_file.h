#pragma once
// Saving and loading the player's files (profiles, statistics, results) so that their data is
// never lost: a file is written whole to a temporary file beside it and renamed over the old
// one; a damaged file is kept aside ("<file>.bad", "<file>.1.bad", ...) for the player, and a
// file that could not be read nor kept aside is never written over.

#include "platform/damaged_file.h"
#include "base/base_fwd.h"
#include "base/files/save_failure.h"

#include <functional>
#include <string>
#include <vector>

namespace kovra::game::core {

enum class PlayerFileLoad {
    missing,  // no file: nothing was read
    loaded,   // read whole
    damaged,  // truncated, of a newer version or with bytes after its content: kept aside
              // under a ".bad" name, so the path is free
    refused,  // not read and left where it is: it could not be opened (no permission, or a
              // folder, named pipe or device stands there), or it is damaged and could not be
              // kept aside. Writing over it is refused until a read finds the path usable.
};

// Damaged copies are kept by the platform's rule for every file of the user's.
using platform::damaged_file_name;
using platform::kDamagedCopies;

// One player file and what its last read found.
class PlayerFile {
public:
    explicit PlayerFile(std::string path = {}) : m_path(std::move(path)) {}

    [[nodiscard]] const std::string& path() const { return m_path; }
    // Another file: forgets what was found of the old one.
    void set_path(std::string path);

    // Reads the object stream file through read_body, with failures of the stream thrown
    // (mask 13). The caller's data must be left as it was when the answer is not `loaded`;
    // read_body should therefore read into new data and hand it over only at its end.
    PlayerFileLoad read(const std::function<void(io::IStream&)>& read_body);
    // Writes the stream header, then what write_body writes (a stream failure throws out of
    // it); folders are created. False when the file could not be written, the old file then
    // unchanged, or when the last read left an unread file in place: logged with the reason
    // and told to the player (tell_save_failure).
    [[nodiscard]] bool write(const std::function<void(io::OStream&)>& write_body);

    // What the last read found wrong, naming the file (and where it was kept); empty when the
    // file was read whole or missing.
    [[nodiscard]] const std::string& problem() const { return m_problem; }
    // The last read left a file in place that it could not read (`refused`).
    [[nodiscard]] bool write_refused() const { return m_write_refused; }

private:
    PlayerFileLoad refuse(const std::string& why);

    std::string m_path;
    std::string m_problem;
    bool m_write_refused = false;
};

// Ends a read_body that found the content damaged, saying why.
[[noreturn]] void throw_damaged(const std::string& why);

// Failed saves are told through the process-wide handler of base/files/save_failure.h.
using kovra::SaveFailureReport;
using kovra::tell_save_failure;

// Tells the player in one box what the reads of their files found wrong (the problems of
// PlayerFile; empty ones are left out, and without any nothing is shown): the log alone would
// keep it from the player, and the next run starts a new log.
void show_load_problems(const std::vector<std::string>& problems);

}  // namespace kovra::game::core
