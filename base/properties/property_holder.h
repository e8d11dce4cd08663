#pragma once
// What a control reads its properties through: one set of a manager (found or created by
// id), and optionally a second holder whose set receives the control's updaters (the
// properties then also appear there). Derived holders add typed access over get_value.

#include <memory>
#include <set>
#include <string>

namespace kovra::properties {

class Properties;
class PropertyManager;
class PropertyValueUpdaterBase;

class PropertyHolder {
public:
    // Reads the manager's set of that id, created when missing.
    PropertyHolder(PropertyManager& manager, const std::string& id);
    // The same; without a manager (a program running without property managers) the holder is
    // detached and answers every question with the default.
    PropertyHolder(PropertyManager* manager, const std::string& id);
    // Reads the given set (may be null); second (may be null) receives the updaters.
    PropertyHolder(PropertyManager& manager, PropertyHolder* second, Properties* set);
    // Drops every updater this holder registered and leaves the manager.
    virtual ~PropertyHolder();
    PropertyHolder(const PropertyHolder&) = delete;
    PropertyHolder& operator=(const PropertyHolder&) = delete;

    // The property's text, created with default_value where missing (see the class comment);
    // default_value when the holder has no set. A given updater is registered for the name
    // and called at once with the text.
    virtual std::string get_value(const std::string& name, const std::string& default_value,
                                  std::shared_ptr<PropertyValueUpdaterBase> updater = nullptr);

    // Makes the own property name a reference (created with target_id when nothing defines
    // it) and inherits from the set its value names; that set, or null when there is none.
    Properties* link(const std::string& name, const std::string& target_id);
    // As link, but when no set of that id exists one is created and linked.
    Properties* link_or_create(const std::string& name, const std::string& target_id);

    // The set's id; empty without a set.
    [[nodiscard]] std::string id() const;
    [[nodiscard]] Properties* properties() const { return m_set; }
    [[nodiscard]] PropertyManager* manager() const { return m_manager; }
    [[nodiscard]] PropertyHolder* second_holder() const { return m_second; }

private:
    friend class PropertyManager;

    // Called by the manager when the set is removed, the second holder goes, or the manager goes.
    void forget_set(Properties* set);
    void forget_second_holder(PropertyHolder* holder);
    void forget_manager();
    void drop_updaters();

    PropertyManager* m_manager = nullptr;
    Properties* m_set = nullptr;
    PropertyHolder* m_second = nullptr;
    std::set<Properties*> m_registered_in;  // sets holding updaters of this holder
};

}  // namespace kovra::properties
