#pragma once
// A virtual X server of one test's own (Xvfb) for runs in a real SDL window: the server picks a
// display number no other server holds (so tests side by side never meet), with a light window
// manager when asked, and is ended with the test. Input reaches it as from a mouse and a keyboard
// (the XTest extension); the screen can be read back.

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform::testing {

class VirtualDisplay {
public:
    struct Options {
        int width = 1280;
        int height = 1024;
        bool window_manager = false;
    };
    explicit VirtualDisplay(Options options);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False when Xvfb could not start (failure() says why). A window manager that does not
    // come up is a failure of the run, not of the machine: started() is true, manager_failure()
    // says what went wrong.
    [[nodiscard]] bool started() const { return m_connection != nullptr; }
    [[nodiscard]] const std::string& failure() const { return m_failure; }
    [[nodiscard]] const std::string& manager_failure() const { return m_manager_failure; }
    // ":N", for DISPLAY.
    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] int width() const { return m_options.width; }
    [[nodiscard]] int height() const { return m_options.height; }

    // The pointer moves to the screen point; a click presses and lets go of the left button
    // there; text is typed key by key (ASCII letters, digits and spaces); a key is pressed and
    // let go by its X name ("Return", "Escape", "F4"), with Alt held when asked.
    void move(int x, int y);
    void click(int x, int y);
    void type(std::string_view text);
    void key(const char* name, bool alt = false);

    // The screen's pixels, 0xFFRRGGBB, rows top down.
    [[nodiscard]] std::vector<std::uint32_t> screen() const;

private:
    void start_window_manager();
    void stop(pid_t& process);

    Options m_options;
    std::string m_name;
    std::string m_failure;
    std::string m_manager_failure;
    pid_t m_server = -1;
    pid_t m_manager = -1;
    void* m_connection = nullptr;  // the test's own Display*
};

}  // namespace platform::testing
