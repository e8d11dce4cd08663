/*
 * Files property sets under their ids and keeps everything that points at them in step as sets
 * come and go. Removal, replacement, a move to another manager and the opening of a file all go
 * through detach, which cuts a set off from its holders, links and updaters before it leaves the
 * map. Such changes raise m_modified, and flush writes them once open has given a file name.
 * Listeners are called over a copy of their set, so one may unregister itself during a call.
 */
#include "base/properties/property_manager.h"

#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "base/properties/property_holder.h"
#include "base/properties/property_manager_events.h"

#include <vector>

namespace kovra::properties {

PropertyManager::~PropertyManager()
{
    flush();
    // A copy is walked, so the loop holds even if a holder leaves m_holders meanwhile.
    for (PropertyHolder* holder : std::set<PropertyHolder*>(m_holders))
        holder->forget_manager();
    // Sets are shared and may outlive the manager, so their pointer back to it must be cleared.
    for (const auto& [id, set] : m_sets) {
        set->unlink_all();
        set->drop_all_updaters();
        set->m_manager = nullptr;
    }
}

void PropertyManager::load(const std::string&) {}

bool PropertyManager::save(const std::string&) { return false; }

std::shared_ptr<Properties> PropertyManager::find(const std::string& id) const
{
    const auto found = m_sets.find(id);
    return found == m_sets.end() ? nullptr : found->second;
}

std::shared_ptr<Properties> PropertyManager::create(const std::string& id)
{
    auto set = std::make_shared<Properties>(id);
    add(set);
    return set;
}

void PropertyManager::add(std::shared_ptr<Properties> set)
{
    if (!set)
        return;
    if (set->m_manager && set->m_manager != this)
        set->m_manager->detach(set);
    // The old set goes first, so that its holders let go of it. Adding a set already filed here
    // detaches nothing but still tells the listeners.
    if (const auto old = find(set->id()); old && old != set)
        detach(old);
    m_sets[set->id()] = set;
    set->m_manager = this;
    m_modified = true;
    for (PropertyManagerEvents* listener : std::set<PropertyManagerEvents*>(m_listeners))
        listener->on_properties_added(*set);
}

void PropertyManager::remove(const std::string& id)
{
    if (const auto set = find(id))
        detach(set);
}

void PropertyManager::detach(const std::shared_ptr<Properties>& set)
{
    // Walks the live set: forget_set must not add or remove holders.
    for (PropertyHolder* holder : m_holders)
        holder->forget_set(set.get());
    set->unlink_all();
    // Its holders no longer read it: their updaters must not outlive them in a set kept elsewhere.
    set->drop_all_updaters();
    set->m_manager = nullptr;
    // Another set may be filed under the same id; only an entry holding this very set is erased.
    if (const auto filed = m_sets.find(set->id()); filed != m_sets.end() && filed->second == set)
        m_sets.erase(filed);
    m_modified = true;
}

void PropertyManager::add_listener(PropertyManagerEvents* listener)
{
    if (listener)
        m_listeners.insert(listener);
}

void PropertyManager::remove_listener(PropertyManagerEvents* listener) { m_listeners.erase(listener); }

void PropertyManager::add_holder(PropertyHolder* holder)
{
    // A holder added twice is announced once.
    if (!holder || !m_holders.insert(holder).second)
        return;
    for (PropertyManagerEvents* listener : std::set<PropertyManagerEvents*>(m_listeners))
        listener->on_holder_added(*holder);
}

void PropertyManager::remove_holder(PropertyHolder* holder)
{
    if (m_holders.erase(holder) == 0)
        return;
    for (PropertyHolder* other : m_holders)
        other->forget_second_holder(holder);
    for (PropertyManagerEvents* listener : std::set<PropertyManagerEvents*>(m_listeners))
        listener->on_holder_removed(*holder);
}

void PropertyManager::open(const std::string& file_name)
{
    m_file_name = file_name;
    // Sets leave one by one, so that no holder keeps pointing at one.
    std::vector<std::shared_ptr<Properties>> old_sets;
    // Collected first, because detach erases from m_sets and would break a loop running over it.
    for (const auto& [id, set] : m_sets)
        old_sets.push_back(set);
    for (const auto& set : old_sets)
        detach(set);
    load(file_name);
    // Cleared last, since detach and any add made by load raise the flag.
    m_modified = false;
}

void PropertyManager::flush()
{
    // Without a file name nothing is saved and the flag stays up.
    if (m_modified && !m_file_name.empty() && save(m_file_name))
        m_modified = false;
}

void PropertyManager::property_changed(Property& property)
{
    for (PropertyManagerEvents* listener : std::set<PropertyManagerEvents*>(m_listeners))
        listener->on_property_changed(property);
    m_modified = true;
}

}  // namespace kovra::properties
