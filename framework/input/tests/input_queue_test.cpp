#include "framework/input/input_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tulo {
namespace {

InputEvent key_event(std::uint32_t key)
{
    InputEvent input;
    input.kind = InputKind::key_down;
    input.key = key;
    return input;
}

std::string keys_of(const std::vector<InputEvent>& events)
{
    std::string keys;
    for (const InputEvent& e : events)
        keys += static_cast<char>(e.key);
    return keys;
}

// Each reader sees what was put in for it, in order, however the two share the entries.
TEST(InputQueue, EachReaderTakesItsOwnEventsInArrivalOrder)
{
    constexpr InputReader W = InputReader::widgets;
    constexpr InputReader S = InputReader::screens;
    const struct {
        const char* name;
        std::vector<std::pair<char, InputReader>> pushes;
        const char* widgets;
        const char* screens;
    } cases[] = {
        {"both readers, one input each", {{'a', W}, {'a', S}, {'b', W}, {'b', S}}, "ab", "ab"},
        {"one reader only", {{'a', W}, {'b', S}, {'c', W}}, "ac", "b"},
        {"the same input twice for one reader", {{'a', W}, {'a', W}, {'a', S}}, "aa", "a"},
        {"a repeat the widgets skip", {{'a', W}, {'a', S}, {'a', S}}, "a", "aa"},
        {"the screens' copy before the widgets'", {{'a', S}, {'a', W}, {'b', S}}, "a", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputQueue queue;
        for (const auto& [key, reader] : c.pushes)
            queue.push(key_event(static_cast<std::uint32_t>(key)), reader);
        EXPECT_EQ(keys_of(queue.waiting(W)), c.widgets);
        EXPECT_EQ(keys_of(queue.waiting(S)), c.screens);
        EXPECT_EQ(queue.count(W), std::string(c.widgets).size());

        // The widgets one at a time, the screens all at once: neither takes the other's.
        std::string widgets;
        while (const auto next = queue.take(W))
            widgets += static_cast<char>(next->key);
        EXPECT_EQ(widgets, c.widgets);
        EXPECT_EQ(keys_of(queue.waiting(S)), c.screens);
        EXPECT_EQ(keys_of(queue.take_all(S)), c.screens);
        EXPECT_TRUE(queue.empty());
    }
}

TEST(InputQueue, LastAndClearSeeOnlyTheirReader)
{
    InputQueue queue;
    EXPECT_FALSE(queue.last(InputReader::widgets));
    queue.push(key_event('a'), InputReader::widgets);
    queue.push(key_event('b'), InputReader::screens);
    ASSERT_TRUE(queue.last(InputReader::widgets));
    EXPECT_EQ(queue.last(InputReader::widgets)->key, static_cast<std::uint32_t>('a'));
    queue.clear(InputReader::screens);
    EXPECT_TRUE(queue.empty(InputReader::screens));
    EXPECT_EQ(keys_of(queue.waiting(InputReader::widgets)), "a");
    EXPECT_FALSE(queue.empty());
}

// A subscribed reader gets the kinds it queues as they are offered, joined with the widgets'
// share of the same input; ending the subscription leaves what already waits.
TEST(InputQueue, OfferedInputWaitsForTheReadersSubscribedToItsKind)
{
    InputQueue queue;
    InputEvent up = key_event('u');
    up.kind = InputKind::key_up;
    queue.offer(key_event('a'));  // nobody subscribed yet
    EXPECT_TRUE(queue.empty());

    queue.subscribe(InputReader::screens, {{InputKind::key_down}, {InputKind::mouse_hover}});
    queue.push(key_event('b'), InputReader::widgets);
    queue.offer(key_event('b'));
    queue.offer(up);  // a kind the reader does not queue
    queue.offer(key_event('c'));
    EXPECT_EQ(keys_of(queue.waiting(InputReader::screens)), "bc");
    EXPECT_EQ(keys_of(queue.waiting(InputReader::widgets)), "b");
    EXPECT_TRUE(queue.wanted_at_once(InputKind::mouse_hover));
    EXPECT_FALSE(queue.wanted_at_once(InputKind::key_down));

    queue.subscribe(InputReader::screens, {});
    queue.offer(key_event('d'));
    EXPECT_FALSE(queue.wanted_at_once(InputKind::mouse_hover));
    EXPECT_EQ(keys_of(queue.take_all(InputReader::screens)), "bc");
    EXPECT_EQ(keys_of(queue.take_all(InputReader::widgets)), "b");
    EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace Tulo
