#pragma once
// The skinned list of text rows: the framework's list widget with its place, font, background
// and colours from the skin, rows shown shortened with "..." when too wide (the owner keeps
// the full texts), a skinned scroll bar only while the rows do not fit, and callbacks for a
// selected and a double-clicked row. All list boxes share one listener that finds the box by
// its widget id.

#include "framework/widgets/list_widget.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {

class ScrollBar;

namespace impl {
class LBListener;
}

class ListBox : public Tulo::ListWidget {
public:
    struct Impl;

    // Skin keys at the path: position and dimensions, the font resource "/font" (required: a
    // missing one stops with the skin's error), the image "/background", the colours
    // "/background", "/border" (both only without the image), "/text", "/hilite", "/select",
    // "/select_text", and "/scrollbar" for the scroll bar. Puts itself into the parent.
    ListBox(Tulo::WidgetContainer* parent, const std::string& skin_path);
    ~ListBox() override;

    void Paint(Tulo::Graphics* g) override;
    void OnPointerLeave() override;

    // A single click on a row: repaint, select it, then the select callback.
    virtual void on_row_selected(int row);
    virtual void on_row_double_clicked(int row);
    virtual void on_hover_changed(int old_row, int new_row);
    // A new scroll bar from the skin path + "/scrollbar", owned by the box.
    [[nodiscard]] virtual ScrollBar* create_scroll_bar();

    // The index of the new last row.
    int add_row(const std::u16string& text);
    // Rows that do not exist are ignored. The selection stays on its row; when that row goes,
    // it passes to the row that takes its place (the last one at the end), -1 when none is left.
    void remove_row(int row);
    void clear();
    // The full text; empty for a row that does not exist.
    [[nodiscard]] std::u16string row_text(int row) const;
    [[nodiscard]] int row_count() const { return RowCount(); }
    // -1 without a selection.
    [[nodiscard]] int selection() const { return SelectedRow(); }
    // No repaint, no callback.
    void set_selection(int row) { SelectRow(row); }
    void set_double_click_callback(std::function<void(int)> callback);
    void set_select_callback(std::function<void(int)> callback);
    void set_focus();
    // Null while the rows fit.
    [[nodiscard]] ScrollBar* scroll_bar() const;
    [[nodiscard]] Tulo::Image* background_image() const;
    [[nodiscard]] Impl& impl() { return *m; }

private:
    void style_from_skin();
    void update_scroll_bar();

    std::unique_ptr<Impl> m;
};

}  // namespace kovra::corvel
