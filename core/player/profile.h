#pragma once
// One player as the players screen shows it: a name and the properties that parts of the game
// keep for that player, at most one of each class, each under its class's registered name
// ("class kovra::game::core::CampaignPlayer").

#include "base/objects/abstract_factory.h"
#include "base/io/object.h"
#include "core/player/profile_property.h"

#include <map>
#include <memory>
#include <string>

namespace kovra::game::core {

class Profile : public io::Object {
public:
    using Properties = std::map<std::string, std::shared_ptr<ProfileProperty>>;

    Profile() = default;
    explicit Profile(std::string name) : m_name(std::move(name)) {}
    // Copies the name and the map; the properties are shared.
    Profile(const Profile&) = default;
    Profile& operator=(const Profile&) = default;

    void save(io::OStream& out) const override;
    // Reads the body; a property that cannot be read (of a class this program does not know)
    // throws, so that the file is not saved again without it.
    void load(io::IStream& in) override;

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] const Properties& properties() const { return m_properties; }

    // The property of class T, or null when the profile has none (or the one under T's key is
    // not a T).
    template <class T>
    [[nodiscard]] std::shared_ptr<T> property() const
    {
        const auto found = m_properties.find(property_key<T>());
        return found != m_properties.end() ? std::dynamic_pointer_cast<T>(found->second) : nullptr;
    }
    template <class T>
    [[nodiscard]] bool has_property() const
    {
        return m_properties.count(property_key<T>()) != 0;
    }
    // Stores the property under T's key, replacing an earlier one (null removes it).
    template <class T>
    void set_property(std::shared_ptr<T> value)
    {
        if (value)
            m_properties[property_key<T>()] = std::move(value);
        else
            m_properties.erase(property_key<T>());
    }

    // The key of a class: the name its factory registered it under (empty when none did).
    template <class T>
    [[nodiscard]] static std::string property_key()
    {
        const std::string* name = AbstractFactory::registered_name(typeid(T));
        return name ? *name : std::string();
    }

private:
    Properties m_properties;
    std::string m_name;
};

}  // namespace kovra::game::core
