#pragma once
// The level editor as the play desktop sees it (only with "debug/@cheating"): the desktop hands
// it its keys, presses and drawing and its F4 switch. The editor's room implements it
// (gui/level_editor/desktop_level_editor.h); the desktop's host makes it (DesktopHost).

#include "framework/framework_fwd.h"

#include <cstdint>

namespace kovra::game::gui {

class EditorInterface;
class EditorModule;

class DesktopEditor {
public:
    virtual ~DesktopEditor() = default;
    // A key with the modifiers held and the switches on (bits of key_binding.h): true
    // when it is the editor's (then nothing else of the desktop answers it).
    virtual bool key(std::uint32_t key, unsigned held, unsigned switches) = 0;
    // The editor's share of a left (select) or right press and release.
    virtual void press(bool select, bool free_and_playing) = 0;
    virtual void release(bool select) = 0;
    // The editor's drawing over the game, and the plane it shows.
    virtual void draw(Tulo::Graphics& g) = 0;
    [[nodiscard]] virtual std::int32_t plane() const = 0;
    // Editor mode on (the control and the dialog shown, the places reloaded) or off (both hidden,
    // the edited places given to the marking, the selection cleared).
    virtual void toggle_mode() = 0;
    [[nodiscard]] virtual EditorInterface* editor() const = 0;
    [[nodiscard]] virtual EditorModule* module() const = 0;
};

}  // namespace kovra::game::gui
