/*
 * Stands in for a loaded skin by answering attribute and text queries from a plain map. The
 * attribute getters go through one lookup that joins path and attribute into a key, and a missing
 * key falls back to an empty string, false, zero or the caller's default. A separate scope object
 * installs such tables as the main and common skins and uninstalls them when it ends.
 */
#pragma once
// A skin for tests: attributes and texts from a table, installed while the scope lives.

#include "core/skin/skin_attributes.h"

#include <map>
#include <string>
#include <utility>

namespace kovra::game::core::testing {

struct FakeSkinAttributes : SkinAttributes {
    // "path/@attribute" -> text; "path" -> text for texts.
    std::map<std::string, std::string> values;

    // The pointer leads into the map itself, so it holds only while that entry stays; null means
    // the key is absent, unlike an entry with empty text.
    const std::string* find(const std::string& path, const std::string& attribute) const
    {
        const auto found = values.find(path + "/@" + attribute);
        return found != values.end() ? &found->second : nullptr;
    }
    bool attribute_exist(const std::string& path, const std::string& attribute) const override
    {
        return find(path, attribute) != nullptr;
    }
    std::string string_value(const std::string& path, const std::string& attribute) const override
    {
        const std::string* text = find(path, attribute);
        return text ? *text : std::string();
    }
    int int_value(const std::string& path, const std::string& attribute) const override
    {
        // Goes through float, so a fraction is cut towards zero ("7.9" gives 7) and a missing
        // attribute gives 0.
        return static_cast<int>(float_value(path, attribute, 0.0f));
    }
    float float_value(const std::string& path, const std::string& attribute, float default_value) const override
    {
        const std::string* text = find(path, attribute);
        // std::stof throws when the text does not start with a number; the default covers only an
        // absent key.
        return text ? std::stof(*text) : default_value;
    }
    bool bool_value(const std::string& path, const std::string& attribute) const override
    {
        return string_value(path, attribute) == "true";
    }
    std::u16string text(const std::string& path) const override
    {
        const auto found = values.find(path);
        const std::string& t = found != values.end() ? found->second : path;
        // Widens char by char without decoding, so table texts should be plain ASCII. An unknown
        // path comes back as its own text.
        return std::u16string(t.begin(), t.end());
    }
};

class SkinAttributesScope {
public:
    SkinAttributesScope(const SkinAttributes* main, const SkinAttributes* common)
    {
        set_main_skin_attributes(main);
        set_common_skin_attributes(common);
    }
    ~SkinAttributesScope()
    {
        // Resets to null rather than to what was installed before, so an inner scope leaves an
        // outer one without its skins.
        set_main_skin_attributes(nullptr);
        set_common_skin_attributes(nullptr);
    }
    // A copy would clear the installed skins when destroyed, while the first scope still needs
    // them.
    SkinAttributesScope(const SkinAttributesScope&) = delete;
    SkinAttributesScope& operator=(const SkinAttributesScope&) = delete;
};

}  // namespace kovra::game::core::testing
