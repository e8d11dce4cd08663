/*
 * Connects the framework's edit widget to per-box callbacks, filters and skin settings.
 * Construction registers the box for an id, and the shared listener later turns that id back into
 * the box before it calls a filter or the Return callback. Text changes take another path: Tick
 * compares the text with the copy from the last report, which covers typing and set_text alike.
 * The destructor unregisters the id before it detaches the widget, so the listener no longer finds
 * the box while it is being detached.
 */
#include "corvel/controls/edit_box.h"

#include "corvel/controls/widget_id_registry.h"
#include "corvel/controls/widget_skin.h"
#include "corvel/skins/skin.h"

#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/widgets/widget_manager.h"

namespace kovra::corvel {

namespace impl {

class EBListener : public Tulo::EditListener {
public:
    void OnReturnPressed(int id, const std::u16string& text) override;
    bool FilterKey(int id, int keyCode) override;
    bool FilterChar(int id, char16_t ch) override;
    bool FilterText(int id, const std::u16string& text) override;
};

}  // namespace impl

namespace {

using EditBoxRegistry = impl::WidgetIdRegistry<EditBox, impl::EBListener>;

EditBoxRegistry& edit_boxes() { return EditBoxRegistry::instance(); }

}  // namespace

// The image and the parent are bare pointers that the box doesn't own. last_seen starts empty, so
// a text set before the first tick is reported by that tick.
struct EditBox::Impl {
    std::string skin_path;
    Tulo::Image* background = nullptr;
    std::function<void(const std::u16string&)> on_return;
    std::function<void()> on_change;
    std::u16string last_seen;
    Tulo::WidgetContainer* parent = nullptr;
};

// Takes the text from the box, not from the argument; an empty callback is skipped, since calling
// one would throw.
void impl::EBListener::OnReturnPressed(int id, const std::u16string&)
{
    EditBox* box = edit_boxes().find(id);
    if (box && box->impl().on_return)
        box->impl().on_return(box->text());
}

// A box already gone refuses everything.
bool impl::EBListener::FilterKey(int id, int keyCode)
{
    EditBox* box = edit_boxes().find(id);
    return box && box->filter_key(keyCode);
}

bool impl::EBListener::FilterChar(int id, char16_t ch)
{
    EditBox* box = edit_boxes().find(id);
    return box && box->filter_char(ch);
}

bool impl::EBListener::FilterText(int id, const std::u16string& text)
{
    EditBox* box = edit_boxes().find(id);
    return box && box->filter_text(text);
}

EditBox::EditBox(Tulo::WidgetContainer* parent) : EditBox(parent, std::string()) {}

// The id is registered in the base initializer, before m exists, so nothing may reach the Impl
// through the listener until the members are built.
EditBox::EditBox(Tulo::WidgetContainer* parent, const std::string& skin_path)
    : Tulo::EditWidget(edit_boxes().add(this), edit_boxes().listener()), m(std::make_unique<Impl>())
{
    m->skin_path = skin_path;
    m->parent = parent;
    if (!skin_path.empty())
        style_from_skin();
    if (parent)
        parent->InsertChild(this);
}

EditBox::~EditBox()
{
    edit_boxes().remove(Id());
    if (m->parent)
        m->parent->DetachChild(this);
}

void EditBox::style_from_skin()
{
    Skin* skin = Skin::instance();
    if (!skin)
        return;
    const std::string& path = m->skin_path;
    set_bounds_from_skin(*this, *skin, path);
    if (Tulo::Font* font = skin->try_font(path + "/font"))
        SetFont(font);
    m->background = skin->try_image(path);
    static constexpr SkinColourKey keys[] = {{"/background", 0, true}, {"/border", 1, true}, {"/text", 2, false},
                                             {"/hilite", 3, false}, {"/hilite_text", 4, false}};
    // Has to follow the image lookup: the last argument tells whether there is a background image,
    // and with one the keys marked true are left out.
    set_colours_from_skin(*this, *skin, path, keys, m->background != nullptr);
}

void EditBox::Tick()
{
    Tulo::EditWidget::Tick();
    // Two edits between ticks make one report, and an edit undone before the tick makes none.
    if (Text() == m->last_seen)
        return;
    // Recorded first: a callback that edits the text is reported at the next tick.
    m->last_seen = Text();
    if (m->on_change)
        m->on_change();
}

void EditBox::Paint(Tulo::Graphics* g)
{
    if (m->background)
        g->DrawImage(m->background, 0, 0);
    Tulo::EditWidget::Paint(g);
}

void EditBox::set_text(const std::u16string& text) { SetContent(text, true); }

void EditBox::set_focus()
{
    // Without a manager the request is dropped, not kept for later.
    if (Manager())
        Manager()->SetFocusTo(this);
}

void EditBox::set_change_callback(std::function<void()> callback) { m->on_change = std::move(callback); }

void EditBox::set_return_callback(std::function<void(const std::u16string&)> callback)
{
    m->on_return = std::move(callback);
}

void EditBox::set_background_image(Tulo::Image* image) { m->background = image; }
Tulo::Image* EditBox::background_image() const { return m->background; }

void EditBox::set_font(Tulo::Font* font)
{
    SetFont(font);
}

void EditBox::set_color(int index, const Tulo::Color& color)
{
    if (index >= 0 && index < 5)
        SetColourAt(index, color);
}

}  // namespace kovra::corvel
