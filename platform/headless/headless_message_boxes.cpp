/*
 * Answers message boxes at once, taking queued ids in order, and records them. One lock covers
 * both the script and the record.
 */
#include "platform/headless/headless_message_boxes.h"

#include "platform/debug_output.h"

namespace platform {

int HeadlessMessageBoxes::show(const char* text, const char* caption, std::uint32_t style)
{
    // A null text or caption becomes an empty string, since std::string cannot be built from null.
    Shown box{text ? text : "", caption ? caption : "", style, 0};
    {
        std::lock_guard guard(m_lock);
        if (m_script.empty()) {
            box.answer = message_box_buttons(style).ids[0];
        } else {
            box.answer = m_script.front();
            m_script.pop_front();
        }
        m_shown.push_back(box);
    }
    // Logged after the lock is released, so slow output does not hold up other callers.
    output_debug_string("[message box] " + box.caption + ": " + box.text + "\n");
    return box.answer;
}

void HeadlessMessageBoxes::queue_answer(int id)
{
    std::lock_guard guard(m_lock);
    m_script.push_back(id);
}

std::vector<HeadlessMessageBoxes::Shown> HeadlessMessageBoxes::shown() const
{
    std::lock_guard guard(m_lock);
    return m_shown;
}

MessageBoxHandler HeadlessMessageBoxes::handler()
{
    return [this](const char* text, const char* caption, std::uint32_t style, void*) {
        return show(text, caption, style);
    };
}

}  // namespace platform
