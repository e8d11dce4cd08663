/*
 * Checks that events report their kind and convert only to classes that cover it, and that cursor
 * and key questions are answered from the shared Input. The events are built directly on the
 * stack, without a screen system.
 */
#include "corvel/events/events.h"
#include "corvel/events/input.h"

#include <gtest/gtest.h>

namespace {

using namespace kovra::corvel;

TEST(Events, EachEventSaysItsKindAndIsReadAsItsClass)
{
    Input input;
    SelectPressEvent press(&input);
    KeyReleaseEvent release(&input, 65);
    const events::Event* any = &press;
    EXPECT_EQ(any->kind(), EventKind::select_press);
    EXPECT_TRUE(any->is_cursor());
    EXPECT_FALSE(any->is_keyboard());
    EXPECT_EQ(any->as<CursorEvent>(), &press);
    // The conversion goes by the stored kind: select_press is no key kind, so the result is null
    // and no wrong cast is made.
    EXPECT_EQ(any->as<KeyEvent>(), nullptr);
    EXPECT_EQ(any->as<SelectReleaseEvent>(), nullptr);
    any = &release;
    EXPECT_TRUE(any->is_keyboard());
    EXPECT_EQ(any->as<KeyEvent>(), &release);
    EXPECT_EQ(any->as<KeyboardEvent>(), &release);
    EXPECT_EQ(any->as<KeyPressEvent>(), nullptr);
    EXPECT_EQ(any->as<KeyEvent>()->key_code(), 65u);
    EXPECT_FALSE(release.is_repeat());
    EXPECT_EQ(press.owner(), nullptr);  // no owner until a control captures it
    EXPECT_FALSE(static_cast<bool>(EventAccepted()));
    EXPECT_TRUE(static_cast<bool>(EventHandled(true)));
}

TEST(Events, CharactersKeepTheLowByteAndCursorEventsReadTheInput)
{
    Input input;
    // 0x1E9 & 0xFF is 0xE9: the bit above the low byte is dropped.
    EXPECT_EQ(CharEvent(&input, 0x1E9, false).character(), static_cast<char>(0xE9));
    EXPECT_EQ(WheelEvent(&input, -1).delta(), -1);
    EXPECT_EQ(PositionEvent(&input, {3, -4}).delta(), (kovra::math::Point2i{3, -4}));
    EXPECT_EQ(SelectPressEvent(&input).position(), (kovra::math::Point2i{0, 0}));  // before the first move
    input.set_position({40, 50});
    input.set_key_down(16, true);
    const SelectPressEvent later(&input);
    EXPECT_EQ(later.position(), (kovra::math::Point2i{40, 50}));
    EXPECT_TRUE(later.is_key_down(16));
    EXPECT_TRUE(KeyPressEvent(&input, 16, true).is_key_down(16));
    input.set_key_down(16, false);
    // The event was made while the key was down, yet it now says up, because it reads the input
    // and keeps no copy.
    EXPECT_FALSE(later.is_key_down(16));
    input.set_key_down(300, true);  // outside the table: ignored
    EXPECT_FALSE(input.is_key_down(300));
}

}  // namespace
