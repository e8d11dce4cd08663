/*
 * Loads the property window from a run-time module and joins it to the program's property
 * managers. PropertyWndModule opens the module on first need, takes the window from its one
 * exported function and passes show, hide and edit requests on to it. PropertyWndCallback works
 * the other way: the window reads and changes sets through it, and it forwards the managers'
 * events to the window. The callback holds sets weakly and re-checks them before handing out raw
 * pointers. The switch, path and host function live outside the module object, so they can be set
 * before it exists and outlast its release.
 */
#include "corvel/layout_editor/property_wnd_module.h"

#include "base/log/log.h"
#include "base/properties/corvel_property_manager.h"
#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "base/properties/property_holder.h"
#include "base/properties/property_manager_registry.h"

#include "framework/util/run_time_module.h"

#include <algorithm>

namespace kovra::corvel {

namespace {

std::unique_ptr<PropertyWndModule> g_property_wnd;
bool g_property_wnd_enabled = false;
std::string g_property_wnd_path;
std::function<prop_wnd::WindowHost()> g_property_wnd_host;

// Gives an empty list when there is no registry, so callers need no check of their own.
std::vector<properties::PropertyManager*> registered_managers()
{
    std::vector<properties::PropertyManager*> managers;
    if (PropertyManagerRegistry* registry = property_managers())
        for (const auto& [id, manager] : registry->managers())
            managers.push_back(manager.get());
    return managers;
}

// An empty prefix matches every text, and a text shorter than the prefix never matches: "ab" does
// not start with "abc".
bool starts_with(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

PropertyWndCallback::PropertyWndCallback()
{
    // Sets already filed are collected here; later ones arrive through on_properties_added once
    // the listener is registered.
    for (properties::PropertyManager* manager : registered_managers()) {
        for (const auto& [id, set] : manager->sets())
            m_properties.push_back(set);
        manager->add_listener(this);
        m_managers.push_back(manager);
    }
}

PropertyWndCallback::~PropertyWndCallback()
{
    // Only managers that still exist: the registry may have dropped some before us.
    const std::vector<properties::PropertyManager*> alive = registered_managers();
    // Compares addresses only, so a manager that is gone is skipped without being touched.
    for (properties::PropertyManager* manager : m_managers)
        if (std::find(alive.begin(), alive.end(), manager) != alive.end())
            manager->remove_listener(this);
}

// Rebuilds the raw list from the weak one and returns a reference to it. The next call overwrites
// that list, so neither the reference nor its pointers should be kept.
const std::vector<properties::Properties*>& PropertyWndCallback::live_sets()
{
    m_live.clear();
    // An entry stays only while its set exists and its manager still files that same object under
    // its id. A set that was removed or replaced is dropped for good, even if someone else keeps
    // it alive.
    std::erase_if(m_properties, [](const std::weak_ptr<properties::Properties>& entry) {
        const auto set = entry.lock();
        return !set || !set->manager() || set->manager()->find(set->id()) != set;
    });
    for (const auto& entry : m_properties)
        m_live.push_back(entry.lock().get());
    return m_live;
}

int PropertyWndCallback::properties_count() { return static_cast<int>(live_sets().size()); }

properties::Properties* PropertyWndCallback::properties_at(int index)
{
    const auto& sets = live_sets();
    // The list is refreshed on each call, so an index from an earlier count may have gone out of
    // range. With three sets, 0 to 2 are valid, while -1 and 3 are logged and give null.
    if (index < 0 || index >= static_cast<int>(sets.size())) {
        warning_log << "Property window asked for set " << index << " of " << sets.size() << std::endl;
        return nullptr;
    }
    return sets[static_cast<std::size_t>(index)];
}

bool PropertyWndCallback::is_used(properties::Properties* set)
{
    const auto& sets = live_sets();
    // Looks the pointer up by address before reading through it, so a set that is no longer listed
    // simply counts as unused.
    if (!set || std::find(sets.begin(), sets.end(), set) == sets.end())
        return false;
    const auto& holders = set->manager()->holders();
    return std::any_of(holders.begin(), holders.end(),
                       [set](const properties::PropertyHolder* holder) { return holder->properties() == set; });
}

void PropertyWndCallback::set_value(properties::Property* property, const std::string& value)
{
    const auto& sets = live_sets();
    // The name only finds the candidate; the address decides. A property that merely shares its
    // name with one in a listed set is refused.
    const bool known = property && std::any_of(sets.begin(), sets.end(), [property](properties::Properties* set) {
                           const auto own = set->own_property(property->name());
                           return own.get() == property;
                       });
    if (!known) {
        warning_log << "Property window changed a property of no listed set; the change is refused" << std::endl;
        return;
    }
    property->set_value(value);
}

void PropertyWndCallback::copy_properties(const std::string& from, const std::string& to)
{
    const std::shared_ptr<CorvelPropertyManager> language = lang_properties();
    properties::PropertyManager* target = nullptr;
    // Owning pointers are gathered before anything is created, because new sets call
    // on_properties_added and the window may then ask for the list, which rebuilds the one being
    // walked.
    std::vector<std::shared_ptr<properties::Properties>> matches;
    for (properties::Properties* set : live_sets()) {
        if (starts_with(set->id(), from))
            matches.push_back(set->manager()->find(set->id()));
        // The target is the manager of the first set outside the language manager whose id already
        // begins with the new prefix. Without such a set nothing is copied, language sets
        // included.
        if (!target && starts_with(set->id(), to) && set->manager() != language.get())
            target = set->manager();
    }
    if (!target)
        return;
    for (const auto& match : matches) {
        properties::PropertyManager* destination = match->manager() == language.get() ? language.get() : target;
        if (!destination)
            continue;
        // Only the prefix changes: copying "menu/a" to "menu/b" turns "menu/a/ok" into
        // "menu/b/ok". Language sets stay in the language manager and the others go to the target.
        properties::PropertyHolder holder(destination, to + match->id().substr(from.size()));
        // A list of our own: setting values may add to the match's list through its links.
        const std::vector<std::shared_ptr<properties::Property>> own(match->property_list().begin(),
                                                                      match->property_list().end());
        for (const auto& property : own) {
            const auto existing = holder.properties() ? holder.properties()->find_property(property->name()) : nullptr;
            if (existing)
                existing->set_value(property->value());
            else
                (void)holder.get_value(property->name(), property->value());
        }
    }
}

void PropertyWndCallback::remove_properties(const std::string& id)
{
    // Drops the entries first, then removes the id from each registered manager, so a common set
    // and its language partner with the same id go together.
    std::erase_if(m_properties, [&id](const std::weak_ptr<properties::Properties>& entry) {
        const auto set = entry.lock();
        return !set || set->id() == id;
    });
    for (properties::PropertyManager* manager : registered_managers())
        manager->remove(id);
}

prop_wnd::WindowHost PropertyWndCallback::window_host()
{
    return g_property_wnd_host ? g_property_wnd_host() : prop_wnd::WindowHost{};
}

void PropertyWndCallback::on_properties_added(properties::Properties& set)
{
    // The event brings a plain reference, so the manager is asked for the shared pointer that the
    // weak entry needs. The entry is added before the window hears of the set, so a window that
    // asks for the list in its handler finds it there.
    if (set.manager())
        if (auto filed = set.manager()->find(set.id()); filed.get() == &set)
            m_properties.push_back(filed);
    if (m_window)
        m_window->on_properties_added(&set);
}

void PropertyWndCallback::on_property_changed(properties::Property& property)
{
    if (m_window)
        m_window->on_property_changed(&property);
}

void PropertyWndCallback::on_holder_added(properties::PropertyHolder& holder)
{
    if (m_window)
        m_window->on_holder_added(&holder);
}

void PropertyWndCallback::on_holder_removed(properties::PropertyHolder& holder)
{
    if (m_window)
        m_window->on_holder_removed(&holder);
}

PropertyWndModule& PropertyWndModule::instance()
{
    if (!g_property_wnd)
        g_property_wnd.reset(new PropertyWndModule());
    return *g_property_wnd;
}

void PropertyWndModule::release_instance() { g_property_wnd.reset(); }
void PropertyWndModule::set_enabled(bool enabled) { g_property_wnd_enabled = enabled; }
void PropertyWndModule::set_module_path(const std::string& path) { g_property_wnd_path = path; }
void PropertyWndModule::set_window_host(std::function<prop_wnd::WindowHost()> host)
{
    g_property_wnd_host = std::move(host);
}

PropertyWndModule::~PropertyWndModule()
{
    if (!m_module)
        return;
    // The order matters: events to the window stop first, then the window lets go of the callback,
    // and only then is the module holding the window's code released.
    m_callback.set_window(nullptr);
    if (m_entry)
        if (prop_wnd::PropertyWnd* window = m_entry())
            window->set_callback(nullptr);
    m_interface = nullptr;
    m_module.reset();
}

void PropertyWndModule::load()
{
    // Being switched off does not use up the single try, so enabling later still loads. A failed
    // try is not repeated by this object.
    if (m_load_tried || !g_property_wnd_enabled)
        return;
    m_load_tried = true;
    const std::string path = g_property_wnd_path.empty() ? Tulo::run_time_module_path("property_wnd") : g_property_wnd_path;
    m_module = Tulo::open_run_time_module(path);
    if (!m_module) {
        warning_log << "The property window is off: " << Tulo::run_time_module_error() << std::endl;
        return;
    }
    m_entry = reinterpret_cast<prop_wnd::PropertyWndEntry>(m_module->find(prop_wnd::property_wnd_entry_name));
    if (!m_entry) {
        warning_log << "The property window is off: \"" << path << "\" exports no "
                    << prop_wnd::property_wnd_entry_name << std::endl;
        return;
    }
    m_interface = m_entry();
    // The window gets its callback before the callback gets the window, so no event is forwarded
    // to a window that is not yet connected.
    if (m_interface)
        m_interface->set_callback(&m_callback);
    else
        warning_log << "The property window is off: \"" << path << "\" gave no window" << std::endl;
    m_callback.set_window(m_interface);
}

// Loads on first use and gives null when the window is off. The stored interface only tells that
// loading worked; the pointer itself is asked from the module each time.
prop_wnd::PropertyWnd* PropertyWndModule::window()
{
    load();
    return m_entry && m_interface ? m_entry() : nullptr;
}

void PropertyWndModule::show()
{
    if (prop_wnd::PropertyWnd* wnd = window()) {
        m_shown = true;
        wnd->show();
    }
}

void PropertyWndModule::hide()
{
    if (prop_wnd::PropertyWnd* wnd = window()) {
        m_shown = false;
        wnd->hide();
    }
}

void PropertyWndModule::edit(properties::Properties* set, int x, int y)
{
    prop_wnd::PropertyWnd* wnd = window();
    if (!wnd || !set)
        return;
    std::vector<properties::Properties*> sets{set};
    const auto common = common_properties();
    const auto language = lang_properties();
    // A set of the common manager is paired with the language set of the same id, and a set of any
    // other manager with the common one. Without a partner the window gets the single set.
    properties::PropertyManager* other = set->manager() == common.get() ? language.get() : common.get();
    if (other)
        if (const auto partner = other->find(set->id()); partner && partner.get() != set)
            sets.push_back(partner.get());
    // The window opens on the sets: the next F9 closes it.
    m_shown = true;
    wnd->edit(sets, x, y);
}

bool PropertyWndModule::edited_properties(std::vector<properties::Properties*>& sets)
{
    prop_wnd::PropertyWnd* wnd = window();
    if (!wnd)
        return false;
    const std::vector<properties::Properties*>* edited = wnd->edited_properties();
    if (!edited)
        return false;
    // Appends without clearing what the caller already has; the result speaks only of the window's
    // own list, so an empty one gives false.
    sets.insert(sets.end(), edited->begin(), edited->end());
    return !edited->empty();
}

}  // namespace kovra::corvel
