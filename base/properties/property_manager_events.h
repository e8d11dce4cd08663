#pragma once
// What a listener of a property manager hears: sets added, properties changed, holders
// coming and going. The layout editor implements it.

namespace kovra::properties {

class Properties;
class Property;
class PropertyHolder;

class PropertyManagerEvents {
public:
    virtual ~PropertyManagerEvents() = default;
    virtual void on_properties_added(Properties& set) = 0;
    virtual void on_property_changed(Property& property) = 0;
    virtual void on_holder_added(PropertyHolder& holder) = 0;
    virtual void on_holder_removed(PropertyHolder& holder) = 0;
};

}  // namespace kovra::properties
