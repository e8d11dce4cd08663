#pragma once
// The application's property managers by id: "common_property_manager_id" for what all
// languages share, "lang_property_manager_id" for the current language. The application
// shell owns the registry and publishes it while it lives.

#include <map>
#include <memory>
#include <string>

namespace kovra::corvel {

class CorvelPropertyManager;

inline constexpr const char* common_property_manager_id = "common_property_manager_id";
inline constexpr const char* lang_property_manager_id = "lang_property_manager_id";

class PropertyManagerRegistry {
public:
    PropertyManagerRegistry() = default;
    // Removes (and so saves) every manager still filed.
    ~PropertyManagerRegistry();
    PropertyManagerRegistry(const PropertyManagerRegistry&) = delete;
    PropertyManagerRegistry& operator=(const PropertyManagerRegistry&) = delete;

    // A new manager opened with the file (none when empty), filed under id; a manager filed
    // there before is removed first.
    std::shared_ptr<CorvelPropertyManager> add(const std::string& id, const std::string& file_name);
    // Saves the manager when changed and drops it.
    void remove(const std::string& id);
    [[nodiscard]] std::shared_ptr<CorvelPropertyManager> find(const std::string& id) const;
    [[nodiscard]] const std::map<std::string, std::shared_ptr<CorvelPropertyManager>>& managers() const
    {
        return m_managers;
    }

private:
    std::map<std::string, std::shared_ptr<CorvelPropertyManager>> m_managers;
};

// The published registry, or null. The shell publishes its own and clears it before it goes.
[[nodiscard]] PropertyManagerRegistry* property_managers();
void set_property_managers(PropertyManagerRegistry* registry);

// The manager filed under the common or the language id; null without a registry or manager.
[[nodiscard]] std::shared_ptr<CorvelPropertyManager> common_properties();
[[nodiscard]] std::shared_ptr<CorvelPropertyManager> lang_properties();
[[nodiscard]] std::shared_ptr<CorvelPropertyManager> properties_manager(bool common);

// Moves a property (found in the set or through its parents) from the language manager to the
// common one (to_common) or back: the source set loses it (and goes when left empty), the
// target's set of that id gets it unless it already finds one of that name.
void move_property(const std::string& set_id, const std::string& name, bool to_common);

}  // namespace kovra::corvel
