/*
 * Sends keys, characters and pointer events into a headless WidgetManager and checks what an
 * EditWidget and several Dialogs make of them. The edit tests share a fixture with one focused
 * field, whose listener can refuse a text and records the keys it is asked about; the clipboard is
 * the headless window system's. The dialog tests read layout straight from the dialog's fields,
 * and for clicks and drags insert the dialog into the manager first. A widget is detached again
 * before it is destroyed, since the manager is given only its address.
 */
#include "framework/image/font.h"
#include "framework/image/memory_image.h"
#include "framework/testing/test_app.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/edit_widget.h"
#include "framework/widgets/widget_manager.h"

#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tulo::EditWidget;

constexpr int kShift = platform::vk_shift, kControl = platform::vk_control, kBackspace = platform::vk_back;
constexpr int kLeft = platform::vk_left, kRight = platform::vk_right;
constexpr int kHome = platform::vk_home, kDelete = platform::vk_delete;
// Control characters as CharTyped receives them: the letter's place in the alphabet, so C is 3, V
// is 22, X is 24 and Z is 26. The constants above are key codes for KeyPressed instead.
constexpr char16_t kCopy = 3, kPaste = 22, kCut = 24, kUndo = 26;

// A left click at the button's centre, as the pointer gives it: moved there, pressed, released.
void click_button(Tulo::WidgetManager& widgets, const Tulo::DialogButton& button)
{
    // The position goes to the manager unconverted, so a button's coordinates must be the
    // manager's own and not relative to its dialog; the tests click in dialogs placed at (100,
    // 100).
    const int x = button.GetX() + button.GetWidth() / 2;
    const int y = button.GetY() + button.GetHeight() / 2;
    widgets.PointerMoved(x, y);
    widgets.PointerPressed(x, y, Tulo::kClickLeft);
    widgets.PointerReleased(x, y, Tulo::kClickLeft);
}

// Lets each key through after noting its code, and refuses exactly one text, compared as a whole.
struct Refusing : Tulo::EditListener {
    // A text that no test here produces, so edits are accepted until a test sets another.
    std::u16string refused = u"(nothing refused)";
    std::vector<int> keys;
    bool FilterKey(int, int keyCode) override
    {
        keys.push_back(keyCode);
        return true;
    }
    // The text passed in is the result the edit would give, not the characters typed: after "x",
    // typing "y" asks about "xy".
    bool FilterText(int, const std::u16string& text) override { return text != refused; }
};

struct Edit : ::testing::Test {
    Edit()
    {
        app.GetWidgetManager()->SetGameArea({0, 0, 800, 600});
        field.SetBounds(10, 10, 300, 24);
        app.GetWidgetManager()->InsertChild(&field);
        app.GetWidgetManager()->SetFocusTo(&field);
    }
    // The manager outlives the field here, because members are destroyed in reverse order, so the
    // field has to leave it before it goes.
    ~Edit() override { app.GetWidgetManager()->DetachChild(&field); }

    void Type(const std::u16string& text)
    {
        for (const char16_t c : text)
            app.GetWidgetManager()->CharTyped(c);
    }
    // A key with modifiers held around it, as the window delivers it.
    void Key(int key, std::initializer_list<int> held = {})
    {
        for (const int h : held)
            app.GetWidgetManager()->KeyPressed(h);
        app.GetWidgetManager()->KeyPressed(key);
        app.GetWidgetManager()->KeyReleased(key);
        for (const int h : held)
            app.GetWidgetManager()->KeyReleased(h);
    }
    // Sends the control character while Control is down, without a key down for the letter itself.
    void Control(char16_t c)
    {
        app.GetWidgetManager()->KeyPressed(kControl);
        app.GetWidgetManager()->CharTyped(c);
        app.GetWidgetManager()->KeyReleased(kControl);
    }
    std::string Clipboard() { return headless.windows.clipboard_text().value_or(""); }

    // The order of these members matters: the app is built on the services and the field takes the
    // listener's address, so each must be declared after what it uses.
    platform::HeadlessServices headless;
    Tulo::testing::TestApp app{headless};
    Refusing listener;
    EditWidget field{5, &listener};
};

TEST_F(Edit, TypingIsOneUndoStepAndUndoSwapsBack)
{
    Type(u"abc");
    EXPECT_EQ(field.Text(), u"abc");
    // The three characters merge into one step: this undo goes from "abc" to empty, not to "ab".
    // The texts change places, so the next undo works as a redo.
    Control(kUndo);
    EXPECT_EQ(field.Text(), u"");
    Control(kUndo);
    EXPECT_EQ(field.Text(), u"abc");
    // Backspace at the start changes nothing and keeps the undo state (the empty text the
    // second undo left there).
    field.Select(-1, 0);
    Key(kBackspace);
    EXPECT_EQ(field.Text(), u"abc");
    EXPECT_EQ(field.UndoText(), u"");
}

