#pragma once
// A save of the player's that failed (a player file, the painting, the user's settings), naming
// the file and the reason, reaches the player through one process-wide handler, which the
// application installs for its run (the game shows its box and ends a run nobody watched with a
// failing status). Saves fail from any layer and at any moment, the end of the program
// included, as error reports do. Without a handler the failure is only logged, by its writer.

#include <functional>
#include <string>
#include <vector>

namespace kovra {

using SaveFailureHandler = std::function<void(const std::string& problem)>;
// Installs the handler and returns the previous one; empty removes it.
SaveFailureHandler set_save_failure_handler(SaveFailureHandler handler);
void tell_save_failure(const std::string& problem);

// "Cannot save "PATH": WHY", the path as the player finds it on disk, logged on the error channel
// and told (tell_save_failure).
void report_failed_save(const std::string& path, const std::string& why);
// Why the last file call failed, as the system says it ("No space left on device"); `otherwise`
// when it left no reason.
[[nodiscard]] std::string last_save_reason(const std::string& otherwise = "write failed");

// For the length of a run: tells the player of each failed save in a box (a problem told once,
// however often the same file fails the same way) and keeps every failure for the run's end.
class SaveFailureReport {
public:
    SaveFailureReport();
    ~SaveFailureReport();
    SaveFailureReport(const SaveFailureReport&) = delete;
    SaveFailureReport& operator=(const SaveFailureReport&) = delete;

    // What failed, each problem once, in the order they came.
    [[nodiscard]] const std::vector<std::string>& failures() const { return m_failures; }

private:
    void tell(const std::string& problem);

    std::vector<std::string> m_failures;
    SaveFailureHandler m_previous;
};

}  // namespace kovra
