/*
 * Looks up an element's attributes by name; the typed reads go through the plain text lookup, so a
 * missing name returns false before the caller's variable is written.
 */
#include "corvel/quests/quest_element.h"

#include <cstdlib>

namespace kovra::corvel::quests {

bool QuestElement::attribute(const std::string& name, std::string& value) const
{
    const auto found = m_attributes.find(name);
    if (found == m_attributes.end())
        return false;
    value = found->second;
    return true;
}

bool QuestElement::int_attribute(const std::string& name, int& value) const
{
    std::string text;
    if (!attribute(name, text))
        return false;
    value = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    return true;
}

bool QuestElement::bool_attribute(const std::string& name, bool& value) const
{
    std::string text;
    if (!attribute(name, text))
        return false;
    // The match is exact: "True" and "1" both give false, yet the call still returns true.
    value = text == "true";
    return true;
}

}  // namespace kovra::corvel::quests
