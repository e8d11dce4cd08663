/*
 * Adds skin, full texts and owner callbacks to the framework's list. A click reaches the shared
 * listener with a widget id, which the registry turns into a box, whose virtual handler then runs
 * the owner's callback. The texts live twice, shortened in the framework's rows and whole in
 * full_rows, so add_row, remove_row and clear change both and then let update_scroll_bar decide
 * whether a bar is needed.
 */
#include "corvel/controls/list_box.h"

#include "corvel/controls/scroll_bar.h"
#include "corvel/controls/widget_id_registry.h"
#include "corvel/controls/widget_skin.h"
#include "corvel/skins/skin.h"

#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/widgets/widget_manager.h"

#include <algorithm>
#include <vector>

namespace kovra::corvel {

namespace impl {

class LBListener : public Tulo::ListListener {
public:
    void OnRowClicked(int id, int row, int clickCount) override;
    void OnListDetached(int id) override {}
    void OnHoverRowChanged(int id, int oldRow, int newRow) override;
};

}  // namespace impl

namespace {

using ListBoxRegistry = impl::WidgetIdRegistry<ListBox, impl::LBListener>;

ListBoxRegistry& list_boxes() { return ListBoxRegistry::instance(); }

// Room kept beside a row's text (the scroll bar's place) before it is shortened.
constexpr int kShorteningMargin = 30;

}  // namespace

void impl::LBListener::OnRowClicked(int id, int row, int clickCount)
{
    // The destructor takes the id out of the registry, so an event for a box that is gone finds
    // nothing and is dropped.
    ListBox* box = list_boxes().find(id);
    if (!box)
        return;
    if (clickCount == 1)
        box->on_row_selected(row);
    else if (clickCount == 2)
        box->on_row_double_clicked(row);
}

void impl::LBListener::OnHoverRowChanged(int id, int oldRow, int newRow)
{
    if (ListBox* box = list_boxes().find(id))
        box->on_hover_changed(oldRow, newRow);
}

struct ListBox::Impl {
    std::string skin_path;
    Tulo::Image* background = nullptr;
    std::function<void(int)> on_double_click;
    std::function<void(int)> on_select;
    // Index for index the same rows as the framework's list; a change to one without the other
    // makes row_text answer for the wrong row.
    std::vector<std::u16string> full_rows;
    Tulo::WidgetContainer* parent = nullptr;
    std::unique_ptr<ScrollBar> scroll_bar;
};

ListBox::ListBox(Tulo::WidgetContainer* parent, const std::string& skin_path)
    : Tulo::ListWidget(list_boxes().add(this), nullptr, list_boxes().listener()), m(std::make_unique<Impl>())
{
    m->skin_path = skin_path;
    m->parent = parent;
    // When a constructor throws, the destructor does not run, so the id is given back here;
    // otherwise the registry would keep an entry for a dead box.
    try {
        style_from_skin();
    } catch (...) {
        list_boxes().remove(Id());
        throw;
    }
    if (parent)
        parent->InsertChild(this);
}

ListBox::~ListBox()
{
    list_boxes().remove(Id());
    if (m->parent)
        m->parent->DetachChild(this);
    // The bar's destructor detaches itself from this list, so it must run while the list is still
    // whole.
    m->scroll_bar.reset();
}

void ListBox::style_from_skin()
{
    Skin* skin = Skin::instance();
    if (!skin)
        return;
    const std::string& path = m->skin_path;
    SetFont(skin->font(path + "/font"));
    set_bounds_from_skin(*this, *skin, path);
    m->background = skin->try_image(path + "/background");
    // The flag marks the two colours that give way to a background image.
    static constexpr SkinColourKey keys[] = {{"/background", 0, true}, {"/border", 1, true}, {"/text", 2, false},
                                             {"/hilite", 3, false},    {"/select", 4, false}, {"/select_text", 5, false}};
    set_colours_from_skin(*this, *skin, path, keys, m->background != nullptr);
}

void ListBox::Paint(Tulo::Graphics* g)
{
    if (m->background)
        g->DrawImage(m->background, 0, 0);
    Tulo::ListWidget::Paint(g);
}

void ListBox::OnPointerLeave()
{
    Tulo::ListWidget::OnPointerLeave();
    InvalidateChildFully(this);
}

void ListBox::on_row_selected(int row)
{
    InvalidateChildFully(this);
    // The row is selected before the callback runs, so an owner that asks for selection() there
    // gets the new row.
    SelectRow(row);
    if (m->on_select)
        m->on_select(row);
}

void ListBox::on_row_double_clicked(int row)
{
    if (m->on_double_click)
        m->on_double_click(row);
}

void ListBox::on_hover_changed(int old_row, int new_row) { InvalidateChildFully(this); }

ScrollBar* ListBox::create_scroll_bar() { return new ScrollBar(m->skin_path + "/scrollbar"); }

int ListBox::add_row(const std::u16string& text)
{
    m->full_rows.push_back(text);
    std::u16string shown = text;
    if (GetFont()) {
        int width = GetFont()->TextWidth(shown);
        // Cuts one character at a time from the full text and measures with the dots included. In
        // a list 200 wide the limit is 170; a text that fits at once gets no dots, and in a very
        // narrow list only the dots remain.
        for (std::size_t n = text.size(); width > mWidth - kShorteningMargin && n > 0;) {
            --n;
            shown = text.substr(0, n) + u"...";
            width = GetFont()->TextWidth(shown);
        }
    }
    const int index = InsertRow(shown, false);
    update_scroll_bar();
    return index;
}

void ListBox::remove_row(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    // Read before DeleteRow, which can move the selection. With three rows and the last one (2)
    // selected and removed, n is 2 and min(2, 1) selects row 1; removing a selected row 1 keeps
    // index 1, now the former row 2.
    const int selected = SelectedRow();
    m->full_rows.erase(m->full_rows.begin() + row);
    DeleteRow(row);
    update_scroll_bar();
    const int n = RowCount();
    if (n == 0)
        SelectRow(-1);
    else if (selected == row)
        SelectRow(std::min(row, n - 1));
    // A row above the selection moved it up with its row (DeleteRow).
}

void ListBox::clear()
{
    DeleteAllRows();
    m->full_rows.clear();
    update_scroll_bar();
}

std::u16string ListBox::row_text(int row) const
{
    return row >= 0 && row < static_cast<int>(m->full_rows.size()) ? m->full_rows[static_cast<std::size_t>(row)]
                                                                    : std::u16string();
}

void ListBox::update_scroll_bar()
{
    // Rows that fill the height exactly still count as fitting. A bar already there is kept as
    // rows are added, not built anew.
    if (FittingHeight() > mHeight) {
        if (!m->scroll_bar) {
            m->scroll_bar.reset(create_scroll_bar());
            m->scroll_bar->attach_list(this);
        }
    } else {
        m->scroll_bar.reset();
    }
}

void ListBox::set_double_click_callback(std::function<void(int)> callback) { m->on_double_click = std::move(callback); }
void ListBox::set_select_callback(std::function<void(int)> callback) { m->on_select = std::move(callback); }

void ListBox::set_focus()
{
    if (Manager())
        Manager()->SetFocusTo(this);
}

ScrollBar* ListBox::scroll_bar() const { return m->scroll_bar.get(); }
Tulo::Image* ListBox::background_image() const { return m->background; }

}  // namespace kovra::corvel
