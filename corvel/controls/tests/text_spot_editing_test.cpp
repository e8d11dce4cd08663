/*
 * Checks the editing of a skin text in place, with the caret kept as an underscore inside the text
 * itself. Each case is a list of steps that run() plays to a listener on a fresh text spot; the
 * listener changes the skin text through the spot's property object, and run() returns that text,
 * caret included. The property object outlives the run, so a test can then look at its cursor and
 * its undo history. The same run also checks that the spot shows what the skin holds.
 */
#include "corvel/controls/text_spot_editing.h"
#include "corvel/controls/text_spot_prop.h"
#include "corvel/testing/layout_editor_app.h"
#include "corvel/testing/skin_fixture.h"

#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::corvel {
namespace {

using testing::LayoutEditorApp;
using testing::SkinFixture;

constexpr int key_backspace = platform::vk_back;
constexpr int key_enter = platform::vk_return;
constexpr int key_end = platform::vk_end;
constexpr int key_home = platform::vk_home;
constexpr int key_left = platform::vk_left;
constexpr int key_right = platform::vk_right;
constexpr int key_delete = platform::vk_delete;
constexpr int key_v = platform::letter_key('V');
constexpr int key_z = platform::letter_key('Z');

// One thing the developer does: a key, a typed character, activation or deactivation, with the
// control and shift keys as given.
struct EditStep {
    // The code is a key for key steps and a character for typed ones, as the listener takes the
    // two through different calls. Activation and deactivation ignore it.
    enum Kind { key, typed, activate, deactivate } kind;
    int code = 0;
    bool ctrl = false;
    bool shift = false;
};

EditStep key_of(int code, bool ctrl = false, bool shift = false) { return {EditStep::key, code, ctrl, shift}; }
EditStep typed(char16_t c, bool ctrl = false) { return {EditStep::typed, c, ctrl, false}; }
const EditStep activate{EditStep::activate};
const EditStep deactivate{EditStep::deactivate};

class TextSpotEditing : public ::testing::Test {
protected:
    TextSpotEditing() { m_skin.make_skin("<m/>", "<menu><box><text>x</text></box></menu>"); }

    // Runs the steps on a spot whose skin text starts as given; the skin text after them.
    std::u16string run(const std::u16string& start, const std::vector<EditStep>& steps)
    {
        m_prop.reset();  // its end takes its caret out of the skin text
        Skin::instance()->set_value("menu/box/text", start);
        // A new property object for each run, so that no caret or undo record carries over from
        // the case before.
        m_prop = std::make_unique<TextSpotProp>(nullptr, "menu/box/text", "menu/box/text", lang_property_manager_id);
        const auto listener = make_text_spot_editing_listener(*m_prop);
        for (const EditStep& step : steps) {
            // The listener remembers the modifier keys, so both are set before every step, also to
            // clear what the last step held.
            listener->set_control_down(step.ctrl);
            listener->set_shift_down(step.shift);
            switch (step.kind) {
            case EditStep::key: listener->on_key_down(nullptr, step.code); break;
            case EditStep::typed: listener->on_char(nullptr, static_cast<char16_t>(step.code)); break;
            case EditStep::activate: listener->on_activated(nullptr); break;
            case EditStep::deactivate: listener->on_deactivated(nullptr); break;
            }
        }
        const std::u16string text = Skin::instance()->text("menu/box/text");
        // The spot shows the skin text, its escaped line breaks as line feeds.
        std::u16string shown = text;
        // The search is for two characters, a backslash and an n, which become one line feed.
        for (std::size_t at = shown.find(u"\\n"); at != std::u16string::npos; at = shown.find(u"\\n", at))
            shown.replace(at, 2, 1, u'\n');
        EXPECT_EQ(m_prop->text_spot()->text(), shown);
        return text;
    }

