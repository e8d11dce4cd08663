#pragma once
// The run-time layout editor: while shown, one transparent widget over the whole window picks
// the registered visual items (through their rectangle holders) under the pointer, drags them,
// nudges the items the property window shows with Shift+arrows, undoes and redoes those moves
// (Ctrl+Z, Ctrl+Shift+Z), opens the property window on a right-clicked item and passes keys and
// typed characters to the listeners of the items the window shows. The application owns one and
// publishes it as the instance only when the layout editor is switched on.

#include "base/math/point2.h"
#include "base/base_fwd.h"
#include "framework/framework_fwd.h"

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kovra::corvel {

class CorvelVisualHoldersEventListener;
class RectanglePropertyHolderBase;

// What the editor asks of the property window; PropertyWndModule's instance unless a test sets
// another.
class PropertyWindowAccess {
public:
    virtual ~PropertyWindowAccess() = default;
    // Appends the sets the window edits; true only when it gave a non-empty list.
    virtual bool edited_properties(std::vector<properties::Properties*>& sets) = 0;
    // Opens the window on the set (and its partner) at a desktop point.
    virtual void edit(properties::Properties* set, int x, int y) = 0;
};

class CorvelVisualHoldersManager {
public:
    class Impl;

    // The widget is made hidden; app gives the widget tree, the size, the cursor and the window.
    explicit CorvelVisualHoldersManager(Tulo::TuloAppBase& app);
    // Takes a shown widget out of the tree before deleting it.
    ~CorvelVisualHoldersManager();
    CorvelVisualHoldersManager(const CorvelVisualHoldersManager&) = delete;
    CorvelVisualHoldersManager& operator=(const CorvelVisualHoldersManager&) = delete;

    // The published manager, or null when the layout editor is off.
    [[nodiscard]] static CorvelVisualHoldersManager* instance();
    static void set_instance(CorvelVisualHoldersManager* manager);
    // A manager is published and shown.
    [[nodiscard]] static bool is_active();

    [[nodiscard]] bool is_shown() const;
    void show();
    void hide();

    // Registers the holder on top of the others (dropping an earlier registration, with its
    // listeners and its places in the move history).
    void add_holder(RectanglePropertyHolderBase* holder);
    // Forgets the holder everywhere; an unknown holder is ignored.
    void remove_holder(RectanglePropertyHolderBase* holder);
    // The listener hears the editor's events for the holder; the manager shares its ownership.
    void add_listener(RectanglePropertyHolderBase* holder, std::shared_ptr<CorvelVisualHoldersEventListener> listener);

    // The items the property window shows stop being edited (their listeners are deactivated):
    // the window is closing.
    void deactivate_shown();
    // The window's text clipboard (empty when it holds no text).
    [[nodiscard]] std::u16string clipboard_text() const;
    // Replaces the property window the editor talks to (null: the module's holder).
    void set_property_window(PropertyWindowAccess* window);

    // The frames of the shown, dragged and hovered items, as the widget tree draws them.
    void draw(Tulo::Graphics* g);
    // What tests look at.
    [[nodiscard]] const std::list<RectanglePropertyHolderBase*>& holders() const;
    [[nodiscard]] RectanglePropertyHolderBase* holder_at(math::Point2i point) const;
    [[nodiscard]] RectanglePropertyHolderBase* hovered() const;
    [[nodiscard]] std::size_t undo_count() const;
    [[nodiscard]] std::size_t redo_count() const;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kovra::corvel
