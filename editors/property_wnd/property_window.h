#pragma once
// The property window of the layout editor, drawn in the game window as a widget: the edited
// sets with their properties, one row each ("name: value"); a click picks a row and edits its
// value (typing, Backspace), Enter applies it through the program, Escape drops the edit. Sets
// the program no longer lists are dropped before anything reads them.

#include "corvel/layout_editor/property_wnd_interface.h"

#include "framework/widgets/widget.h"

#include <string>
#include <vector>

namespace kovra::prop_wnd {

class PropertyWindow final : public PropertyWnd, public Tulo::Widget {
public:
    void set_callback(PropertyWndCallback* callback) override;
    void edit(std::vector<properties::Properties*>& sets, int x, int y) override;
    std::vector<properties::Properties*>* edited_properties() override;
    void show() override;
    void hide() override;
    void on_property_changed(properties::Property* property) override { Invalidate(); }
    void on_properties_added(properties::Properties* set) override { Invalidate(); }
    void on_holder_added(properties::PropertyHolder* holder) override {}
    void on_holder_removed(properties::PropertyHolder* holder) override {}

    void Paint(Tulo::Graphics* g) override;
    void OnPress(int x, int y, int button, int clicks) override;
    void OnKeyPressed(int key) override;
    void OnChar(char16_t c) override;

private:
    struct Row {
        properties::Properties* set = nullptr;
        properties::Property* property = nullptr;  // null: the set's title row
    };

    // Keeps only the sets the program still lists.
    void drop_gone_sets();
    [[nodiscard]] std::vector<Row> rows() const;
    [[nodiscard]] int row_height() const;
    void fit(int x, int y);
    void end_edit(bool apply);

    PropertyWndCallback* m_callback = nullptr;
    WindowHost m_host;
    std::vector<properties::Properties*> m_sets;
    bool m_in_tree = false;
    bool m_wanted = false;
    int m_selected = -1;
    std::string m_value;  // the selected row's value being typed
    Tulo::Widget* m_focus_before = nullptr;
};

}  // namespace kovra::prop_wnd