TEST_F(Edit, CopyAndCutTakeTheSelection)
{
    field.SetContent(u"hello world", true);
    // Select takes the anchor first, then the cursor. The range is half open: characters 2 to 7 of
    // "hello world" are "llo wo", and -1 as anchor means no selection.
    field.Select(2, 8);
    Control(kCopy);
    EXPECT_EQ(Clipboard(), "llo wo");
    EXPECT_EQ(field.Anchor(), 2);
    Control(kCut);
    EXPECT_EQ(Clipboard(), "llo wo");
    // "he" and "rld" close up, and the cursor lands where the removed range began.
    EXPECT_EQ(field.Text(), u"herld");
    EXPECT_EQ(field.Cursor(), 2);
    // A masked field copies what it shows.
    field.SetMaskChar(u'*');
    // The text is still "herld", so the clipboard would get "her" if the mask were ignored.
    field.Select(0, 3);
    Control(kCopy);
    EXPECT_EQ(Clipboard(), "***");
}

TEST_F(Edit, ArrowsSelectAndWordJumpsFollowWords)
{
    field.SetContent(u"abc def", true);
    field.Select(-1, 0);
    for (int i = 0; i < 3; ++i)
        Key(kRight, {kShift});
    EXPECT_EQ(field.Anchor(), 0);
    EXPECT_EQ(field.Cursor(), 3);
    // Without Shift, Left drops the selection and goes to its start, from 3 to 0, instead of
    // moving one character to 2.
    Key(kLeft);
    EXPECT_EQ(field.Cursor(), 0);
    EXPECT_EQ(field.Anchor(), -1);
    const struct {
        int key;
        int from;
        int to;
    } jumps[] = {{kRight, 0, 4}, {kRight, 4, 7}, {kLeft, 7, 4}, {kLeft, 4, 0}};
    for (const auto& j : jumps) {
        field.Select(-1, j.from);
        Key(j.key, {kControl});
        EXPECT_EQ(field.Cursor(), j.to) << j.key << " from " << j.from;
    }
}

TEST_F(Edit, PasteStopsAtTheLineEndAndKeepsTheLimit)
{
    headless.windows.set_clipboard_text("one\ntwo");
    Control(kPaste);
    EXPECT_EQ(field.Text(), u"one");
    field.SetContent(u"", true);
    // A paste that is too long is cut, not refused: five of the eight characters go in.
    field.SetMaxLength(5);
    headless.windows.set_clipboard_text("abcdefgh");
    Control(kPaste);
    EXPECT_EQ(field.Text(), u"abcde");
    EXPECT_EQ(field.Cursor(), 5);
    // Unicode text survives the clipboard whole.
    field.SetContent(u"", true);
    field.SetMaxLength(-1);
    // Two characters of two UTF-8 bytes each, which the field must hold as two UTF-16 units.
    headless.windows.set_clipboard_text("\xD0\x96\xD0\xB8");
    Control(kPaste);
    EXPECT_EQ(field.Text(), u"\u0416\u0438");
}

TEST_F(Edit, SetContentSelectsAllAndARefusedResultChangesNothing)
{
    // With false the whole text is left selected, from anchor 0 to cursor 4, so the "x" typed next
    // replaces it and "name" becomes the undo text.
    field.SetContent(u"name", false);
    EXPECT_EQ(field.Cursor(), 4);
    EXPECT_EQ(field.Anchor(), 0);
    Type(u"x");
    EXPECT_EQ(field.Text(), u"x");

    EXPECT_EQ(field.UndoText(), u"name");
    listener.refused = u"xy";
    // The listener refuses "xy", so the cursor and the undo text must stay as they were, along
    // with the text.
    Type(u"y");
    EXPECT_EQ(field.Text(), u"x");
    EXPECT_EQ(field.Cursor(), 1);
    EXPECT_EQ(field.UndoText(), u"name");
}

TEST_F(Edit, ControlCharactersAndLetterKeyDownsTypeNothing)
{
    Type(u"a");
    // Built from a list of characters, so the zero is an element of the string and does not end
    // it.
    Type(std::u16string{u'\t', u'\r', u'\b', char16_t{0}, char16_t{0x7F}});
    EXPECT_EQ(field.Text(), u"a");
    listener.keys.clear();
    for (const int key : {65, 89, 90, 38})
        Key(key);
    // 65 and 89 never come to the listener, while 90 and 38 do. No character follows these key
    // downs, so the text stays "a".
    EXPECT_EQ(listener.keys, (std::vector<int>{90, 38}));
    EXPECT_EQ(field.Text(), u"a");
}

