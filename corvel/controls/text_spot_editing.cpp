/*
 * Lets the keyboard edit a text spot's skin text in place. The caret is a real character inside
 * the stored text, and the cursor kept by the spot is its index there, so an edit has to change
 * both together. Activation puts the caret in and deactivation takes it out; in between, key
 * events carry the commands and character events carry the typing. An edit reads the skin text,
 * changes it, writes it back and reloads the spot. The history holds texts without the caret,
 * recorded before the change, so undo and redo put back a whole text and add a new caret.
 */
#include "corvel/controls/text_spot_editing.h"

#include "corvel/controls/text_spot_prop.h"
#include "corvel/layout_editor/corvel_visual_holders_manager.h"
#include "corvel/skins/skin.h"

#include "platform/window_messages.h"

namespace kovra::corvel {

namespace {

// The text may contain this character as well, so the caret is told by its index and is not
// searched for.
constexpr char16_t caret_char = u'_';

// An escaped line break ("\" then "n") ends just before index at.
bool escape_ends_at(const std::u16string& text, int at)
{
    // The range is tested first, so an index near the start or past the end gives false instead of
    // a read outside the text.
    return at >= 2 && at <= static_cast<int>(text.size()) && text[static_cast<std::size_t>(at - 1)] == u'n' &&
           text[static_cast<std::size_t>(at - 2)] == u'\\';
}

// An escaped line break starts at index at.
bool escape_starts_at(const std::u16string& text, int at)
{
    return at >= 0 && at + 2 <= static_cast<int>(text.size()) && text[static_cast<std::size_t>(at)] == u'\\' &&
           text[static_cast<std::size_t>(at + 1)] == u'n';
}

// Typed characters that are text: control characters (Enter, Tab, Escape, Delete) are not.
bool is_typed_text(char16_t c) { return c >= 0x20 && c != 0x7F; }

class TextSpotPropEventListener final : public CorvelVisualHoldersEventListener {
public:
    explicit TextSpotPropEventListener(TextSpotProp& prop) : m_prop(prop) {}

    void on_key_down(RectanglePropertyHolderBase*, int key) override
    {
        Skin* skin = Skin::instance();
        if (!skin || m_prop.text_path().empty())
            return;
        TextSpotProp::UndoRedo& history = *m_prop.undo_redo();
        if (control_down() && key == platform::letter_key('V') && editing()) {
            const CorvelVisualHoldersManager* editor = CorvelVisualHoldersManager::instance();
            const std::u16string pasted = editor ? editor->clipboard_text() : std::u16string();
            if (!pasted.empty()) {
                snapshot();
                insert_at_caret(pasted);
            }
            return;
        }
        // Redo comes before the editing() test, so it also works with no caret in the text;
        // restore() then puts one at the end.
        if (control_down() && key == platform::letter_key('Z') && shift_down()) {
            if (history.can_redo())
                restore(history.redo(caret_free()));
            return;
        }
        // Below this point the skin text has the caret at cursor(), so the cases may index by it,
        // and length counts the caret too.
        if (!editing() || shift_down())
            return;
        if (control_down() && key == platform::letter_key('Z')) {
            if (history.can_undo())
                restore(history.undo(caret_free()));
            return;
        }
        const int cursor = m_prop.cursor();
        std::u16string text = read();
        const int length = static_cast<int>(text.size());
        switch (key) {
        // The text still holds the caret while it is cut: "ab_c" with cursor 2 becomes "a_c" with
        // cursor 1. After an escaped line break both of its characters go and the cursor drops by
        // 2.
        case platform::vk_back: {
            if (cursor <= 0)
                return;
            snapshot();
            const int unit = escape_ends_at(text, cursor) ? 2 : 1;
            text.erase(static_cast<std::size_t>(cursor - unit), static_cast<std::size_t>(unit));
            m_prop.set_cursor(cursor - unit);
            store(text);
            return;
        }
        case platform::vk_home:
            move_caret(0);
            return;
        // Without the caret the text is length - 1 long, and that is also the index of its end.
        case platform::vk_end:
            move_caret(length - 1);
            return;
        // The caret itself is at cursor, so the character to remove is at cursor + 1 and the
        // cursor stays: "a_bc" becomes "a_c".
        case platform::vk_delete: {
            if (cursor >= length - 1)
                return;
            snapshot();
            const int unit = escape_starts_at(text, cursor + 1) ? 2 : 1;
            text.erase(static_cast<std::size_t>(cursor + 1), static_cast<std::size_t>(unit));
            store(text);
            return;
        }
        case platform::vk_left: {
            if (cursor <= 0)
                return;
            // With the caret gone, index cursor falls between the same two neighbours, so the text
            // before it can be tested for an escape that has to be crossed in one step.
            std::u16string bare = caret_free();
            move_caret(cursor - (escape_ends_at(bare, cursor) ? 2 : 1));
            return;
        }
        case platform::vk_right: {
            if (cursor >= length - 1)
                return;
            std::u16string bare = caret_free();
            move_caret(cursor + (escape_starts_at(bare, cursor) ? 2 : 1));
            return;
        }
        // What goes in is a real line feed, one character, not the two-character escape.
        case platform::vk_return:
            snapshot();
            insert_at_caret(u"\n");
            return;
        default:
            return;
        }
    }

