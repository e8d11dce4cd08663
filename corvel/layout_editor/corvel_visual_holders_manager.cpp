/*
 * Lets a person pick, drag and nudge registered rectangles on a widget laid over the whole window,
 * and keeps undo and redo lists of those moves. The inner widget receives the input while it is
 * shown; the outer class registers holders and listeners and puts the widget into the tree and
 * takes it out. The order of the holder list decides which of several overlapping holders is
 * picked. The property window decides which holders count as shown, and so which are framed,
 * nudged and told of keys. Holders are kept as plain pointers, so each must be removed before it
 * is destroyed.
 */
#include "corvel/layout_editor/corvel_visual_holders_manager.h"

#include "corvel/layout_editor/property_wnd_module.h"
#include "corvel/layout_editor/rectangle_property_holder.h"

#include "framework/app/tulo_app_base.h"
#include "framework/fonts/sys_font.h"
#include "framework/image/graphics.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"

#include "platform/window_messages.h"

#include <algorithm>

namespace kovra::corvel {

namespace {

// Not owned: set_instance fills it, and the manager it points to clears it on destruction.
CorvelVisualHoldersManager* g_visual_holders = nullptr;

// Ctrl with a letter arrives as a character numbered by the letter's place in the alphabet: Z is
// the 26th, 0x1A.
constexpr char16_t ctrl_z_char = 0x1A;
// What the editor's sign says while it holds the keyboard and the mouse.
constexpr char16_t keyboard_sign_text[] = u"Layout editor: keys and clicks go to the editor (Ctrl+H gives them back)";

// Sign 1 adds the delta and -1 takes it away: (10, 5) with delta (3, -2) and sign -1 gives (7, 7).
math::Point2i offset_by(math::Point2i p, math::Point2i delta, int sign)
{
    return {p.x() + sign * delta.x(), p.y() + sign * delta.y()};
}

}  // namespace

using Holder = RectanglePropertyHolderBase;

// The manager owns this widget; the widget tree only points to it between show() and hide(), so it
// has to be detached before it is deleted.
class CorvelVisualHoldersManager::Impl final : public Tulo::Widget {
public:
    // One move of one or more items; while a drag is pending, delta holds the press point.
    struct MoveRecord {
        // One delta serves all holders of the record, so they must all have moved by the same
        // amount.
        std::set<Holder*> holders;
        math::Point2i delta;
    };

    // The module's holder, as the editor uses it.
    class ModuleWindowAccess final : public PropertyWindowAccess {
    public:
        bool edited_properties(std::vector<properties::Properties*>& sets) override
        {
            return PropertyWndModule::instance().edited_properties(sets);
        }
        void edit(properties::Properties* set, int x, int y) override { PropertyWndModule::instance().edit(set, x, y); }
    };

    explicit Impl(Tulo::TuloAppBase& app) : app(app)
    {
        SetSeeThrough(true);
        SetTranslucent(true);
        SetFocusable(true);
        SetZOrder(1 << 20);  // above every screen
    }

    // --- picking ---
    static bool contains(Holder* holder, math::Point2i p)
    {
        // Left and top edges belong to the box, right and bottom do not: at x 10 with width 5 it
        // holds 10 to 14. Boxes side by side never both claim a point, and an empty box holds
        // none.
        const math::Point2i at = holder->global_position();
        const math::Dimensions2i size = holder->dimensions();
        return at.x() <= p.x() && p.x() < at.x() + size.width() && at.y() <= p.y() && p.y() < at.y() + size.height();
    }

    Holder* holder_at(math::Point2i p) const
    {
        // Walks from the back because the last holder counts as topmost. One that is not
        // selectable is passed over, so a holder beneath it can still be picked.
        for (auto it = holders.rbegin(); it != holders.rend(); ++it)
            if (contains(*it, p) && (*it)->is_selectable())
                return *it;
        return nullptr;
    }

    [[nodiscard]] bool is_registered(Holder* holder) const
    {
        // Compares addresses without following the pointer, so it may be asked about a holder that
        // is already gone.
        return std::find(holders.begin(), holders.end(), holder) != holders.end();
    }

