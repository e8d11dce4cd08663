#pragma once
// The headless message boxes: each box is written to the debugger output and answered from a
// script of answers that a test queues; with the script empty, the style's first button
// (OK for OK/Cancel) is pressed. Every box shown is kept for the test to inspect.

#include "platform/message_box.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class HeadlessMessageBoxes {
public:
    struct Shown {
        std::string text;
        std::string caption;
        std::uint32_t style = 0;
        int answer = 0;
    };

    int show(const char* text, const char* caption, std::uint32_t style);
    // Answers for the next boxes, in order (button ids such as id_retry).
    void queue_answer(int id);
    [[nodiscard]] std::vector<Shown> shown() const;

    // A handler for set_message_box_handler that shows boxes here; this object must outlive
    // its installation.
    [[nodiscard]] MessageBoxHandler handler();

private:
    mutable std::mutex m_lock;
    std::deque<int> m_script;
    std::vector<Shown> m_shown;
};

}  // namespace platform
