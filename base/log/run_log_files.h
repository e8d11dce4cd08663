#pragma once
// This run's own log files, in the user's log folder "<state home>/<program>/": the log and the
// profiler's report. A run holds a slot of the folder (its lock file) from its first log on to
// its end, and on taking it moves that slot's older files one number up ("kovra.log" to
// "kovra.1.log" ... "kovra.9.log", the oldest dropped), so no run truncates or moves another's.
// The first run takes slot 1 ("kovra.log", "profile.log"); a run beside it slot 2
// ("kovra-2.log", "profile-2.log"), and so on.

#include <string>

namespace kovra {

struct RunLogFiles {
    std::string folder;   // ends with "/"; empty when the user has no home
    std::string log;      // full paths; empty when no slot could be had
    std::string profile;
};

// Chosen, locked and rotated on the first call, then kept for the run. A folder that cannot be
// made or locked is said once on the error output, and the run goes on without log files. Logs
// nothing itself: the default log's creation calls it.
const RunLogFiles& run_log_files();

// The user's log folder of this program: platform::user_state_home() followed by the program's
// base name and "/"; empty without a home.
[[nodiscard]] std::string user_log_folder();

// The file names of one slot: "<stem>.log" becomes "<stem>.1.log", each "<stem>.N.log" becomes
// "<stem>.N+1.log", and "<stem>.<kept>.log" is dropped. Missing files are skipped.
void rotate_log_files(const std::string& folder, const std::string& stem, int kept = 9);

}  // namespace kovra
