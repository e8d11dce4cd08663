#pragma once
// One named text property of a property set. A reference property's value is the id of
// another set that its own set inherits from; changing it relinks the sets.

#include <string>

namespace kovra::properties {

class Properties;

class Property {
public:
    Property(std::string name, std::string value) : m_name(std::move(name)), m_value(std::move(value)) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] const std::string& value() const { return m_value; }
    // The set holding this property; null while detached.
    [[nodiscard]] Properties* owner() const { return m_owner; }
    [[nodiscard]] bool is_reference() const { return m_reference; }
    void set_reference(bool reference) { m_reference = reference; }

    // Nothing when the text is unchanged; otherwise stores it and tells every reader: the
    // updaters of the owning set and of the sets inheriting from it, then the manager's
    // listeners; the manager is marked modified.
    void set_value(const std::string& value);

private:
    friend class Properties;

    std::string m_name;
    std::string m_value;
    Properties* m_owner = nullptr;
    bool m_reference = false;
};

}  // namespace kovra::properties