    // Members die in reverse order: the property object goes first, as its end still writes to the
    // skin text and needs the skin alive.
    LayoutEditorApp m_app;
    SkinFixture m_skin;
    std::unique_ptr<TextSpotProp> m_prop;
};

TEST_F(TextSpotEditing, CaretKeysAndEscapedLineBreaksAsUnits)
{
    // The cursor is an index into the skin text, and -1 means no caret. An escaped line break is
    // passed or deleted as one unit but counts as two characters: going right over it from 0 gives
    // 2. A backslash with no n after it is a single letter. Enter puts in a real line feed, which
    // counts as one, so the cursor goes from 1 to 2.
    const struct {
        const char* name;
        std::u16string start;
        std::vector<EditStep> steps;
        std::u16string expect;
        int cursor;
    } cases[] = {
        {"activation puts the caret at the end", u"abc", {activate}, u"abc_", 3},
        {"deactivation takes it out", u"abc", {activate, deactivate}, u"abc", -1},
        {"typing", u"ab", {activate, typed('c')}, u"abc_", 3},
        {"home then typing", u"ab", {activate, key_of(key_home), typed('x')}, u"x_ab", 1},
        {"end", u"ab", {activate, key_of(key_home), key_of(key_end)}, u"ab_", 2},
        {"backspace takes an escape whole", u"a\\n", {activate, key_of(key_backspace)}, u"a_", 1},
        {"backspace one letter", u"ab", {activate, key_of(key_backspace)}, u"a_", 1},
        {"backspace at the start", u"ab", {activate, key_of(key_home), key_of(key_backspace)}, u"_ab", 0},
        {"left over an escape", u"a\\n", {activate, key_of(key_left)}, u"a_\\n", 1},
        {"left at the start", u"a", {activate, key_of(key_home), key_of(key_left)}, u"_a", 0},
        {"right over an escape", u"\\nb", {activate, key_of(key_home), key_of(key_right)}, u"\\n_b", 2},
        {"right at the end", u"ab", {activate, key_of(key_right)}, u"ab_", 2},
        {"delete an escape", u"\\nb", {activate, key_of(key_home), key_of(key_delete)}, u"_b", 0},
        {"delete the last letter", u"ab", {activate, key_of(key_left), key_of(key_delete)}, u"a_", 1},
        {"delete a lone backslash", u"a\\", {activate, key_of(key_left), key_of(key_delete)}, u"a_", 1},
        {"delete at the end", u"ab", {activate, key_of(key_delete)}, u"ab_", 2},
        {"enter inserts a line feed", u"ab", {activate, key_of(key_left), key_of(key_enter)}, u"a\n_b", 2},
        {"shift blocks the keys", u"ab", {activate, key_of(key_left, false, true), key_of(key_backspace, false, true)},
         u"ab_", 2},
        {"control characters are not text", u"ab",
         {activate, typed(13), typed(9), typed(27), typed(0x7F), typed(8), typed(0x1A)}, u"ab_", 2},
        {"characters typed with Ctrl held", u"ab", {activate, typed('v', true)}, u"ab_", 2},
        {"keys before activation do nothing", u"ab", {key_of(key_backspace), typed('x')}, u"ab", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.start, c.steps), c.expect);
        EXPECT_EQ(m_prop->cursor(), c.cursor);
    }
}

TEST_F(TextSpotEditing, UndoAndRedoBringEditsBack)
{
    const EditStep undo = key_of(key_z, true);
    const EditStep redo = key_of(key_z, true, true);
    // The starting text is "ab" for every case. Undo puts the caret at the end of the restored
    // text, not where the edit was: a deletion at the start comes back as "ab_". The two differ
    // without a caret: redo turns editing on again, undo does nothing.
    const struct {
        const char* name;
        std::vector<EditStep> steps;
        std::u16string expect;
    } cases[] = {
        {"undo a typed letter", {activate, typed('c'), undo}, u"ab_"},
        {"redo it", {activate, typed('c'), undo, redo}, u"abc_"},
        {"redo right after an edit does nothing", {activate, typed('c'), redo}, u"abc_"},
        {"two undos, two redos", {activate, typed('c'), typed('d'), undo, undo, redo, redo}, u"abcd_"},
        {"a new edit drops the redo", {activate, typed('c'), undo, typed('x'), redo}, u"abx_"},
        {"undo of a deletion", {activate, key_of(key_home), key_of(key_delete), undo}, u"ab_"},
        {"undo with nothing recorded", {activate, undo}, u"ab_"},
        {"redo while not editing starts editing", {activate, typed('c'), undo, deactivate, redo}, u"abc_"},
        {"undo needs the caret", {activate, typed('c'), deactivate, undo}, u"abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(u"ab", c.steps), c.expect);
    }
    // A snapshot never holds the caret: deactivation leaves the restored text clean.
    run(u"ab", {activate, typed('c'), undo, deactivate});
    EXPECT_EQ(Skin::instance()->text("menu/box/text"), u"ab");
}

TEST_F(TextSpotEditing, PasteInsertsTheClipboardAtTheCaret)
{
    m_app.PutClipboardText(u"12345");
    // Two steps left put the caret at 2, and the five pasted characters move it to 7.
    EXPECT_EQ(run(u"abcd", {activate, key_of(key_left), key_of(key_left), key_of(key_v, true)}), u"ab12345_cd");
    EXPECT_EQ(m_prop->cursor(), 7);
    // One undo takes back the whole paste, not a character at a time.
    EXPECT_EQ(run(u"ab", {activate, key_of(key_v, true), key_of(key_z, true)}), u"ab_");
    m_app.PutClipboardText(u"");
    // With nothing recorded the undo finds nothing to take back and the text stays as it was.
    EXPECT_EQ(run(u"ab", {activate, key_of(key_v, true), key_of(key_z, true)}), u"ab_");
    EXPECT_FALSE(m_prop->undo_redo()->can_redo());  // an empty paste records nothing
}

TEST_F(TextSpotEditing, ANewTextPathEndsTheEditing)
{
    Skin::instance()->set_value("menu/other", u"other");
    run(u"ab", {activate, typed('c')});
    // The edit made so far is kept in the old text, only the caret leaves it. The undo history has
    // to go too, or an undo would write the old path's text into the new one.
    m_prop->set_text_path("menu/other");
    EXPECT_EQ(Skin::instance()->text("menu/box/text"), u"abc");
    EXPECT_EQ(m_prop->cursor(), -1);
    EXPECT_FALSE(m_prop->undo_redo()->can_undo());
    // The editor's keys now find no caret and leave the new text alone.
    const auto listener = make_text_spot_editing_listener(*m_prop);
    // Both keys would change the text if a caret or a record were left: backspace by deleting,
    // Ctrl+Z by restoring.
    listener->on_key_down(nullptr, key_backspace);
    listener->set_control_down(true);
    listener->on_key_down(nullptr, key_z);
    EXPECT_EQ(Skin::instance()->text("menu/other"), u"other");
}

}  // namespace
}  // namespace kovra::corvel
