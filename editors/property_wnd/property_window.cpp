/*
 * Draws a panel of property sets inside the game window and lets one value at a time be edited as
 * text. The program hands over raw set pointers through edit(), and drop_gone_sets() checks them
 * against the callback's current list. Sets and properties are flattened by rows() into one list,
 * and m_selected is an index into it, so painting, clicking and applying must all use the same
 * order. A click copies the property's value into m_value, keys change that copy, and end_edit()
 * passes it to the callback or discards it.
 */
#include "property_window.h"

#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "editors/common/line_edit.h"

#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/widgets/widget_manager.h"

#include <algorithm>

namespace kovra::prop_wnd {

namespace {

constexpr int window_width = 320;
// Paint places the rows below this margin and OnPress subtracts it again, so both must use the
// same value.
constexpr int padding = 4;

}  // namespace

void PropertyWindow::set_callback(PropertyWndCallback* callback)
{
    // An open edit is closed while the old callback is still set, because end_edit asks it which
    // sets exist.
    if (!callback)
        hide();
    m_callback = callback;
    m_sets.clear();
    m_selected = -1;
}

void PropertyWindow::drop_gone_sets()
{
    if (!m_callback) {
        m_sets.clear();
        return;
    }
    std::vector<properties::Properties*> listed;
    for (int i = 0, n = m_callback->properties_count(); i < n; ++i)
        listed.push_back(m_callback->properties_at(i));
    const std::size_t before = m_sets.size();
    // Compares addresses only, so a set that is already gone is not dereferenced here.
    std::erase_if(m_sets, [&listed](properties::Properties* set) {
        return std::find(listed.begin(), listed.end(), set) == listed.end();
    });
    // Removing a set shifts the rows after it, and the old index could then name another property.
    if (m_sets.size() != before)
        m_selected = -1;
}

void PropertyWindow::edit(std::vector<properties::Properties*>& sets, int x, int y)
{
    m_sets = sets;
    m_selected = -1;
    drop_gone_sets();
    fit(x, y);
    show();
}

std::vector<properties::Properties*>* PropertyWindow::edited_properties()
{
    // A closed window edits nothing: the layout editor then shows and nudges no item for it.
    if (!m_wanted)
        return nullptr;
    drop_gone_sets();
    // This is the member itself, not a copy, so later edits of the list show through the pointer.
    return &m_sets;
}

// Two sets with 2 and 1 properties give rows 0 to 4, with the titles at 0 and 3.
std::vector<PropertyWindow::Row> PropertyWindow::rows() const
{
    std::vector<Row> out;
    for (properties::Properties* set : m_sets) {
        out.push_back({set, nullptr});
        for (const auto& property : set->property_list())
            out.push_back({set, property.get()});
    }
    return out;
}

int PropertyWindow::row_height() const { return m_host.font ? m_host.font->GetHeight() + 2 : 14; }

void PropertyWindow::fit(int x, int y)
{
    // One set with three properties makes 4 rows; without a font that is 8 + 4 * 14 = 64.
    const int height = padding * 2 + static_cast<int>(rows().size()) * row_height();
    // Desktop point to window point, then kept inside the window.
    int left = std::clamp(x - m_host.left, 0, std::max(0, m_host.width - window_width));
    // The inner max keeps the upper bound from going below 0, which std::clamp does not allow; a
    // panel taller than the window starts at the top.
    int top = std::clamp(y - m_host.top, 0, std::max(0, m_host.height - height));
    SetBounds(left, top, window_width, height);
    Invalidate();
}

void PropertyWindow::show()
{
    m_wanted = true;
    if (!m_callback)
        return;
    m_host = m_callback->window_host();
    if (m_in_tree || !m_host.widgets)
        return;
    SetZOrder((1 << 20) + 1);  // above the layout editor's own layer
    SetFocusable(true);
    m_host.widgets->InsertChild(this);
    m_in_tree = true;
    // The widget's position is relative to the window while fit expects a desktop point, so the
    // window's origin is added back.
    fit(mX + m_host.left, mY + m_host.top);
}

void PropertyWindow::hide()
{
    m_wanted = false;
    // Comes before the detach, since the focus is handed back through Manager().
    end_edit(false);
    if (m_in_tree && m_host.widgets)
        m_host.widgets->DetachChild(this);
    m_in_tree = false;
}

void PropertyWindow::Paint(Tulo::Graphics* g)
{
    drop_gone_sets();
    g->SetColor(Tulo::Color(32, 32, 48, 230));
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(Tulo::Color(200, 200, 255, 255));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    if (!m_host.font)
        return;
    g->SetFont(m_host.font);
    const std::vector<Row> all = rows();
    const int height = row_height();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const int y = padding + static_cast<int>(i) * height;
        const Row& row = all[i];
        if (static_cast<int>(i) == m_selected) {
            g->SetColor(Tulo::Color(80, 80, 160, 255));
            g->FillRect(1, y, mWidth - 2, height);
        }
        std::u16string text;
        if (!row.property) {
            g->SetColor(Tulo::Color(255, 230, 140, 255));
            text = editors::widen(row.set->id());
        } else {
            g->SetColor(Tulo::Color(235, 235, 235, 255));
            // The selected row shows the text being typed, with an underscore as its caret,
            // instead of the stored value.
            const std::string& value = static_cast<int>(i) == m_selected ? m_value + "_" : row.property->value();
            text = u"  " + editors::widen(row.property->name()) + u": " + editors::widen(value);
        }
        g->DrawString(text, padding, y + m_host.font->GetAscent());
    }
}

void PropertyWindow::OnPress(int x, int y, int button, int clicks)
{
    drop_gone_sets();
    const std::vector<Row> all = rows();
    // With a row height of 14, y = 35 gives 31 / 14 = 2, the third row. Division truncates towards
    // zero, so y = 1 would give row 0; hence the separate test against padding.
    const int index = (y - padding) / row_height();
    // Any press drops the running edit, and this must precede take_keys because end_edit clears
    // m_focus_before.
    end_edit(false);
    if (button != 0 || y < padding || index < 0 || index >= static_cast<int>(all.size()) || !all[index].property)
        return;
    m_selected = index;
    m_value = all[static_cast<std::size_t>(index)].property->value();
    editors::take_keys(*this, m_focus_before);
    Invalidate();
}

void PropertyWindow::OnKeyPressed(int key)
{
    if (m_selected < 0)
        return;
    // An empty result leaves the edit open; otherwise the value tells whether to apply or drop the
    // text.
    if (const std::optional<bool> apply = editors::line_edit_end(m_value, key))
        end_edit(*apply);
    Invalidate();
}

void PropertyWindow::OnChar(char16_t c)
{
    if (m_selected >= 0 && editors::line_edit_char(m_value, c))
        Invalidate();
}

// Does nothing when no row is selected, so hide and OnPress call it without checking first.
void PropertyWindow::end_edit(bool apply)
{
    if (m_selected < 0)
        return;
    drop_gone_sets();
    const std::vector<Row> all = rows();
    if (apply && m_callback && m_selected < static_cast<int>(all.size()) && all[m_selected].property)
        m_callback->set_value(all[static_cast<std::size_t>(m_selected)].property, m_value);
    m_selected = -1;
    m_value.clear();
    // The keys go back to where they went before the edit (the layout editor).
    if (Manager() && m_focus_before)
        Manager()->SetFocusTo(m_focus_before);
    m_focus_before = nullptr;
}

}  // namespace kovra::prop_wnd