    // Registered holders whose set the property window shows, per shown set in the window's order.
    std::vector<Holder*> shown_holders() const
    {
        std::vector<properties::Properties*> sets;
        std::vector<Holder*> shown;
        if (!window().edited_properties(sets))
            return shown;
        // Holders are matched by the address of their property set, so several holders sharing one
        // set all count as shown.
        for (properties::Properties* set : sets)
            for (Holder* holder : holders)
                if (holder->properties() == set)
                    shown.push_back(holder);
        return shown;
    }

    PropertyWindowAccess& window() const { return property_window ? *property_window : module_window; }

    template <class Call>
    void each_listener_of(const std::vector<Holder*>& of, Call call)
    {
        for (Holder* holder : of) {
            // find is used because operator[] would leave an empty entry for every holder without
            // listeners.
            const auto found = listeners.find(holder);
            if (found == listeners.end())
                continue;
            // A listener may change the set it stands in (an edit that re-registers a holder).
            const auto copy = found->second;
            // The copied shared pointers also keep a listener alive if it is removed during its
            // own call.
            for (const auto& listener : copy)
                call(holder, *listener);
        }
    }

    template <class Call>
    void each_listener(Call call)
    {
        // Walks the live map without a copy, so a call made from here must not remove holders or
        // listeners. A listener added for two holders is called twice.
        for (const auto& [holder, set] : listeners)
            for (const auto& listener : set)
                call(*listener);
    }

    // --- drawing ---
    static void draw_frame(Tulo::Graphics* g, Holder* holder, Tulo::Color fill, Tulo::Color frame)
    {
        const Tulo::Color saved = g->GetColor();
        const math::Point2i p = holder->global_position();
        const math::Dimensions2i d = holder->dimensions();
        g->SetColor(fill);
        g->FillRect(p.x(), p.y(), d.width() - 1, d.height() - 1);
        g->SetColor(frame);
        g->DrawRect(p.x(), p.y(), d.width() - 1, d.height() - 1);
        g->SetColor(saved);
    }

    // A frame along the window's edge and a caption in its lower left corner: the screens
    // below get no input while the editor is shown, and the player at the keyboard sees why.
    void draw_keyboard_sign(Tulo::Graphics* g)
    {
        const Tulo::Color saved = g->GetColor();
        g->SetColor(Tulo::Color(255, 0, 0, 255));
        // Two nested rectangles make the frame two lines thick: in a window 800 wide the right
        // edges fall at 0 + 799 = 799 and 1 + 797 = 798.
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
        g->DrawRect(1, 1, mWidth - 3, mHeight - 3);
        if (!sign_font)
            sign_font = std::make_unique<Tulo::SysFont>("DejaVu Sans", 9, false, false, false);
        const std::u16string text = keyboard_sign_text;
        const int box_height = sign_font->GetHeight() + 4;
        // The box ends four pixels above the window's bottom: with height 600 and a font 12 high
        // it is 16 high and starts at 580. The text begins at 8, four pixels inside the box, which
        // is why the box is 8 wider than the text.
        const int box_top = mHeight - 4 - box_height;
        g->SetColor(Tulo::Color(0, 0, 0, 200));
        g->FillRect(4, box_top, sign_font->TextWidth(text) + 8, box_height);
        g->SetFont(sign_font.get());
        g->SetColor(Tulo::Color(255, 255, 255, 255));
        g->DrawString(text, 8, box_top + 2 + sign_font->GetAscent());
        g->SetColor(saved);
    }

    void Paint(Tulo::Graphics* g) override
    {
        draw_keyboard_sign(g);
        // The shown holders are drawn first so that the frame of the dragged or hovered one lies
        // over theirs.
        for (Holder* holder : shown_holders())
            draw_frame(g, holder, Tulo::Color(155, 155, 255, 25), Tulo::Color(0, 0, 255, 255));
        if (dragged)
            draw_frame(g, dragged, Tulo::Color(255, 255, 155, 25), Tulo::Color(255, 0, 0, 255));
        else if (hovered)
            draw_frame(g, hovered, Tulo::Color(255, 255, 255, 25), Tulo::Color(255, 0, 0, 255));
    }

