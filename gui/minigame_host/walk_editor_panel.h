#pragma once
// The developer's fields the host shows beside the walk game's editor: a text field with the
// look-around turns of the selected path point, "(<dangle>; <dtime>), ...", and a check box that
// is the selected path's loop flag (editing paths) or the flag whether new walls block sight
// (editing walls). Changing either hands the value to the editor. Built by the host's F4 key.

#include "minigames/walk/walk_enemy_path.h"
#include "corvel/corvel_fwd.h"
#include "minigames/minigames_fwd.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::game::gui {

// The pairs of the groups "(angle;time)" in the text, each number read as atof reads it; text
// outside the groups is ignored, and a group without ";" gives no pair and ends the list.
[[nodiscard]] std::vector<walk::PathRotation> parse_path_rotations(std::string_view text);
// "(a; t), (a; t)" with the shortest numbers that read back to the same values.
[[nodiscard]] std::string format_path_rotations(const std::vector<walk::PathRotation>& rotations);

class WalkEditorPanel {
public:
    // The field and the check box at "menu/MiniGameScreen/WalkEditor/path_point_rotations" and
    // ".../path_circular", children of parent (the host's root control).
    WalkEditorPanel(corvel::Control& parent, walk::Walk& game);
    ~WalkEditorPanel();

    // Once a frame: shown in edit mode (the field only while editing paths), and filled again
    // when the editor's mode or the selected point changed.
    void update();

    [[nodiscard]] corvel::EditBox& rotations_box() { return *m_rotations; }
    [[nodiscard]] corvel::ImageCheckButton& closed_button() { return *m_closed; }

private:
    void refresh();
    void show_text(const std::u16string& text);
    void apply();

    walk::Walk& m_game;
    std::unique_ptr<corvel::EditBox> m_rotations;
    std::unique_ptr<corvel::ImageCheckButton> m_closed;
    // The point last shown: its path (weak: a removed path is not kept) and index, and the
    // editor's mode then (-1 before the first frame).
    std::weak_ptr<walk::WalkEnemyPath> m_shown_path;
    unsigned m_shown_index = 0;
    int m_shown_mode = -1;
    // Set while the panel itself fills the controls, and the text it put in the field (the field
    // reports it as a change at its next tick), so that neither is taken as the developer's edit.
    bool m_refreshing = false;
    std::u16string m_shown_text;
};

}  // namespace kovra::game::gui
