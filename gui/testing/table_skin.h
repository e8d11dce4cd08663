/*
 * Answers skin lookups from a map by joining path and attribute, so path "menu/a" with attribute
 * "x" is looked up as "menu/a/@x". The typed getters all go through that key.
 */
#pragma once
// A common skin for tests and demo scenes: a table of "path/@attribute" -> value, installed as
// the common skin while it lives.

#include "core/skin/skin_attributes.h"

#include <map>
#include <string>
#include <utility>

namespace kovra::game::gui::testing {

class TableSkin final : public core::SkinAttributes {
public:
    explicit TableSkin(std::map<std::string, std::string> values) : m_values(std::move(values))
    {
        core::set_common_skin_attributes(this);
    }
    // Leaves no common skin at all instead of the one set before, so two tables should not overlap
    // in time.
    ~TableSkin() override { core::set_common_skin_attributes(nullptr); }

    bool attribute_exist(const std::string& path, const std::string& attribute) const override
    {
        return m_values.count(path + "/@" + attribute) != 0;
    }
    std::string string_value(const std::string& path, const std::string& attribute) const override
    {
        const auto found = m_values.find(path + "/@" + attribute);
        return found == m_values.end() ? std::string() : found->second;
    }
    int int_value(const std::string& path, const std::string& attribute) const override
    {
        // Cuts off the fraction: "7.9" gives 7, and a missing value gives 0.
        return static_cast<int>(float_value(path, attribute, 0.0f));
    }
    float float_value(const std::string& path, const std::string& attribute, float default_value) const override
    {
        // The default stands in only for a missing entry; one that is present but not a number
        // makes std::stof throw.
        return attribute_exist(path, attribute) ? std::stof(string_value(path, attribute)) : default_value;
    }
    bool bool_value(const std::string& path, const std::string& attribute) const override
    {
        return string_value(path, attribute) == "true";
    }
    // Returns the path itself, widened byte by byte, so paths should be plain ASCII.
    std::u16string text(const std::string& path) const override { return {path.begin(), path.end()}; }

private:
    std::map<std::string, std::string> m_values;
};

}  // namespace kovra::game::gui::testing