    // The frames follow the items: the whole widget is drawn again every frame.
    void Tick() override
    {
        Tulo::Widget::Tick();
        InvalidateFully();
    }

    // --- pointer ---
    void OnPointerMove(int x, int y) override
    {
        mouse_pos = {x, y};
        hovered = holder_at(mouse_pos);
    }

    void OnPress(int x, int y, int button, int clicks) override
    {
        if (button == 0) {
            if (pending_move)
                return;  // a keyboard nudge is under way
            dragged = holder_at({x, y});
            last_drag_pos = {x, y};
            // The press point is kept in delta until OnRelease turns it into the distance moved. A
            // press on empty ground starts no record.
            if (dragged)
                pending_move = std::make_unique<MoveRecord>(MoveRecord{{dragged}, {x, y}});
        } else if (button == 1) {
            // Listeners hear of deactivation before the property window changes and of activation
            // after it. The shown holders are asked for anew each time, so the two calls can reach
            // different holders.
            each_listener_of(shown_holders(), [](Holder* h, CorvelVisualHoldersEventListener& l) { l.on_deactivated(h); });
            if (Holder* picked = holder_at({x, y})) {
                const math::Point2i at = desktop_point({x, y});
                window().edit(picked->properties(), at.x(), at.y());
            }
            each_listener_of(shown_holders(), [](Holder* h, CorvelVisualHoldersEventListener& l) { l.on_activated(h); });
        }
    }

    void OnPointerDrag(int x, int y) override
    {
        mouse_pos = {x, y};
        if (!dragged)
            return;
        // Moves by the pointer's travel since the last event, so the holder keeps its distance
        // from the pointer and its own coordinates need not match the widget's. From (100, 50) to
        // (103, 48) it moves by (3, -2).
        const math::Point2i at = dragged->position();
        dragged->set_position({at.x() + x - last_drag_pos.x(), at.y() + y - last_drag_pos.y()});
        last_drag_pos = {x, y};
    }

    void OnRelease(int x, int y, int button, int clicks) override
    {
        if (button != 0)
            return;
        if (pending_move && dragged) {
            // Press point becomes travel: pressed at (100, 50) and released at (130, 45) gives
            // (30, -5). A click without movement gives (0, 0), which commit drops. The holder
            // itself has already been moved by the drag events.
            pending_move->delta = {x - pending_move->delta.x(), y - pending_move->delta.y()};
            commit(*pending_move);
            pending_move.reset();
        }
        dragged = nullptr;
    }

    void OnWheel(int delta) override
    {
        if (delta > 0) {
            // Wheel up sends the topmost holder under the pointer to the front of the list,
            // beneath all others, so the next one down can be picked. With A, B, C all under the
            // pointer the order becomes C, A, B and B is on top.
            for (auto it = holders.end(); it != holders.begin();) {
                --it;
                if (contains(*it, mouse_pos) && (*it)->is_selectable()) {
                    holders.splice(holders.begin(), holders, it);
                    break;
                }
            }
        } else if (delta < 0) {
            // Wheel down is the reverse: the lowest holder under the pointer goes to the back, so
            // C, A, B becomes A, B, C again.
            for (auto it = holders.begin(); it != holders.end(); ++it)
                if (contains(*it, mouse_pos) && (*it)->is_selectable()) {
                    holders.splice(holders.end(), holders, it);
                    break;
                }
        }
        // The order has changed though the pointer has not moved, so the hovered holder must be
        // looked up again.
        hovered = holder_at(mouse_pos);
    }

    // --- keyboard ---
    bool shift_held() const { return Manager() && Manager()->IsKeyDown(platform::vk_shift); }

