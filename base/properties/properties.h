#pragma once
// A named set of text properties that may inherit from other sets (its parents). Readers
// find a property in the set itself, then in its parents depth first. Holders register
// updaters per property name; a change reaches them in this set and in every set that
// inherits the property.

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::properties {

class Property;
class PropertyHolder;
class PropertyManager;
class PropertyValueUpdaterBase;

class Properties {
public:
    explicit Properties(std::string id) : m_id(std::move(id)) {}
    // Unlinks itself from its parents and children.
    ~Properties();
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    [[nodiscard]] const std::string& id() const { return m_id; }
    // The manager filing this set; null while detached.
    [[nodiscard]] PropertyManager* manager() const { return m_manager; }

    // Files the property under its name (replacing one of that name) and marks the manager
    // modified. A property owned by another set is moved here.
    void add_property(std::shared_ptr<Property> property);
    // Drops the property and the updaters registered under its name; marks the manager modified.
    void remove_property(const std::string& name);
    // This set's own property of that name, else the first found in the parents (in id
    // order, each searched the same way); null when none defines it.
    [[nodiscard]] std::shared_ptr<Property> find_property(const std::string& name) const;
    [[nodiscard]] std::shared_ptr<Property> own_property(const std::string& name) const;
    // The own properties by name, and in the order they were added.
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Property>>& property_map() const { return m_by_name; }
    [[nodiscard]] const std::list<std::shared_ptr<Property>>& property_list() const { return m_in_order; }

    // Inherits from the manager's set of that id (linked both ways); the parent, or null
    // when the manager has no such set or the link would make a set inherit from itself.
    Properties* add_parent(const std::string& id);
    // Unlinks both ways; the former parent or null.
    Properties* remove_parent(const std::string& id);
    [[nodiscard]] const std::map<std::string, Properties*>& parents() const { return m_parents; }
    [[nodiscard]] const std::vector<Properties*>& children() const { return m_children; }

    // Registers an updater of holder for the property name; it is called on every change.
    void add_updater(const std::string& name, const PropertyHolder* holder,
                     std::shared_ptr<PropertyValueUpdaterBase> updater);
    // Drops every updater that holder registered here.
    void remove_updaters(const PropertyHolder* holder);
    [[nodiscard]] std::size_t updater_count(const std::string& name) const;

    // Tells the readers of this set (and of the sets inheriting the property) that property
    // now has its current value; old_value is what it had, for relinking a reference.
    void propagate(const Property& property, const std::string& old_value);

private:
    friend class PropertyManager;

    void mark_modified() const;
    void call_updaters(const std::string& name, const std::string& value) const;
    [[nodiscard]] bool inherits_from(const Properties* set) const;
    void unlink_all();
    void drop_all_updaters() { m_updaters.clear(); }

    using UpdaterList = std::vector<std::shared_ptr<PropertyValueUpdaterBase>>;

    PropertyManager* m_manager = nullptr;
    std::string m_id;
    std::map<std::string, std::shared_ptr<Property>> m_by_name;
    std::list<std::shared_ptr<Property>> m_in_order;
    std::map<std::string, Properties*> m_parents;
    std::vector<Properties*> m_children;  // in linking order
    std::map<std::string, std::map<const PropertyHolder*, UpdaterList>> m_updaters;
};

}  // namespace kovra::properties
