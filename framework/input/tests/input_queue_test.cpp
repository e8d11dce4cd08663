#include "framework/input/input_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tulo {
namespace {

// The queue keeps the input in order and drops only what its rules say: anything after a close,
// a second timer in a row, a second display or colour change while one waits.
TEST(InputQueue, KeepsTheOrderAndDropsWhatItsRulesSay)
{
    const InputEvent a = InputEvent::press(InputKind::key_down, 'A');
    const InputEvent b = InputEvent::press(InputKind::key_down, 'B');
    const InputEvent timer = InputEvent::notice(InputKind::timer, 100);
    const InputEvent close = InputEvent::notice(InputKind::close);
    const InputEvent display = InputEvent::notice(InputKind::display_change);
    const InputEvent colors = InputEvent::notice(InputKind::colors_change);
    const struct {
        const char* name;
        std::vector<InputEvent> pushed;
        std::vector<InputEvent> kept;
    } cases[] = {
        {"input in order", {a, b, a}, {a, b, a}},
        {"two timers in a row", {timer, timer, a, timer}, {timer, a, timer}},
        {"nothing after a close", {a, close, b, timer, close}, {a, close}},
        {"one display notice waits", {display, a, colors, display}, {display, a}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputQueue queue;
        for (const InputEvent& input : c.pushed)
            (void)queue.push(input);
        EXPECT_EQ(queue.size(), c.kept.size());
        std::vector<InputEvent> taken;
        while (const auto next = queue.take())
            taken.push_back(*next);
        EXPECT_EQ(taken, c.kept);
        EXPECT_TRUE(queue.empty());
    }
}

}  // namespace
}  // namespace Tulo