    void OnKeyPressed(int key) override
    {
        if (key == platform::vk_control) {
            ctrl_down = true;
            each_listener([](CorvelVisualHoldersEventListener& l) { l.set_control_down(true); });
        }
        const bool shift = shift_held();
        each_listener([shift](CorvelVisualHoldersEventListener& l) { l.set_shift_down(shift); });
        // Only Shift with an arrow gives a nudge. None is taken during a mouse drag, because both
        // kinds of move use the one pending record.
        if (const math::Point2i nudge = nudge_of(key, shift); (nudge.x() != 0 || nudge.y() != 0) && !dragged) {
            const std::vector<Holder*> shown = shown_holders();
            std::vector<properties::Properties*> sets;
            if (window().edited_properties(sets)) {
                // The first nudge opens the record and later ones, including key repeats, add to
                // it until a key is released. Three steps to the right end as one record with
                // delta (3, 0), undone in one go.
                const bool is_new = !pending_move;
                if (is_new)
                    pending_move = std::make_unique<MoveRecord>();
                for (Holder* holder : shown) {
                    holder->set_position(offset_by(holder->position(), nudge, 1));
                    if (is_new)
                        pending_move->holders.insert(holder);
                }
                pending_move->delta = offset_by(pending_move->delta, nudge, 1);
            }
        }
        each_listener_of(shown_holders(), [key](Holder* h, CorvelVisualHoldersEventListener& l) { l.on_key_down(h, key); });
    }

    void OnKeyReleased(int key) override
    {
        // Releasing any key closes the nudge, not just the arrow. During a mouse drag the record
        // is left alone, for OnRelease to finish.
        if (!dragged && pending_move) {
            commit(*pending_move);
            pending_move.reset();
        }
        if (key == platform::vk_control) {
            ctrl_down = false;
            each_listener([](CorvelVisualHoldersEventListener& l) { l.set_control_down(false); });
        }
    }

    void OnChar(char16_t c) override
    {
        // Shift turns undo into redo: the same step with the two lists swapped and the sign
        // reversed. The character still goes on to the listeners of the shown holders below.
        if (c == ctrl_z_char) {
            if (!shift_held())
                step(undo_records, redo_records, -1);
            else
                step(redo_records, undo_records, 1);
        }
        each_listener_of(shown_holders(), [c](Holder* h, CorvelVisualHoldersEventListener& l) { l.on_char(h, c); });
    }

    static math::Point2i nudge_of(int key, bool shift)
    {
        // A zero point stands for no nudge. Y grows downwards, so up is -1.
        if (!shift)
            return {};
        switch (key) {
        case platform::vk_up: return {0, -1};
        case platform::vk_down: return {0, 1};
        case platform::vk_left: return {-1, 0};
        case platform::vk_right: return {1, 0};
        default: return {};
        }
    }

    // A finished move enters the history unless it moved nothing.
    void commit(const MoveRecord& record)
    {
        if (record.delta.x() == 0 && record.delta.y() == 0)
            return;
        undo_records.push_back(record);
        // A new move ends the redo branch, whose records followed on from the state before it.
        redo_records.clear();
    }

    // Undo (sign -1) or redo (+1): the last record of from is applied and moves to to.
    void step(std::list<MoveRecord>& from, std::list<MoveRecord>& to, int sign)
    {
        if (from.empty())
            return;
        MoveRecord record = std::move(from.back());
        from.pop_back();
        // The delta is applied to wherever the holder stands now. Undoing (30, -5) takes a holder
        // from (130, 45) to (100, 50), and redoing takes it back.
        for (Holder* holder : record.holders)
            if (is_registered(holder))
                holder->set_position(offset_by(holder->position(), record.delta, sign));
        to.push_back(std::move(record));
    }

    math::Point2i desktop_point(math::Point2i local) const
    {
        // Adds the widget's origin and then that of the window's client area: local (30, 40) in a
        // widget at (0, 0) and a client area at (200, 100) gives (230, 140). Without a window or a
        // window service the client part is left out.
        const Tulo::Point origin = GetScreenPosition();
        int x = origin.x + local.x();
        int y = origin.y + local.y();
        if (app.Window().MainWindow() != platform::no_window && app.Services().windows) {
            const platform::ScreenRect client = app.Services().windows->client_rect_on_screen(app.Window().MainWindow());
            x += client.left;
            y += client.top;
        }
        return {x, y};
    }

    // --- showing ---
    void on_shown()
    {
        each_listener_of(shown_holders(), [](Holder* h, CorvelVisualHoldersEventListener& l) { l.on_activated(h); });
        // Both cursor settings must be saved before the next lines overwrite them, since on_hidden
        // puts back what is stored here.
        saved_custom_cursors = app.DisplayModes().CustomCursorsEnabled();
        saved_cursor_kind = app.GetCursorKind();
        app.SetCursorKind(0);
        app.SetCustomCursorsEnabled(false);
        if (app.Services().windows)
            app.Services().windows->show_cursor(true);
    }

