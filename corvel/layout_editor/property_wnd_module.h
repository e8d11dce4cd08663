#pragma once
// The program's side of the property window: PropertyWndCallback lists the sets of every
// property manager for the module, changes, copies, removes and saves them, and passes the
// managers' events on; PropertyWndModule, the one process-wide holder, loads the module
// "property_wnd" beside the program on first use (only while the layout editor is switched on)
// and offers show, hide, edit and the sets being edited. Without the module these do nothing.

#include "corvel/layout_editor/property_wnd_interface.h"

#include "base/properties/property_manager_events.h"
#include "base/base_fwd.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DynamicLibrary;
}

namespace kovra::corvel {

class PropertyWndCallback : public prop_wnd::PropertyWndCallback, public properties::PropertyManagerEvents {
public:
    // Lists the sets of every registered manager and listens to each.
    PropertyWndCallback();
    // Stops listening.
    ~PropertyWndCallback() override;
    PropertyWndCallback(const PropertyWndCallback&) = delete;
    PropertyWndCallback& operator=(const PropertyWndCallback&) = delete;

    int properties_count() override;
    properties::Properties* properties_at(int index) override;
    bool is_used(properties::Properties* set) override;
    void set_value(properties::Property* property, const std::string& value) override;
    void copy_properties(const std::string& from, const std::string& to) override;
    void remove_properties(const std::string& id) override;
    prop_wnd::WindowHost window_host() override;

    void on_properties_added(properties::Properties& set) override;
    void on_property_changed(properties::Property& property) override;
    void on_holder_added(properties::PropertyHolder& holder) override;
    void on_holder_removed(properties::PropertyHolder& holder) override;

    void set_window(prop_wnd::PropertyWnd* window) { m_window = window; }

private:
    // The listed sets that a manager still files, in list order; the others leave the list.
    const std::vector<properties::Properties*>& live_sets();

    prop_wnd::PropertyWnd* m_window = nullptr;
    // Weak: a manager may drop a set at any time, and nothing tells us when.
    std::vector<std::weak_ptr<properties::Properties>> m_properties;
    std::vector<properties::Properties*> m_live;
    std::vector<properties::PropertyManager*> m_managers;
};

class PropertyWndModule {
public:
    // The holder, made with its callback on first use.
    [[nodiscard]] static PropertyWndModule& instance();
    // Unloads the module and destroys the holder; a second call does nothing.
    static void release_instance();
    // Only while on does anything load the module; the application turns it on with the
    // layout editor.
    static void set_enabled(bool enabled);
    // The module's full path; by default "property_wnd" beside the program.
    static void set_module_path(const std::string& path);
    // Where the module draws (the application's window), asked when it is shown.
    static void set_window_host(std::function<prop_wnd::WindowHost()> host);

    ~PropertyWndModule();

    void show();
    void hide();
    // The last requested visibility; loads nothing.
    [[nodiscard]] bool is_shown() const { return m_shown; }
    // Opens the window on the set and its partner in the other standard manager.
    void edit(properties::Properties* set, int x, int y);
    // Appends the sets the window edits; true when it gave a non-empty list.
    bool edited_properties(std::vector<properties::Properties*>& sets);

    [[nodiscard]] PropertyWndCallback& callback() { return m_callback; }
    // True once a load was tried and found the window.
    [[nodiscard]] bool loaded() const { return m_interface != nullptr; }

private:
    PropertyWndModule() = default;
    // Once a run: the module, its export and its window; a failure is logged once.
    void load();
    [[nodiscard]] prop_wnd::PropertyWnd* window();

    PropertyWndCallback m_callback;
    std::unique_ptr<platform::DynamicLibrary> m_module;
    prop_wnd::PropertyWndEntry m_entry = nullptr;
    prop_wnd::PropertyWnd* m_interface = nullptr;
    bool m_shown = false;
    bool m_load_tried = false;
};

}  // namespace kovra::corvel
