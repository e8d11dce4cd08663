// Whether a key press was typed into a focused field, as the screens ask after the widgets had
// the press: by the focus the press met, not the focus left behind.

#include "corvel/controls/keyboard_focus.h"

#include "framework/widgets/widget_manager.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

// A field that gives the keyboard up on Escape, as an edit ends.
class EscapingField final : public Tulo::Widget {
public:
    EscapingField() { mFocusable = true; }
    void OnKeyPressed(int key) override
    {
        if (key == platform::vk_escape && mManager)
            mManager->SetFocusTo(nullptr);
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

TEST(KeyboardFocus, APressIsTheFieldsWhenTheFocusItMetWasAShownField)
{
    enum class Setup { focused, panel_hidden, no_focus };
    const struct {
        const char* name;
        Setup setup;
        std::uint32_t key;
        bool widgets_saw_it;
        bool typed;
    } cases[] = {
        {"letter", Setup::focused, platform::letter_key('E'), true, true},
        {"space", Setup::focused, platform::vk_space, true, true},
        {"the key that ends the edit", Setup::focused, platform::vk_escape, true, true},
        {"function key", Setup::focused, platform::vk_f4, true, false},
        {"inside a hidden panel", Setup::panel_hidden, platform::letter_key('E'), true, false},
        {"no focus", Setup::no_focus, platform::letter_key('E'), true, false},
        {"given to the screens alone", Setup::focused, platform::letter_key('E'), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldOnScreen screen;
        if (c.setup == Setup::panel_hidden)
            screen.panel.SetShown(false);
        if (c.setup == Setup::no_focus)
            screen.widgets.SetFocusTo(nullptr);
        if (c.widgets_saw_it)
            screen.widgets.KeyPressed(static_cast<int>(c.key));
        EXPECT_EQ(widget_took_key(&screen.widgets, c.key), c.typed);
    }
}

TEST(KeyboardFocus, EachPressIsAnsweredByItsOwnRecord)
{
    FieldOnScreen screen;
    // Both presses reach the widgets before the screens ask: the field ends its edit on the
    // first, so the second is the screens' again.
    screen.widgets.KeyPressed(platform::vk_escape);
    screen.widgets.KeyPressed(platform::vk_escape);
    EXPECT_TRUE(widget_took_key(&screen.widgets, platform::vk_escape));
    EXPECT_FALSE(widget_took_key(&screen.widgets, platform::vk_escape));
}

TEST(KeyboardFocus, AKeyTheWidgetsNeverSawLeavesTheRecordsOfTheOthers)
{
    FieldOnScreen screen;
    // Escape ends the field's edit (the focus goes); the screens then get a key the application
    // gave them alone before they ask for Escape, which must still read as the field's.
    screen.widgets.KeyPressed(platform::vk_escape);
    EXPECT_FALSE(widget_took_key(&screen.widgets, platform::vk_f5));
    EXPECT_TRUE(widget_took_key(&screen.widgets, platform::vk_escape));
}

TEST(KeyboardFocus, APressOffTheFieldTakesTheKeyboardFromIt)
{
    FieldOnScreen screen;
    screen.widgets.mWidth = 400;
    screen.widgets.mHeight = 300;
    screen.panel.SetBounds(0, 0, 400, 300);
    screen.field.SetBounds(10, 10, 100, 20);
    release_keyboard_unless_at(&screen.widgets, {20, 15});
    EXPECT_EQ(screen.widgets.mFocus, &screen.field);
    release_keyboard_unless_at(&screen.widgets, {300, 200});
    EXPECT_EQ(screen.widgets.mFocus, nullptr);
}

}  // namespace
}  // namespace kovra::corvel
