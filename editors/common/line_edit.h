#pragma once
// The one-line text editing the developer modules' dialogs share (the level editor's dialog and
// the property window): plain printable characters, Backspace, Enter to apply, Escape to cancel.
// Header only: each module is a library of its own and links no common code.

#include "framework/widgets/widget_manager.h"
#include "platform/window_messages.h"

#include <optional>
#include <string>

namespace kovra::editors {

enum class LineEditKey { none, apply, cancel, edited };

// What a key does to the text being edited.
inline LineEditKey line_edit_key(std::string& value, int key)
{
    if (key == platform::vk_return)
        return LineEditKey::apply;
    if (key == platform::vk_escape)
        return LineEditKey::cancel;
    if (key == platform::vk_back && !value.empty()) {
        value.pop_back();
        return LineEditKey::edited;
    }
    return LineEditKey::none;
}

// Enter or Escape ends the edit: whether to apply it; nothing while the edit goes on.
inline std::optional<bool> line_edit_end(std::string& value, int key)
{
    switch (line_edit_key(value, key)) {
    case LineEditKey::apply:
        return true;
    case LineEditKey::cancel:
        return false;
    case LineEditKey::edited:
    case LineEditKey::none:
        break;
    }
    return std::nullopt;
}

// The dialog takes the keys while a row is edited, keeping the widget that had them.
inline void take_keys(Tulo::Widget& dialog, Tulo::Widget*& before)
{
    if (dialog.Manager() && !dialog.HasFocus()) {
        before = dialog.Manager()->Focus();
        dialog.Manager()->SetFocusTo(&dialog);
    }
}

// Adds a typed character when it is a plain printable one; false otherwise.
inline bool line_edit_char(std::string& value, char16_t c)
{
    if (c < 0x20 || c >= 0x7F)
        return false;
    value.push_back(static_cast<char>(c));
    return true;
}

// A narrow text for drawing (the dialogs show plain ASCII).
inline std::u16string widen(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace kovra::editors
