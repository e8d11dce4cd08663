#pragma once
// The two faces of the property window module: PropertyWnd, which the module exports through
// "property_wnd_interface" (a C function without arguments returning the one window object),
// and PropertyWndCallback, which the program hands it. Both sides are built from this header
// with the same property classes; the module owns none of the objects it is given.

#include "base/base_fwd.h"
#include "framework/framework_fwd.h"

#include <string>
#include <vector>

namespace kovra::prop_wnd {

// Where the window is drawn: the game window's widget tree, the desktop position of its
// client area (edit's points are on the desktop), its size and a font for the texts.
struct WindowHost {
    Tulo::WidgetManager* widgets = nullptr;
    Tulo::Font* font = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class PropertyWndCallback {
public:
    virtual ~PropertyWndCallback() = default;
    // Every set of every property manager, in order; null for an index outside the list.
    [[nodiscard]] virtual int properties_count() = 0;
    [[nodiscard]] virtual properties::Properties* properties_at(int index) = 0;
    // Some holder reads the set.
    [[nodiscard]] virtual bool is_used(properties::Properties* set) = 0;
    // Changes the property's text; a property of no live set is refused.
    virtual void set_value(properties::Property* property, const std::string& value) = 0;
    // Copies every set whose id begins with from into one whose id begins with to instead.
    virtual void copy_properties(const std::string& from, const std::string& to) = 0;
    virtual void remove_properties(const std::string& id) = 0;
    // Where to draw; the module asks when it is first shown.
    [[nodiscard]] virtual WindowHost window_host() = 0;
};

class PropertyWnd {
public:
    virtual ~PropertyWnd() = default;
    // Null detaches the window from the program.
    virtual void set_callback(PropertyWndCallback* callback) = 0;
    // Shows the sets (screen coordinates of the desktop).
    virtual void edit(std::vector<properties::Properties*>& sets, int x, int y) = 0;
    // The sets being edited (the module's own list), or null.
    [[nodiscard]] virtual std::vector<properties::Properties*>* edited_properties() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // The property managers' events, passed on by the callback.
    virtual void on_property_changed(properties::Property* property) = 0;
    virtual void on_properties_added(properties::Properties* set) = 0;
    virtual void on_holder_added(properties::PropertyHolder* holder) = 0;
    virtual void on_holder_removed(properties::PropertyHolder* holder) = 0;
};

// The module's one export.
using PropertyWndEntry = PropertyWnd* (*)();
inline constexpr const char* property_wnd_entry_name = "property_wnd_interface";

}  // namespace kovra::prop_wnd
