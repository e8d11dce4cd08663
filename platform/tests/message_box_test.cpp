/*
 * Checks how message box style bits turn into buttons and a default answer, and what comes back
 * when a handler, a script or nothing answers the box. The output sink and the handler are shared
 * settings that outlive a test, so the fixture swaps in its own and puts the old ones back. A
 * handler's return value becomes the caller's answer.
 */
#include "platform/debug_output.h"
#include "platform/headless/headless_message_boxes.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Captures the debugger output and removes any installed box handler for one test.
class MessageBoxTest : public ::testing::Test {
protected:
    // Both setters return what was installed before, which is kept for TearDown. An empty handler
    // means none.
    void SetUp() override
    {
        m_previous_sink = set_debug_output_sink([this](std::string_view text) { m_output += text; });
        m_previous_handler = set_message_box_handler({});
    }
    // The sink holds this, so it must be taken out before the fixture is destroyed.
    void TearDown() override
    {
        set_debug_output_sink(std::move(m_previous_sink));
        set_message_box_handler(std::move(m_previous_handler));
    }
    std::string m_output;

private:
    DebugOutputSink m_previous_sink;
    MessageBoxHandler m_previous_handler;
};

TEST_F(MessageBoxTest, ButtonsAndTheDefaultFollowTheStyleBits)
{
    struct Case {
        std::uint32_t style;
        std::vector<int> ids;
        int default_id;  // what a box nobody answers returns
    };
    // The default-button bits pick by position, and a position past the last button falls back to
    // the first: mb_yesno with mb_defbutton2 gives id_no, while mb_ok with mb_defbutton3 gives
    // id_ok.
    const Case cases[] = {
        {mb_ok | mb_iconerror | mb_setforeground | mb_topmost, {id_ok}, id_ok},
        {mb_ok | mb_defbutton3, {id_ok}, id_ok},  // no third button: the first
        {mb_okcancel, {id_ok, id_cancel}, id_ok},
        {mb_abortretryignore | mb_defbutton2, {id_abort, id_retry, id_ignore}, id_retry},
        {mb_yesnocancel | mb_defbutton3, {id_yes, id_no, id_cancel}, id_cancel},
        {mb_yesno, {id_yes, id_no}, id_yes},
        {mb_yesno | mb_defbutton2 | mb_iconquestion, {id_yes, id_no}, id_no},
        {mb_retrycancel, {id_retry, id_cancel}, id_retry},
        {mb_canceltrycontinue, {id_cancel, id_tryagain, id_continue}, id_cancel},
    };
    for (const Case& c : cases) {
        const MessageBoxButtons buttons = message_box_buttons(c.style);
        EXPECT_EQ(std::vector<int>(buttons.ids, buttons.ids + buttons.count), c.ids) << "style " << c.style;
        EXPECT_EQ(message_box_default_answer(c.style), c.default_id) << "style " << c.style;
    }
}

TEST_F(MessageBoxTest, WithoutHandlerTheTextGoesToTheDebuggerOutputAndNoButtonIsPressed)
{
    EXPECT_EQ(message_box("Disk full", "Error", mb_ok), id_none);
    EXPECT_EQ(m_output, "Error: Disk full\n");
}

TEST_F(MessageBoxTest, InstalledHandlerReceivesTheBoxAndAnswers)
{
    std::string seen;
    std::uint32_t seen_style = 0;
    set_message_box_handler([&](const char* text, const char* caption, std::uint32_t style, void*) {
        seen = std::string(caption) + "|" + text;
        seen_style = style;
        return int(id_retry);
    });
    // A null text must reach the handler as an empty string, since the handler appends it to a
    // std::string, where a null pointer is undefined behaviour.
    EXPECT_EQ(message_box(nullptr, "Caption", mb_retrycancel | mb_iconerror), id_retry);
    EXPECT_EQ(seen, "Caption|");
    // mb_retrycancel (0x5) and mb_iconerror (0x10) arrive combined and unchanged.
    EXPECT_EQ(seen_style, 0x15u);
}

TEST_F(MessageBoxTest, HeadlessAnswersFromItsScriptThenWithTheFirstButton)
{
    HeadlessMessageBoxes boxes;
    set_message_box_handler(boxes.handler());
    // Answers are used up in order; from the third box on the queue is empty and the first button
    // answers.
    boxes.queue_answer(id_ignore);
    boxes.queue_answer(id_cancel);

    EXPECT_EQ(message_box("a", "A", mb_abortretryignore), id_ignore);
    EXPECT_EQ(message_box("b", "B", mb_okcancel), id_cancel);
    EXPECT_EQ(message_box("c", "C", mb_okcancel), id_ok);
    EXPECT_EQ(message_box("d", "D", mb_retrycancel), id_retry);

    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].text, "b");
    EXPECT_EQ(shown[1].caption, "B");
    EXPECT_EQ(shown[1].style, std::uint32_t(mb_okcancel));
    EXPECT_EQ(shown[1].answer, id_cancel);
    EXPECT_EQ(m_output, "[message box] A: a\n[message box] B: b\n[message box] C: c\n[message box] D: d\n");
}

TEST_F(MessageBoxTest, DebuggerPresenceCanBeOverriddenAndRestored)
{
    const bool system_answer = is_debugger_present();
    // Overriding with the opposite of the real answer shows an effect with or without a debugger
    // attached; nullopt then drops the override, so later tests see the system's answer.
    override_debugger_present(!system_answer);
    EXPECT_EQ(is_debugger_present(), !system_answer);
    override_debugger_present(std::nullopt);
    EXPECT_EQ(is_debugger_present(), system_answer);
}

}  // namespace
}  // namespace platform
