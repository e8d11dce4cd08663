#pragma once
// Keeps the property sets of one file by id, with the holders reading them and the
// listeners watching them. Extend it by replacing load and save (the file format); the
// derived destructor should call flush, as a changed manager is saved when it goes.

#include <map>
#include <memory>
#include <set>
#include <string>

namespace kovra::properties {

class Properties;
class Property;
class PropertyHolder;
class PropertyManagerEvents;

class PropertyManager {
public:
    PropertyManager() = default;
    // Flushes (with this class's save), then lets go of holders and sets.
    virtual ~PropertyManager();
    PropertyManager(const PropertyManager&) = delete;
    PropertyManager& operator=(const PropertyManager&) = delete;

    // Reads the sets of a file (the base class reads nothing).
    virtual void load(const std::string& file_name);
    // Writes the sets to a file; true when it was written (the base class writes nothing).
    virtual bool save(const std::string& file_name);

    [[nodiscard]] std::shared_ptr<Properties> find(const std::string& id) const;
    // A new empty set filed under id (replacing a set of that id).
    std::shared_ptr<Properties> create(const std::string& id);
    // Files the set under its id, taking it from another manager first; a different set
    // filed under that id is removed. Marks modified and tells the listeners.
    void add(std::shared_ptr<Properties> set);
    // Holders using the set lose it, it loses its links and registrations, and it leaves
    // the map. Marks modified.
    void remove(const std::string& id);
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Properties>>& sets() const { return m_sets; }

    void add_listener(PropertyManagerEvents* listener);
    void remove_listener(PropertyManagerEvents* listener);
    void add_holder(PropertyHolder* holder);
    void remove_holder(PropertyHolder* holder);
    [[nodiscard]] const std::set<PropertyHolder*>& holders() const { return m_holders; }

    // Remembers the file name, drops every set, loads the file and clears the modified flag.
    void open(const std::string& file_name);
    // Saves to the opened file when modified; the flag is cleared only when save succeeds,
    // so edits that could not be written are tried again at the next flush.
    void flush();

    [[nodiscard]] const std::string& file_name() const { return m_file_name; }
    [[nodiscard]] bool modified() const { return m_modified; }
    void set_modified(bool modified) { m_modified = modified; }

    // Sent by a property after its change has reached its readers: tells the listeners and
    // marks modified.
    void property_changed(Property& property);

private:
    void detach(const std::shared_ptr<Properties>& set);

    std::map<std::string, std::shared_ptr<Properties>> m_sets;
    bool m_modified = false;
    std::string m_file_name;
    std::set<PropertyManagerEvents*> m_listeners;
    std::set<PropertyHolder*> m_holders;
};

}  // namespace kovra::properties
