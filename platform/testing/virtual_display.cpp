/*
 * Runs a private X server (Xvfb) as a child process, sends it synthetic mouse and keyboard input
 * through XTest and reads its screen back as pixels. The constructor spawns the server, waits for
 * the display number it reports, connects, and starts a window manager if asked. If the server
 * fails, m_failure holds the reason and there is no connection, so the input methods do nothing
 * and screen() returns no pixels. A window manager's failure goes to m_manager_failure and leaves
 * the display usable. The destructor takes things down in reverse order.
 */
#include "platform/testing/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace platform::testing {

namespace {

using namespace std::chrono_literals;

// A start on a busy machine takes a second or two; these only catch a server that never comes.
constexpr auto kServerStart = 60s;
constexpr auto kManagerStart = 60s;

Display* connection(void* handle)
{
    return static_cast<Display*>(handle);
}

// The environment of this process with DISPLAY naming the server (none: without DISPLAY).
std::vector<std::string> environment_for(const std::string& display)
{
    std::vector<std::string> entries;
    if (!display.empty())
        entries.push_back("DISPLAY=" + display);
    // The eight characters compared include the "=", so only DISPLAY itself is dropped and a name
    // that merely starts with it stays. Without this the child could get two DISPLAY entries.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0)
            entries.emplace_back(*entry);
    return entries;
}

// The result points into `texts`, which must outlive it unchanged; the closing null is how
// posix_spawn finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (std::string& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Starts a program found on the PATH with its output going to `output` (an open file); its
// pid, or -1 with errno.
pid_t spawn(std::vector<std::string> arguments, std::vector<std::string> environment, int output, int keep_fd = -1,
            int keep_as = -1)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files, output, STDERR_FILENO);
    // The actions run in order, and this one must come last: `output` may itself be descriptor
    // `keep_as`, which this overwrites. The copies dup2 makes stay open in the child, although the
    // originals are close-on-exec.
    if (keep_fd >= 0)
        posix_spawn_file_actions_adddup2(&files, keep_fd, keep_as);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv.front(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) {
        // posix_spawnp returns its error instead of setting errno. It is stored after the cleanup,
        // which could otherwise change it.
        errno = error;
        return -1;
    }
    return pid;
}

