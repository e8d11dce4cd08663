#pragma once
// In-place editing of a text spot's skin text while the layout editor shows the spot in the
// property window: a caret "_" stands in the skin text, keys move it (an escaped line break
// "\n" is one unit), typing, Backspace, Delete, Enter and Ctrl+V change the text, Ctrl+Z and
// Ctrl+Shift+Z undo and redo. Every change is written to the skin at once.

#include <memory>

namespace kovra::corvel {

class CorvelVisualHoldersEventListener;
class TextSpotProp;

// The listener a text spot registers with the layout editor for its spot holder; spot must
// outlive it (the spot holder's end removes it from the editor).
[[nodiscard]] std::shared_ptr<CorvelVisualHoldersEventListener> make_text_spot_editing_listener(TextSpotProp& spot);

}  // namespace kovra::corvel