    void on_hidden()
    {
        app.SetCursorKind(saved_cursor_kind);
        app.SetCustomCursorsEnabled(saved_custom_cursors);
        if (app.Services().windows)
            app.Services().windows->show_cursor(false);
        each_listener_of(shown_holders(), [](Holder* h, CorvelVisualHoldersEventListener& l) { l.on_deactivated(h); });
        // The history lasts for one showing only; the next one starts with nothing to undo.
        undo_records.clear();
        redo_records.clear();
    }

    // The holder leaves hovering, dragging, every record (records left empty go) and the
    // pending move, so that nothing keeps its address.
    void forget_holder(Holder* holder)
    {
        if (hovered == holder)
            hovered = nullptr;
        if (dragged == holder)
            dragged = nullptr;
        for (auto* list : {&undo_records, &redo_records})
            for (auto it = list->begin(); it != list->end();) {
                it->holders.erase(holder);
                // Erasing gives the next iterator, so the loop advances by exactly one record
                // either way.
                it = it->holders.empty() ? list->erase(it) : std::next(it);
            }
        if (pending_move)
            pending_move->holders.erase(holder);
        listeners.erase(holder);
    }

    // The widget that held the keyboard before the editor took it, still in the widget tree.
    [[nodiscard]] bool holds_a_place_in_tree(const Tulo::WidgetContainer& node, const Tulo::Widget* widget) const
    {
        // Searches the children depth first and compares addresses only; the widget looked for is
        // never followed.
        for (const Tulo::Widget* child : node.Children())
            if (child == widget || holds_a_place_in_tree(*child, widget))
                return true;
        return false;
    }

    Tulo::TuloAppBase& app;
    std::unique_ptr<Tulo::Font> sign_font;
    // Compared with the widgets of the tree only, never followed: it may have left meanwhile.
    Tulo::Widget* focus_before = nullptr;
    PropertyWindowAccess* property_window = nullptr;
    // Mutable so that the const window() can hand it out as a changeable reference.
    mutable ModuleWindowAccess module_window;

