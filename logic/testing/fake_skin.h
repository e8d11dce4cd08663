#pragma once
// Skin answers for tests: image sizes and keys given by the test, installed process-wide for
// the life of the object.

#include "core/skin/skin_values.h"
#include "logic/settings/skin_queries.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace kovra::game::logic::testing {

class FakeSkin {
public:
    FakeSkin() { set_skin_queries(m_answers); }
    ~FakeSkin() { set_skin_queries(nullptr); }
    FakeSkin(const FakeSkin&) = delete;
    FakeSkin& operator=(const FakeSkin&) = delete;

    void add_image(const std::string& path, int width, int height) { m_answers->images[path] = {width, height}; }
    void add_key(const std::string& path) { m_answers->keys.insert(path); }
    // A number attribute of a section ("menu/game", "tip_restore_time").
    void set_float(const std::string& section, const std::string& attribute, float value)
    {
        // ("menu/game", "tip_restore_time") is stored as "menu/game@tip_restore_time"; setting it
        // again replaces the value.
        m_answers->floats[section + "@" + attribute] = value;
    }

private:
    struct Answers final : SkinQueries {
        std::optional<math::Dimensions2i> image_size(const std::string& path) override
        {
            const auto it = images.find(path);
            return it == images.end() ? std::nullopt : std::optional(it->second);
        }
        // An added image counts as an existing key without add_key; a number set by set_float does
        // not.
        bool exists(const std::string& path) override { return keys.contains(path) || images.contains(path); }
        std::optional<float> float_value(const std::string& section, const std::string& attribute) override
        {
            return find(floats, section + "@" + attribute);
        }
        template <class T>
        static std::optional<T> find(const std::map<std::string, T>& values, const std::string& key)
        {
            const auto it = values.find(key);
            // An empty optional means the key was never set, which keeps it distinct from a stored
            // 0.
            return it == values.end() ? std::nullopt : std::optional<T>(it->second);
        }
        std::map<std::string, math::Dimensions2i> images;
        std::set<std::string> keys;
        std::map<std::string, float> floats;
    };
    // The initializer runs before the constructor's body, so the pointer installed there is
    // already set.
    std::shared_ptr<Answers> m_answers = std::make_shared<Answers>();
};

// The common skin's values for tests: attributes set by the test ("section", "attribute"),
// installed process-wide for the life of the object.
class FakeCommonSkin final : public core::SkinValues {
public:
    // Registers a raw pointer to this object, so it must stay at its address; a copy's destructor
    // would also unregister the original.
    FakeCommonSkin() { core::set_common_skin_values(this); }
    ~FakeCommonSkin() override { core::set_common_skin_values(nullptr); }
    FakeCommonSkin(const FakeCommonSkin&) = delete;
    FakeCommonSkin& operator=(const FakeCommonSkin&) = delete;

    void set(const std::string& section, const std::string& attribute, std::string value)
    {
        m_values[section + "@" + attribute] = std::move(value);
    }

    int int_value(const std::string& path, const std::string& attribute) const override
    {
        // The fraction is cut off toward zero: "2.9" gives 2, and a missing attribute gives 0.
        return static_cast<int>(float_value(path, attribute));
    }
    std::string language_data_path(const std::string& path) const override { return path; }
    bool attribute_exists(const std::string& path, const std::string& attribute) const override
    {
        return m_values.contains(path + "@" + attribute);
    }
    float float_value(const std::string& path, const std::string& attribute) const override
    {
        const auto it = m_values.find(path + "@" + attribute);
        // Text that does not start with a number makes std::stof throw; "12px" reads as 12.
        return it == m_values.end() ? 0.0f : std::stof(it->second);
    }
    bool bool_value(const std::string& path, const std::string& attribute) const override
    {
        const auto it = m_values.find(path + "@" + attribute);
        // Just the exact text "true" counts; "1", "True" and a missing attribute give false.
        return it != m_values.end() && it->second == "true";
    }

private:
    std::map<std::string, std::string> m_values;
};

}  // namespace kovra::game::logic::testing
