#pragma once
// The level editor's dialog, drawn in the game window as a widget: rows of commands, list
// choosers and parameter fields over the editor's callbacks record. A click on a command calls
// its slot; "<" and ">" move a list's selection and call the slot that applies it; a click on a
// field edits its value (typing, Backspace), Enter writes it into the record and calls its
// slot, Escape drops the edit. Every published value is read from the record when drawn.

#include "gui/level_editor/editor_callbacks.h"

#include "framework/image/draw_primitives.h"
#include "framework/widgets/widget.h"

#include <functional>
#include <string>
#include <vector>

namespace kovra::editor_dialog {

class EditorDialog : public Tulo::Widget {
public:
    // Null detaches the dialog from the editor (and hides it).
    void set_record(game::gui::EditorCallbacks* record);
    [[nodiscard]] bool has_record() const { return m_record != nullptr; }
    void show();
    void hide();
    [[nodiscard]] bool is_shown() const { return m_in_tree; }

    // What editor_apply_params does: the published values are drawn anew.
    void refresh() { Invalidate(); }

    // The rows, laid out in two columns: the one at a point of the dialog, the one with a label
    // (-1 none), where a row starts, and the text it shows. Virtual, so that the program's tests
    // reach them through the exported dialog.
    [[nodiscard]] virtual int row_at(int x, int y) const;
    [[nodiscard]] virtual int row_of(const std::string& label) const;
    [[nodiscard]] virtual Tulo::Point row_origin(int index) const;
    [[nodiscard]] virtual std::string row_text(int index) const;
    [[nodiscard]] int row_height() const;
    static constexpr int column_width = 200;
    [[nodiscard]] int row_count() const { return static_cast<int>(m_rows.size()); }

    void Paint(Tulo::Graphics* g) override;
    void OnPress(int x, int y, int button, int clicks) override;
    void OnKeyPressed(int key) override;
    void OnChar(char16_t c) override;

private:
    // One line of the dialog: a command (press), a chooser ("<"/">" halves), a field (edit), or
    // a heading (nothing).
    struct Row {
        enum class Kind { heading, command, chooser, field } kind = Kind::heading;
        std::string label;
        std::function<std::string()> value;             // shown after the label
        std::function<void()> press;                    // command
        std::function<void(int step)> choose;           // chooser: -1 or +1
        std::function<void(const std::string&)> apply;  // field: the typed text
    };

    void build_rows();
    [[nodiscard]] int rows_per_column() const { return (row_count() + 1) / 2; }
    void fit();
    void end_edit(bool apply);
    void call(const game::gui::EditorCallbacks::Command& slot);

    game::gui::EditorCallbacks* m_record = nullptr;
    game::gui::EditorCallbacks::DialogHost m_host;
    std::vector<Row> m_rows;
    bool m_in_tree = false;
    int m_editing = -1;
    std::string m_value;
    std::string m_paths;  // the files chosen for adding objects, ";"-separated
    int m_action_kind = 0;  // the kind the next "Next action kind" gives
    Tulo::Widget* m_focus_before = nullptr;
};

}  // namespace kovra::editor_dialog