    // In picking order, topmost last; add_holder appends and the wheel reorders.
    std::list<Holder*> holders;
    // Shares ownership of the listeners. Being a set, it holds a listener added twice for one
    // holder only once.
    std::map<Holder*, std::set<std::shared_ptr<CorvelVisualHoldersEventListener>>> listeners;
    bool shown = false;
    // Remembered so that add_listener can tell a newcomer that Ctrl is already held.
    bool ctrl_down = false;
    bool saved_custom_cursors = true;
    int saved_cursor_kind = 0;
    math::Point2i mouse_pos;
    Holder* dragged = nullptr;
    Holder* hovered = nullptr;
    math::Point2i last_drag_pos;
    std::list<MoveRecord> undo_records;
    std::list<MoveRecord> redo_records;
    std::unique_ptr<MoveRecord> pending_move;
};

CorvelVisualHoldersManager::CorvelVisualHoldersManager(Tulo::TuloAppBase& app) : m_impl(std::make_unique<Impl>(app)) {}

CorvelVisualHoldersManager::~CorvelVisualHoldersManager()
{
    // Another manager may have been made the instance meanwhile, and that one must stay.
    if (g_visual_holders == this)
        g_visual_holders = nullptr;
    // A shown widget leaves the tree first: the tree must not keep a deleted widget.
    if (m_impl->shown && m_impl->app.GetWidgetManager())
        m_impl->app.GetWidgetManager()->DetachChild(m_impl.get());
}

CorvelVisualHoldersManager* CorvelVisualHoldersManager::instance() { return g_visual_holders; }
void CorvelVisualHoldersManager::set_instance(CorvelVisualHoldersManager* manager) { g_visual_holders = manager; }
bool CorvelVisualHoldersManager::is_active() { return g_visual_holders && g_visual_holders->is_shown(); }
bool CorvelVisualHoldersManager::is_shown() const { return m_impl->shown; }

void CorvelVisualHoldersManager::show()
{
    Impl& impl = *m_impl;
    if (impl.shown || !impl.app.GetWidgetManager())
        return;
    // The size is taken at each showing, so a window resized while the editor was hidden is
    // covered in full.
    impl.SetBounds(0, 0, impl.app.Window().Width(), impl.app.Window().Height());
    // Read before the focus moves, or the editor would remember itself.
    impl.focus_before = impl.app.GetWidgetManager()->Focus();
    impl.app.GetWidgetManager()->InsertChild(&impl);
    // Set before on_shown, so listeners told of their activation already find the editor shown.
    impl.shown = true;
    impl.app.GetWidgetManager()->SetFocusTo(&impl);
    impl.on_shown();
}

void CorvelVisualHoldersManager::hide()
{
    Impl& impl = *m_impl;
    if (!impl.shown)
        return;
    impl.app.GetWidgetManager()->DetachChild(&impl);
    impl.shown = false;
    // The keyboard goes back to the widget that had it (the name box being typed in), unless that
    // one left the tree meanwhile.
    Tulo::WidgetManager& widgets = *impl.app.GetWidgetManager();
    // The focus is given back only when no widget holds it after the detach, so one that has taken
    // the keyboard keeps it.
    if (impl.focus_before && !widgets.Focus() && impl.holds_a_place_in_tree(widgets, impl.focus_before))
        widgets.SetFocusTo(impl.focus_before);
    impl.focus_before = nullptr;
    impl.on_hidden();
}

void CorvelVisualHoldersManager::add_holder(RectanglePropertyHolderBase* holder)
{
    if (!holder)
        return;
    // Registering again therefore moves the holder to the top instead of listing it twice. It also
    // drops the holder's listeners and its part in the history, so listeners have to be added
    // after this call.
    remove_holder(holder);
    m_impl->holders.push_back(holder);
}

void CorvelVisualHoldersManager::remove_holder(RectanglePropertyHolderBase* holder)
{
    auto& holders = m_impl->holders;
    const auto found = std::find(holders.begin(), holders.end(), holder);
    if (found == holders.end()) {
        // Listeners may be added before their holder registers: they go with it all the same,
        // so that a later holder at the same address does not inherit them.
        m_impl->listeners.erase(holder);
        return;
    }
    m_impl->forget_holder(holder);
    holders.erase(found);
}

void CorvelVisualHoldersManager::add_listener(RectanglePropertyHolderBase* holder,
                                              std::shared_ptr<CorvelVisualHoldersEventListener> listener)
{
    if (!listener)
        return;
    // Only the Ctrl state is passed on here; Shift is told to the listeners at each key press.
    listener->set_control_down(m_impl->ctrl_down);
    m_impl->listeners[holder].insert(std::move(listener));
}

std::u16string CorvelVisualHoldersManager::clipboard_text() const
{
    return m_impl->app.ReadClipboardText();
}

void CorvelVisualHoldersManager::deactivate_shown()
{
    // Only tells the listeners: the holders stay shown in the property window and no state of the
    // editor changes.
    m_impl->each_listener_of(m_impl->shown_holders(),
                             [](Holder* h, CorvelVisualHoldersEventListener& l) { l.on_deactivated(h); });
}

void CorvelVisualHoldersManager::draw(Tulo::Graphics* g) { m_impl->Paint(g); }

// Not owned, so it must outlive its use here; null brings back the module's window.
void CorvelVisualHoldersManager::set_property_window(PropertyWindowAccess* window) { m_impl->property_window = window; }

const std::list<RectanglePropertyHolderBase*>& CorvelVisualHoldersManager::holders() const { return m_impl->holders; }

RectanglePropertyHolderBase* CorvelVisualHoldersManager::holder_at(math::Point2i point) const
{
    return m_impl->holder_at(point);
}

RectanglePropertyHolderBase* CorvelVisualHoldersManager::hovered() const { return m_impl->hovered; }
std::size_t CorvelVisualHoldersManager::undo_count() const { return m_impl->undo_records.size(); }
std::size_t CorvelVisualHoldersManager::redo_count() const { return m_impl->redo_records.size(); }

}  // namespace kovra::corvel
