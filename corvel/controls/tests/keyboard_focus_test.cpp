// A click off a focused field gives the keyboard back to the screens.

#include "corvel/controls/keyboard_focus.h"

#include "framework/widgets/widget_manager.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

// A field that gives the keyboard up on Escape, as an edit ends.
class EscapingField final : public Tulo::Widget {
public:
    EscapingField() { SetFocusable(true); }
    void OnKeyPressed(int key) override
    {
        if (key == platform::vk_escape && Manager())
            Manager()->SetFocusTo(nullptr);
    }
};

struct FieldOnScreen {
    FieldOnScreen()
    {
        widgets.InsertChild(&panel);
        panel.InsertChild(&field);
        widgets.SetFocusTo(&field);
    }
    ~FieldOnScreen()
    {
        panel.DetachChild(&field);
        widgets.DetachChild(&panel);
    }
    Tulo::WidgetManager widgets{nullptr};
    Tulo::Widget panel;
    EscapingField field;
};

TEST(KeyboardFocus, APressOffTheFieldTakesTheKeyboardFromIt)
{
    FieldOnScreen screen;
    screen.widgets.SetGameArea({0, 0, 400, 300});
    screen.panel.SetBounds(0, 0, 400, 300);
    screen.field.SetBounds(10, 10, 100, 20);
    release_keyboard_unless_at(&screen.widgets, {20, 15});
    EXPECT_EQ(screen.widgets.Focus(), &screen.field);
    release_keyboard_unless_at(&screen.widgets, {300, 200});
    EXPECT_EQ(screen.widgets.Focus(), nullptr);
}

}  // namespace
}  // namespace kovra::corvel