TEST_F(Edit, APressLeftOfTheViewStaysInTheView)
{
    field.SetContent(std::u16string(40, u'w'), false);  // scrolled to show the end
    ASSERT_GT(field.FirstVisible(), 0);
    // With the view scrolled, a point at the left edge gives the first character shown, not a
    // hidden one before it.
    EXPECT_EQ(field.IndexAtPoint(2, 5), field.FirstVisible());
    field.Select(-1, 0);
    ASSERT_EQ(field.FirstVisible(), 0);
    EXPECT_EQ(field.IndexAtPoint(2, 5), 0);
}

TEST_F(Edit, TextCutToAPixelLimitKeepsTheCursorAndSelectionInsideIt)
{
    // The owner narrows the field under a cursor at the end, through the field's own font or a
    // limit font; the next Backspace and Delete edit what is left.
    const int fits = field.GetFont()->TextWidth(u"hel");
    // The limit is the width of "hel" in the field's own font, and the limit font is that same
    // font, so both cases must cut at the same character.
    const struct {
        const char* how;
        bool limitFont;
    } cases[] = {{"own font", false}, {"limit font", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The first case leaves its pixel limit on the field; unless it is lifted, the second
        // would not test the limit font alone.
        field.SetMaxPixelWidth(-1);
        field.ClearLimitFonts();
        field.SetContent(u"hello world", false);
        // Anchor and cursor both stand at 11, beyond the three characters that will remain, so
        // trimming has to pull both back to 3.
        field.Select(11, 11);
        if (c.limitFont)
            field.AddLimitFont(field.GetFont(), fits);
        else
            field.SetMaxPixelWidth(fits);
        field.TrimToWidthLimits();
        ASSERT_EQ(field.Text(), u"hel");
        EXPECT_EQ(field.Cursor(), 3);
        EXPECT_EQ(field.Anchor(), 3);
        // At most 2 means that the last of the three remaining characters is still in view.
        EXPECT_LE(field.FirstVisible(), 2);
        // Anchor and cursor are equal, which counts as no selection, so one character goes.
        Key(kBackspace);
        EXPECT_EQ(field.Text(), u"he");
        Key(kHome);
        Key(kDelete);
        EXPECT_EQ(field.Text(), u"e");
    }
}

// Both kinds of call go into one list, so their order is checked too.
struct DialogJournal : Tulo::DialogListener {
    std::vector<std::string> calls;
    void DialogButtonDown(int d, int b) override { calls.push_back("down " + std::to_string(d) + " " + std::to_string(b)); }
    void DialogButtonClicked(int d, int b) override
    {
        calls.push_back("clicked " + std::to_string(d) + " " + std::to_string(b));
    }
};

struct DialogFixture : ::testing::Test {
    DialogFixture() { app.GetWidgetManager()->SetGameArea({0, 0, 800, 600}); }
    platform::HeadlessServices headless;
    Tulo::testing::TestApp app{headless};
};

TEST_F(DialogFixture, ButtonModesLayOutTheirButtons)
{
    Tulo::Dialog yesNo(nullptr, nullptr, 4, false, u"Quit?", u"", u"", Tulo::Dialog::kYesNo);
    EXPECT_EQ(yesNo.mFirstButton->mLabel, u"YES");
    EXPECT_EQ(yesNo.mSecondButton->mLabel, u"NO");
    Tulo::Dialog okCancel(nullptr, nullptr, 4, false, u"", u"", u"", Tulo::Dialog::kOkCancel);
    okCancel.SetBounds(0, 0, 300, 200);
    // Of the 300 pixels 48 are margin, leaving 252; less a gap of 8 that is 244, or 122 for each
    // button. The second starts 122 + 8 = 130 after the first.
    EXPECT_EQ(okCancel.mFirstButton->GetWidth(), 122);
    EXPECT_EQ(okCancel.mSecondButton->GetX() - okCancel.mFirstButton->GetX(), 130);

    // The footer button: full width, its label the footer, no footer line above it.
    Tulo::Dialog footer(nullptr, nullptr, 4, false, u"Head", u"", u"Close", Tulo::Dialog::kFooterButton);
    Tulo::Dialog bare(nullptr, nullptr, 4, false, u"Head", u"", u"", Tulo::Dialog::kNoButtons);
    footer.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(footer.mFirstButton->mLabel, u"Close");
    EXPECT_EQ(footer.mSecondButton, nullptr);
    EXPECT_EQ(footer.mFirstButton->GetWidth(), 300 - 48);
    // Both dialogs have the same header, so the difference is what the button adds: two gaps of 8
    // and its own height.
    EXPECT_EQ(footer.GetPreferredHeight(300), bare.GetPreferredHeight(300) + 8 + 8 + footer.mButtonHeight);
    const int headerOnly = bare.GetPreferredHeight(300);
    EXPECT_EQ(headerOnly, 48 + bare.mHeaderFont->GetHeight() - bare.mHeaderFont->GetAscentPadding());
}

TEST_F(DialogFixture, AClickedButtonSetsTheResultAndTellsTheListener)
{
    DialogJournal journal;
    Tulo::Dialog dialog(nullptr, nullptr, 4, false, u"Quit?", u"Sure?", u"", Tulo::Dialog::kYesNo);
    dialog.SetListener(&journal);
    dialog.SetBounds(100, 100, 300, dialog.GetPreferredHeight(300));
    app.GetWidgetManager()->InsertChild(&dialog);
    click_button(*app.GetWidgetManager(), *dialog.mSecondButton);
    EXPECT_EQ(dialog.mResult, Tulo::Dialog::kSecondButton);
    // The listener gets the dialog's id and the button's own id; the offsets 2000 and 3000 belong
    // to the report to the application.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"down 4 1001", "clicked 4 1001"}));
    app.GetWidgetManager()->DetachChild(&dialog);
    // The dialog still holds its button after the detach, so the pointer is valid to ask about.
    EXPECT_FALSE(app.GetWidgetManager()->OwnsChild(dialog.mSecondButton.get()));
}

// The application hears a dialog that has no listener of its own as button dialogId + 2000
// (first) or + 3000 (second), through the manager the dialog is in; a detached dialog tells nobody.
TEST(DialogWithoutListener, ReportsToTheApplicationOfItsManager)
{
    struct HeardApp : Tulo::testing::TestApp {
        using TestApp::TestApp;
        void ButtonClicked(int id) override { clicked.push_back(id); }
        std::vector<int> clicked;
    };
    platform::HeadlessServices headless;
    HeardApp app{headless};
    app.GetWidgetManager()->SetGameArea({0, 0, 800, 600});
    Tulo::Dialog dialog(nullptr, nullptr, 4, false, u"Quit?", u"Sure?", u"", Tulo::Dialog::kYesNo);
    // Called directly because the dialog is in no manager yet, and so has no application to tell.
    dialog.ButtonClicked(Tulo::Dialog::kFirstButton);
    EXPECT_TRUE(app.clicked.empty());
    dialog.SetBounds(100, 100, 300, dialog.GetPreferredHeight(300));
    app.GetWidgetManager()->InsertChild(&dialog);
    click_button(*app.GetWidgetManager(), *dialog.mFirstButton);
    app.GetWidgetManager()->DetachChild(&dialog);
    EXPECT_EQ(app.clicked, (std::vector<int>{2004}));
}

TEST_F(DialogFixture, DraggingStopsShortOfTheEdgeAndADoubleClickDoesNotDrag)
{
    Tulo::Dialog dialog(nullptr, nullptr, 4, false, u"Move me", u"", u"", Tulo::Dialog::kNoButtons);
    dialog.SetBounds(100, 100, 200, 100);
    app.GetWidgetManager()->InsertChild(&dialog);
    auto& widgets = *app.GetWidgetManager();
    widgets.PointerMoved(150, 150);
    widgets.PointerPressed(150, 150, Tulo::kClickLeft);
    widgets.PointerMoved(10, 150);
    // Pressed 50 inside the dialog, a pointer at 10 asks for x = -40, but the dialog stops at -8.
    // The grab offset becomes 10 + 8 = 18, so the move to 20 gives 20 - 18 = 2.
    EXPECT_EQ(dialog.GetX(), -8);
    widgets.PointerMoved(20, 150);  // re-anchored: it follows at once
    EXPECT_EQ(dialog.GetX(), 2);
    widgets.PointerReleased(20, 150, Tulo::kClickLeft);
    widgets.PointerPressed(20, 150, Tulo::kClickLeftDouble);
    EXPECT_FALSE(dialog.mDragging);
    widgets.PointerReleased(20, 150, Tulo::kClickLeft);
    app.GetWidgetManager()->DetachChild(&dialog);

    // Without a button frame image the labels are black for that dialog only.
    constexpr int kButtonLabel = 3;
    Tulo::Dialog plain(nullptr, nullptr, 5, false, u"", u"", u"", Tulo::Dialog::kOkCancel);
    EXPECT_EQ(plain.GetColourAt(kButtonLabel), Tulo::Color(0, 0, 0));
    Tulo::MemoryImage frame;
    frame.SetSize(30, 30);
    // Made after the plain dialog, so black written into colours shared by dialogs would show up
    // here.
    Tulo::Dialog framed(nullptr, &frame, 6, false, u"", u"", u"", Tulo::Dialog::kOkCancel);
    EXPECT_EQ(framed.GetColourAt(kButtonLabel), Tulo::Color(255, 255, 255));
}

}  // namespace
