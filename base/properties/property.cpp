/*
 * Stores a property's new value first, then passes the change to the owning set and its manager.
 */
#include "base/properties/property.h"

#include "base/properties/properties.h"
#include "base/properties/property_manager.h"

namespace kovra::properties {

void Property::set_value(const std::string& value)
{
    if (value == m_value)
        return;
    std::string old_value = std::move(m_value);
    m_value = value;
    if (!m_owner)
        return;
    m_owner->propagate(*this, old_value);
    // The owner is read again, since an updater may have detached the property.
    if (PropertyManager* manager = m_owner ? m_owner->manager() : nullptr)
        manager->property_changed(*this);
}

}  // namespace kovra::properties
