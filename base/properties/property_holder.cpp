/*
 * Gives a reader access to one property set, creating the set and missing properties on demand,
 * and registers the reader's updaters. Values are read from m_set, but when a second holder has a
 * set, updaters are registered in that one instead. m_registered_in records where they went, so
 * that the destructor can withdraw them. The forget_ methods clear the raw pointers, after which
 * calls fall back to defaults or do nothing.
 */
#include "base/properties/property_holder.h"

#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "base/properties/property_manager.h"
#include "base/properties/property_value_updater.h"

namespace kovra::properties {

namespace {

// The set's property of that name (own or inherited), created in the set when missing.
std::shared_ptr<Property> find_or_create(Properties& set, const std::string& name, const std::string& default_value)
{
    // An inherited property is enough: no own copy is made and the default is ignored.
    if (auto property = set.find_property(name))
        return property;
    auto property = std::make_shared<Property>(name, default_value);
    set.add_property(property);
    return property;
}

}  // namespace

PropertyHolder::PropertyHolder(PropertyManager& manager, const std::string& id) : PropertyHolder(&manager, id) {}

PropertyHolder::PropertyHolder(PropertyManager* manager, const std::string& id) : m_manager(manager)
{
    if (!manager)
        return;
    auto set = manager->find(id);
    if (!set)
        set = manager->create(id);
    m_set = set.get();
    manager->add_holder(this);
}

PropertyHolder::PropertyHolder(PropertyManager& manager, PropertyHolder* second, Properties* set)
    : m_manager(&manager), m_set(set), m_second(second)
{
    manager.add_holder(this);
}

PropertyHolder::~PropertyHolder()
{
    // Updaters are filed under this holder's address, so they must go before the holder does.
    drop_updaters();
    if (m_manager)
        m_manager->remove_holder(this);
}

std::string PropertyHolder::get_value(const std::string& name, const std::string& default_value,
                                      std::shared_ptr<PropertyValueUpdaterBase> updater)
{
    // Without a set, the updater is neither registered nor called.
    if (!m_set)
        return default_value;
    const std::shared_ptr<Property> property = find_or_create(*m_set, name, default_value);
    Properties* updater_set = m_set;
    // The second set gets the default if it lacks the name, yet the result still comes from m_set.
    // With "red" in m_set and default "blue", the second set may receive "blue" while the caller
    // and the updater's first call get "red".
    if (m_second && m_second->m_set) {
        updater_set = m_second->m_set;
        find_or_create(*updater_set, name, default_value);
    }
    if (updater) {
        updater_set->add_updater(name, this, updater);
        m_registered_in.insert(updater_set);
        updater->update(property->value());
    }
    // Read after the update, so a change the updater made to this property is included.
    return property->value();
}

Properties* PropertyHolder::link(const std::string& name, const std::string& target_id)
{
    if (!m_set)
        return nullptr;
    // An existing value wins over target_id: if the property already says "big", asking for
    // "small" links "big".
    const std::string value = get_value(name, target_id);
    // A name only inherited gets an own property to mark, with the inherited value.
    auto own = m_set->own_property(name);
    if (!own) {
        own = std::make_shared<Property>(name, value);
        m_set->add_property(own);
    }
    // With this mark on an own property, a later set_value relinks m_set through propagate.
    own->set_reference(true);
    return m_set->add_parent(value);
}

Properties* PropertyHolder::link_or_create(const std::string& name, const std::string& target_id)
{
    if (Properties* parent = link(name, target_id))
        return parent;
    if (!m_set || !m_manager)
        return nullptr;
    const auto property = m_set->find_property(name);
    if (!property || m_manager->find(property->value()))
        return nullptr;  // the set exists but cannot be linked (it would inherit from itself)
    // Creates the set the property names, which need not be target_id, then tries the link again.
    m_manager->create(property->value());
    return m_set->add_parent(property->value());
}

std::string PropertyHolder::id() const { return m_set ? m_set->id() : std::string(); }

void PropertyHolder::drop_updaters()
{
    for (Properties* set : m_registered_in)
        set->remove_updaters(this);
    m_registered_in.clear();
}

void PropertyHolder::forget_set(Properties* set)
{
    // Once forgotten, the set is no longer reached by get_value or drop_updaters.
    if (m_set == set)
        m_set = nullptr;
    m_registered_in.erase(set);
}

void PropertyHolder::forget_second_holder(PropertyHolder* holder)
{
    if (m_second == holder)
        m_second = nullptr;
}

void PropertyHolder::forget_manager()
{
    // A null manager also makes the destructor skip remove_holder.
    m_manager = nullptr;
    m_set = nullptr;
    m_second = nullptr;
    m_registered_in.clear();
}

}  // namespace kovra::properties
