/*
 * Keeps the properties of a set in two indexes, a map by name and a list in adding order, and
 * links sets into an inheritance graph held as raw pointers at both ends. Lookups climb from a set
 * to its parents; changes run the other way, from propagate through call_updaters and down to the
 * children that still resolve the name to the same Property object. Both walks recurse without
 * marking visited sets, so add_parent has to keep the graph free of loops.
 */
#include "base/properties/properties.h"

#include "base/properties/property.h"
#include "base/properties/property_manager.h"
#include "base/properties/property_value_updater.h"
#include "base/log/report.h"

#include <algorithm>

namespace kovra::properties {

Properties::~Properties()
{
    unlink_all();
    // Properties are shared and may outlive the set; with a null owner, a later set_value just
    // stores its text.
    for (const auto& property : m_in_order)
        property->m_owner = nullptr;
}

void Properties::mark_modified() const
{
    if (m_manager)
        m_manager->set_modified(true);
}

void Properties::add_property(std::shared_ptr<Property> property)
{
    if (!property)
        return;
    // Leaving the former set also drops the updaters registered there under this name.
    if (property->m_owner && property->m_owner != this)
        property->m_owner->remove_property(property->name());
    // A replacement goes to the end of the order: with a and b filed, a new a gives b, a. Updaters
    // of the name stay registered and are not called here.
    if (auto old = m_by_name.find(property->name()); old != m_by_name.end() && old->second != property) {
        old->second->m_owner = nullptr;
        m_in_order.remove(old->second);
    }
    // Indexing a missing name yields null, which differs from the property, so new names are filed
    // too. Adding the same object again leaves both indexes alone.
    if (m_by_name[property->name()] != property) {
        m_by_name[property->name()] = property;
        m_in_order.push_back(property);
    }
    property->m_owner = this;
    mark_modified();
}

void Properties::remove_property(const std::string& name)
{
    const auto found = m_by_name.find(name);
    if (found == m_by_name.end())
        return;
    // Held until the end, because name may refer to the text inside this property and is still
    // needed for m_updaters.
    const std::shared_ptr<Property> property = found->second;
    m_by_name.erase(found);
    m_in_order.remove(property);
    property->m_owner = nullptr;
    m_updaters.erase(name);
    mark_modified();
}

std::shared_ptr<Property> Properties::own_property(const std::string& name) const
{
    const auto found = m_by_name.find(name);
    return found == m_by_name.end() ? nullptr : found->second;
}

std::shared_ptr<Property> Properties::find_property(const std::string& name) const
{
    if (auto own = own_property(name))
        return own;
    for (const auto& [id, parent] : m_parents)
        if (auto inherited = parent->find_property(name))
            return inherited;
    return nullptr;
}

bool Properties::inherits_from(const Properties* set) const
{
    // The set itself does not count as its own ancestor, so add_parent tests for that separately.
    for (const auto& [id, parent] : m_parents)
        if (parent == set || parent->inherits_from(set))
            return true;
    return false;
}

Properties* Properties::add_parent(const std::string& id)
{
    // Returning early for a linked id keeps this set from being entered twice in the parent's
    // m_children.
    if (const auto linked = m_parents.find(id); linked != m_parents.end())
        return linked->second;
    if (!m_manager)
        return nullptr;
    const std::shared_ptr<Properties> parent = m_manager->find(id);
    if (!parent)
        return nullptr;
    // A loop of inheritance would make every lookup and change in it run forever.
    if (!KOVRA_EXPECT(parent.get() != this && !parent->inherits_from(this)))
        return nullptr;
    m_parents[id] = parent.get();
    parent->m_children.push_back(this);
    return parent.get();
}

Properties* Properties::remove_parent(const std::string& id)
{
    const auto linked = m_parents.find(id);
    if (linked == m_parents.end())
        return nullptr;
    Properties* parent = linked->second;
    m_parents.erase(linked);
    std::erase(parent->m_children, this);
    return parent;
}

void Properties::unlink_all()
{
    for (const auto& [id, parent] : m_parents)
        std::erase(parent->m_children, this);
    m_parents.clear();
    // Searched by pointer, so the child's entry is found without relying on its key.
    for (Properties* child : m_children)
        std::erase_if(child->m_parents, [this](const auto& entry) { return entry.second == this; });
    m_children.clear();
}

void Properties::add_updater(const std::string& name, const PropertyHolder* holder,
                             std::shared_ptr<PropertyValueUpdaterBase> updater)
{
    if (updater)
        m_updaters[name][holder].push_back(std::move(updater));
}

void Properties::remove_updaters(const PropertyHolder* holder)
{
    for (auto it = m_updaters.begin(); it != m_updaters.end();) {
        it->second.erase(holder);
        // Names left without holders are removed as well; erase returns the following entry, which
        // keeps the loop valid.
        it = it->second.empty() ? m_updaters.erase(it) : std::next(it);
    }
}

std::size_t Properties::updater_count(const std::string& name) const
{
    const auto found = m_updaters.find(name);
    if (found == m_updaters.end())
        return 0;
    std::size_t count = 0;
    for (const auto& [holder, list] : found->second)
        count += list.size();
    return count;
}

void Properties::call_updaters(const std::string& name, const std::string& value) const
{
    const auto found = m_updaters.find(name);
    if (found == m_updaters.end())
        return;
    // A copy: an updater may register or drop updaters while we call them.
    UpdaterList updaters;
    for (const auto& [holder, list] : found->second)
        updaters.insert(updaters.end(), list.begin(), list.end());
    // The copied pointers keep the updaters alive, so one dropped during this loop is still called
    // this time.
    for (const auto& updater : updaters)
        updater->update(value);
}

void Properties::propagate(const Property& property, const std::string& old_value)
{
    call_updaters(property.name(), property.value());

    // Recursion brings the same property to inheriting sets, and the owner test keeps those from
    // relinking. When the value goes from "a" to "b", parent a is unlinked and b linked; if b
    // cannot be linked, the set is left without either link.
    if (property.is_reference() && property.owner() == this && old_value != property.value()) {
        remove_parent(old_value);
        if (Properties* parent = add_parent(property.value())) {
            // The readers of this set now inherit the new parent's values.
            const std::list<std::shared_ptr<Property>> inherited = parent->m_in_order;
            // Equal old and new values keep the parent's own references from relinking. The
            // parent's updaters and its other children hear these values again too.
            for (const auto& each : inherited)
                parent->propagate(*each, each->value());
        }
    }

    // Only the sets that still read this property hear of it: a child defining the name
    // itself (or inheriting it from elsewhere) keeps its own value.
    const std::vector<Properties*> children = m_children;
    // Iterates over a copy, since updaters may link or unlink children. A child with parents "a"
    // and "b" that both define a name hears only the change in a, because its lookup reaches a
    // first.
    for (Properties* child : children)
        if (child->find_property(property.name()).get() == &property)
            child->propagate(property, old_value);
}

}  // namespace kovra::properties
