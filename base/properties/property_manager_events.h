#pragma once
// What a listener of a property manager hears: sets added, properties changed, holders
// coming and going. The layout editor implements it; each call does nothing unless replaced.

namespace kovra::properties {

class Properties;
class Property;
class PropertyHolder;

class PropertyManagerEvents {
public:
    virtual ~PropertyManagerEvents() = default;
    virtual void on_properties_added(Properties& set) {}
    virtual void on_property_changed(Property& property) {}
    virtual void on_holder_added(PropertyHolder& holder) {}
    virtual void on_holder_removed(PropertyHolder& holder) {}
};

}  // namespace kovra::properties