    void on_char(RectanglePropertyHolderBase*, char16_t c) override
    {
        // Ctrl combinations are commands for on_key_down(), which also deals with Enter and
        // Backspace; taking them here too would insert them as text.
        if (!editing() || control_down() || !is_typed_text(c) || !Skin::instance())
            return;
        snapshot();
        insert_at_caret(std::u16string(1, c));
    }

    void on_activated(RectanglePropertyHolderBase*) override
    {
        Skin* skin = Skin::instance();
        if (!skin || m_prop.text_path().empty() || m_prop.caret_shown())
            return;
        std::u16string text = read();
        const int length = static_cast<int>(text.size());
        // A cursor of -1, as a deactivation leaves it, means the end of the text; an index equal
        // to length is still valid for the insert.
        if (m_prop.cursor() < 0 || m_prop.cursor() > length)
            m_prop.set_cursor(length);
        text.insert(static_cast<std::size_t>(m_prop.cursor()), 1, caret_char);
        skin->set_value(m_prop.text_path(), text);
        m_prop.set_caret_shown(true);
        m_prop.reload_text();
    }

    void on_deactivated(RectanglePropertyHolderBase*) override
    {
        if (!editing() || !Skin::instance())
            return;
        // This must be read before the cursor and the flag are reset: caret_free() removes the
        // caret only while editing() holds, and otherwise the caret would be stored as text.
        const std::u16string text = caret_free();
        m_prop.set_cursor(-1);
        m_prop.set_caret_shown(false);
        store(text);
    }

private:
    // The caret stands where the cursor says: only then do the keys act.
    [[nodiscard]] bool editing() const
    {
        if (!m_prop.caret_shown() || m_prop.cursor() < 0 || m_prop.text_path().empty() || !Skin::instance())
            return false;
        // The stored text is checked as well as the flags, so if it was replaced and the caret is
        // no longer at the cursor, the keys do nothing.
        const std::u16string text = read();
        return m_prop.cursor() < static_cast<int>(text.size()) &&
               text[static_cast<std::size_t>(m_prop.cursor())] == caret_char;
    }

    [[nodiscard]] std::u16string read() const { return Skin::instance()->text(m_prop.text_path()); }

    // The skin text without the caret (as it is when the spot is not being edited).
    [[nodiscard]] std::u16string caret_free() const
    {
        std::u16string text = read();
        if (editing())
            text.erase(static_cast<std::size_t>(m_prop.cursor()), 1);
        return text;
    }

    // Reads the skin, so it has to run before store() writes the changed text.
    void snapshot() { m_prop.undo_redo()->record(caret_free()); }

    void store(const std::u16string& text)
    {
        Skin::instance()->set_value(m_prop.text_path(), text);
        m_prop.reload_text();
    }

    // The new characters go in before the caret and push it along: "ab_c" with cursor 2 and "xy"
    // inserted gives "abxy_c" with cursor 4.
    void insert_at_caret(const std::u16string& inserted)
    {
        std::u16string text = read();
        text.insert(static_cast<std::size_t>(m_prop.cursor()), inserted);
        m_prop.set_cursor(m_prop.cursor() + static_cast<int>(inserted.size()));
        store(text);
    }

    // The caret taken out and put at index to of the caret-free text.
    void move_caret(int to)
    {
        // The old cursor is needed to take the caret out, so it changes only afterwards: "ab_c"
        // moved to 1 becomes "abc", then "a_bc".
        std::u16string text = caret_free();
        text.insert(static_cast<std::size_t>(to), 1, caret_char);
        m_prop.set_cursor(to);
        store(text);
    }

    // An undone or redone text, with the caret at its end: the spot is being edited after it.
    void restore(std::u16string text)
    {
        m_prop.set_cursor(static_cast<int>(text.size()));
        text.push_back(caret_char);
        m_prop.set_caret_shown(true);
        store(text);
    }

    TextSpotProp& m_prop;
};

}  // namespace

std::shared_ptr<CorvelVisualHoldersEventListener> make_text_spot_editing_listener(TextSpotProp& spot)
{
    return std::make_shared<TextSpotPropEventListener>(spot);
}

void TextSpotProp::UndoRedo::record(const std::u16string& text)
{
    m_undo.push_front(text);
    m_redo.clear();
}

// The list must not be empty, so callers ask can_undo() first. With "a" recorded and "ab" current,
// this returns "a" and keeps "ab" for redo; redo() is the mirror image and needs can_redo().
std::u16string TextSpotProp::UndoRedo::undo(const std::u16string& current)
{
    std::u16string text = std::move(m_undo.front());
    m_undo.pop_front();
    m_redo.push_front(current);
    return text;
}

std::u16string TextSpotProp::UndoRedo::redo(const std::u16string& current)
{
    std::u16string text = std::move(m_redo.front());
    m_redo.pop_front();
    m_undo.push_front(current);
    return text;
}

void TextSpotProp::UndoRedo::clear()
{
    m_undo.clear();
    m_redo.clear();
}

}  // namespace kovra::corvel
