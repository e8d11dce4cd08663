/*
 * Keeps property managers by id, opening a manager's file when it is added and flushing it when it
 * is removed. A single published pointer gives the rest of the program access to the registry, and
 * the lookups built on it answer null while nothing is published. move_property uses those lookups
 * to carry one value between the common and the language manager.
 */
#include "base/properties/property_manager_registry.h"

#include "base/properties/corvel_property_manager.h"
#include "base/properties/properties.h"
#include "base/properties/property.h"

namespace kovra::corvel {

namespace {

// Not owned, so it must be reset before the registry it points to is destroyed.
PropertyManagerRegistry* g_registry = nullptr;

}  // namespace

PropertyManagerRegistry::~PropertyManagerRegistry()
{
    while (!m_managers.empty())
        remove(m_managers.begin()->first);
}

std::shared_ptr<CorvelPropertyManager> PropertyManagerRegistry::add(const std::string& id, const std::string& file_name)
{
    // Removing first flushes the old manager before the new one reads, so when both use the same
    // file the new one sees the saved changes.
    remove(id);
    auto manager = std::make_shared<CorvelPropertyManager>();
    manager->open(file_name);
    m_managers[id] = manager;
    return manager;
}

void PropertyManagerRegistry::remove(const std::string& id)
{
    const auto found = m_managers.find(id);
    if (found == m_managers.end())
        return;
    // This copy keeps the manager alive past the erase for the flush. The id may be the very key
    // being erased, as in the destructor, so it must not be read after that.
    const std::shared_ptr<CorvelPropertyManager> manager = found->second;
    m_managers.erase(found);
    // Saved now, even if someone still holds the manager.
    manager->flush();
}

std::shared_ptr<CorvelPropertyManager> PropertyManagerRegistry::find(const std::string& id) const
{
    const auto found = m_managers.find(id);
    return found == m_managers.end() ? nullptr : found->second;
}

PropertyManagerRegistry* property_managers() { return g_registry; }

void set_property_managers(PropertyManagerRegistry* registry) { g_registry = registry; }

std::shared_ptr<CorvelPropertyManager> common_properties()
{
    return g_registry ? g_registry->find(common_property_manager_id) : nullptr;
}

std::shared_ptr<CorvelPropertyManager> lang_properties()
{
    return g_registry ? g_registry->find(lang_property_manager_id) : nullptr;
}

std::shared_ptr<CorvelPropertyManager> properties_manager(bool common)
{
    return common ? common_properties() : lang_properties();
}

void move_property(const std::string& set_id, const std::string& name, bool to_common)
{
    // With to_common true the source is the language manager and the target the common one; with
    // false they swap.
    const auto source = properties_manager(!to_common);
    const auto target = properties_manager(to_common);
    if (!source || !target)
        return;
    const auto source_set = source->find(set_id);
    if (!source_set)
        return;
    const auto property = source_set->find_property(name);
    if (!property)
        return;
    const std::string value = property->value();
    source_set->remove_property(name);  // an inherited one stays with the set defining it
    if (source_set->property_map().empty())
        source->remove(set_id);

    // Created only now that the property is known to exist, so a failed lookup leaves no empty set
    // behind.
    auto target_set = target->find(set_id);
    if (!target_set)
        target_set = target->create(set_id);
    if (!target_set->find_property(name))
        target_set->add_property(std::make_shared<properties::Property>(name, value));
}

}  // namespace kovra::corvel
