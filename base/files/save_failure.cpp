/*
 * Passes the text of a failed save to one replaceable handler; SaveFailureReport installs itself
 * as that handler and puts the former one back when it goes. Reports must therefore end in the
 * reverse order of their construction, or a handler pointing to a destroyed report could be put
 * back.
 */
#include "base/files/save_failure.h"

#include "base/log/log.h"
#include "platform/last_error.h"
#include "platform/message_box.h"
#include "platform/path_resolver.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace kovra {

namespace {

SaveFailureHandler& save_failure_handler()
{
    // Built on first use, so a handler can be set or called even from another file's static
    // initialisers.
    static SaveFailureHandler handler;
    return handler;
}

}  // namespace

SaveFailureHandler set_save_failure_handler(SaveFailureHandler handler)
{
    return std::exchange(save_failure_handler(), std::move(handler));
}

void tell_save_failure(const std::string& problem)
{
    if (const SaveFailureHandler& handler = save_failure_handler())
        handler(problem);
}

void report_failed_save(const std::string& path, const std::string& why)
{
    const std::string problem = "Cannot save \"" + platform::normalize_separators(path) + "\": " + why;
    error_log << problem << std::endl;
    tell_save_failure(problem);
}

std::string last_save_reason(const std::string& otherwise)
{
    // Call this straight after the failed operation: a later library call may change errno.
    const int code = errno;
    return code ? platform::error_text(static_cast<std::uint32_t>(code)) : otherwise;
}

SaveFailureReport::SaveFailureReport()
    : m_previous(set_save_failure_handler([this](const std::string& problem) { tell(problem); }))
{
}

SaveFailureReport::~SaveFailureReport()
{
    (void)set_save_failure_handler(std::move(m_previous));
}

void SaveFailureReport::tell(const std::string& problem)
{
    if (std::find(m_failures.begin(), m_failures.end(), problem) != m_failures.end())
        return;  // told already
    // Recorded before the box opens, so the same problem arriving meanwhile is not shown twice.
    m_failures.push_back(problem);
    (void)platform::message_box(("Your progress could not be saved.\n" + problem).c_str(), "Error",
                                platform::mb_ok | platform::mb_iconerror);
}

}  // namespace kovra