// True means the child has also been reaped: its pid may be reused, so the caller must forget it
// and not signal it again.
bool has_ended(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

std::string file_text(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

VirtualDisplay::VirtualDisplay(Options options) : m_options(options)
{
    // The server's own words go to a file of its own, read back when it fails.
    char log_path[] = "/tmp/kovra-xvfb-XXXXXX";
    const int log = mkostemp(log_path, O_CLOEXEC);
    int ready[2] = {-1, -1};
    // When the log failed, pipe2 is not tried and errno is still the log's. The message is built
    // before close() and unlink() can change errno.
    if (log < 0 || pipe2(ready, O_CLOEXEC) != 0) {
        m_failure = std::string("Xvfb cannot start: ") + std::strerror(errno);
        if (log >= 0)
            close(log);
        unlink(log_path);
        return;
    }
    // The server writes the display number it took to descriptor 3 once it listens.
    const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
    // With -displayfd the server picks a free display number itself, so several of these can run
    // at once. -noreset keeps its state when the last client leaves.
    m_server = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
                     environment_for(""), log, ready[1], 3);
    // Saved before the close() calls below can overwrite it.
    const int spawn_error = errno;
    // With our copy of the write end closed, a server that dies gives an end of file at once,
    // instead of a wait until the deadline.
    close(ready[1]);
    close(log);
    std::string number;
    if (m_server < 0) {
        m_failure = spawn_error == ENOENT ? "Xvfb is not installed (tools/setup.sh installs it)"
                                          : std::string("Xvfb cannot start: ") + std::strerror(spawn_error);
    } else {
        const auto deadline = std::chrono::steady_clock::now() + kServerStart;
        // The number counts only once its newline is in, as it may come in pieces: "1" and then
        // "07\n".
        while (number.empty() || number.back() != '\n') {
            pollfd wait{ready[0], POLLIN, 0};
            // Polls in slices of 200 ms so that the deadline is looked at even when nothing
            // arrives.
            if (std::chrono::steady_clock::now() > deadline || poll(&wait, 1, 200) < 0)
                break;
            char buffer[32];
            if (wait.revents == 0)
                continue;
            const ssize_t got = read(ready[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            number.append(buffer, static_cast<std::size_t>(got));
        }
        if (number.empty() || number.back() != '\n')
            m_failure = "Xvfb cannot start: " + file_text(log_path);
    }
    close(ready[0]);
    // The log has been read by now if it was needed; a running server keeps writing to its open
    // descriptor.
    unlink(log_path);
    if (!m_failure.empty()) {
        stop(m_server);
        return;
    }
    // Drops the newline: "99\n" becomes ":99".
    number.pop_back();
    m_name = ":" + number;
    m_connection = XOpenDisplay(m_name.c_str());
    if (!m_connection) {
        m_failure = "Xvfb started on " + m_name + " but cannot be reached";
        stop(m_server);
        return;
    }
    if (options.window_manager)
        start_window_manager();
}

VirtualDisplay::~VirtualDisplay()
{
    // The connection is closed while the server still runs: Xlib's default handler ends the whole
    // process when it finds the connection broken.
    stop(m_manager);
    if (m_connection)
        XCloseDisplay(connection(m_connection));
    stop(m_server);
}

void VirtualDisplay::start_window_manager()
{
    Display* d = connection(m_connection);
    // evilwm: small, and it keeps the full-screen state windows ask for. Xvfb has only the
    // server's built-in fonts.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    m_manager = spawn({"evilwm", "-fn", "fixed"}, environment_for(m_name), quiet);
    const int spawn_error = errno;
    close(quiet);
    if (m_manager < 0) {
        m_manager_failure = spawn_error == ENOENT ? "evilwm is not installed (tools/setup.sh installs it)"
                                                  : std::string("evilwm cannot start: ") + std::strerror(spawn_error);
        return;
    }
    // Up once it names itself on the root window.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const auto deadline = std::chrono::steady_clock::now() + kManagerStart;
    while (std::chrono::steady_clock::now() < deadline) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* value = nullptr;
        // A property that is not there yet still returns Success, only with no items, hence the
        // test of count.
        const bool named = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                              &count, &left, &value) == Success &&
                           count == 1;
        if (value)
            XFree(value);
        if (named)
            return;
        if (has_ended(m_manager)) {
            // Already reaped by has_ended(), so stop() must not signal this pid.
            m_manager = -1;
            m_manager_failure = "evilwm ended at its start";
            return;
        }
        std::this_thread::sleep_for(50ms);
    }
    // The process may still be running; m_manager keeps its pid for the destructor to stop.
    m_manager_failure = "evilwm did not come up";
}

void VirtualDisplay::stop(pid_t& process)
{
    // Besides a child never started, this keeps 0 and -1 from kill(), where they mean a whole
    // process group or every process it may signal.
    if (process <= 0)
        return;
    kill(process, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!has_ended(process)) {
        if (std::chrono::steady_clock::now() > deadline) {
            // SIGKILL cannot be ignored, so the blocking wait that reaps the child comes to an
            // end.
            kill(process, SIGKILL);
            waitpid(process, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    process = -1;
}

void VirtualDisplay::move(int x, int y)
{
    if (!m_connection)
        return;
    // Screen -1 means the one the pointer is on. XSync waits until the server has handled the
    // event, not until a client has.
    XTestFakeMotionEvent(connection(m_connection), -1, x, y, CurrentTime);
    XSync(connection(m_connection), False);
}

void VirtualDisplay::click(int x, int y)
{
    if (!m_connection)
        return;
    Display* d = connection(m_connection);
    move(x, y);
    // The pauses give the program under the pointer time to see the motion before the press, and
    // the press before the release.
    std::this_thread::sleep_for(150ms);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(100ms);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}

// Types ASCII letters, digits and spaces and skips the rest: "a-b" types "ab".
void VirtualDisplay::type(std::string_view text)
{
    for (const char c : text) {
        const char name[2] = {c, 0};
        if (c == ' ')
            key("space");
        else if (std::isalnum(static_cast<unsigned char>(c)))
            key(name);
    }
}

// Takes an X keysym name, such as "a" or "Return". Shift is added only for a single capital: "B"
// gets it, "Return" does not. A name with no key on the map sends nothing.
void VirtualDisplay::key(const char* name, bool alt)
{
    if (!m_connection)
        return;
    Display* d = connection(m_connection);
    const KeySym symbol = XStringToKeysym(name);
    const KeyCode code = XKeysymToKeycode(d, symbol);
    if (code == 0)
        return;
    // The keyboard map holds capitals on the shifted level of their key.
    const bool shift = std::strlen(name) == 1 && std::isupper(static_cast<unsigned char>(name[0]));
    const KeyCode shift_key = XKeysymToKeycode(d, XK_Shift_L);
    const KeyCode alt_key = XKeysymToKeycode(d, XK_Alt_L);
    // Modifiers go down before the key and come up after it in reverse order, so none stays held
    // for the next call.
    if (shift)
        XTestFakeKeyEvent(d, shift_key, True, CurrentTime);
    if (alt)
        XTestFakeKeyEvent(d, alt_key, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(60ms);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (alt)
        XTestFakeKeyEvent(d, alt_key, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(d, shift_key, False, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(120ms);
}

// Row by row from the top left: pixel (x, y) is at y * width + x, with the top byte set to opaque,
// so 0x123456 becomes 0xFF123456.
std::vector<std::uint32_t> VirtualDisplay::screen() const
{
    std::vector<std::uint32_t> pixels;
    if (!m_connection)
        return pixels;
    Display* d = connection(m_connection);
    // The size must lie within the server's screen or X refuses the request; both come from the
    // same options.
    XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(m_options.width),
                              static_cast<unsigned>(m_options.height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(m_options.width) * static_cast<std::size_t>(m_options.height));
    for (int y = 0; y < m_options.height; ++y)
        for (int x = 0; x < m_options.width; ++x)
            pixels.push_back(0xFF000000u | (static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu));
    XDestroyImage(image);
    return pixels;
}

}  // namespace platform::testing
