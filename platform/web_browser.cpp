/*
 * Filters a web address and starts the desktop's opener on it as a child process; a refusal or
 * failed start returns false and sets the last error.
 */
#include "platform/web_browser.h"

#include "platform/ascii_case.h"
#include "platform/last_error.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

bool is_web_address(const std::string& url)
{
    const bool http = starts_with_ignoring_ascii_case(url, "http://");
    const bool https = starts_with_ignoring_ascii_case(url, "https://");
    if (!http && !https)
        return false;
    if (url.size() <= (https ? 8u : 7u))
        return false;  // no host
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

bool spawn_url_opener(const std::string& url)
{
    if (!is_web_address(url)) {
        set_last_error(EINVAL);
        return false;
    }
    std::vector<char> opener{'x', 'd', 'g', '-', 'o', 'p', 'e', 'n', 0};
    std::vector<char> address(url.begin(), url.end());
    address.push_back(0);
    char* argv[] = {opener.data(), address.data(), nullptr};
    pid_t child = 0;
    // The error number is the return value, not errno.
    const int error = posix_spawnp(&child, opener.data(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        set_last_error(static_cast<std::uint32_t>(error));
        return false;
    }
    // A child nobody waits for would stay a zombie; the pid is captured by value because the
    // thread can outlive this call.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace platform
