#pragma once
// One action or condition of the quests, kept exactly as the quests file writes it: a kind (the
// element name, such as "enable_sub_quest") and its attributes by name.

#include <map>
#include <string>

namespace kovra::corvel::quests {

class QuestElement {
public:
    QuestElement() = default;
    explicit QuestElement(std::string kind) : m_kind(std::move(kind)) {}

    [[nodiscard]] const std::string& kind() const { return m_kind; }
    [[nodiscard]] const std::map<std::string, std::string>& attributes() const { return m_attributes; }
    [[nodiscard]] std::map<std::string, std::string>& attributes() { return m_attributes; }
    void set_attribute(const std::string& name, std::string value) { m_attributes[name] = std::move(value); }

    // Whether the attribute exists; its value copied into value when it does.
    bool attribute(const std::string& name, std::string& value) const;
    // The value read as strtol reads base 10 (leading blanks and a sign, up to the first other
    // character; no digits give 0); false, value untouched, when the attribute is missing.
    bool int_attribute(const std::string& name, int& value) const;
    // True exactly for the text "true"; false, value untouched, when the attribute is missing.
    bool bool_attribute(const std::string& name, bool& value) const;

    friend bool operator==(const QuestElement& a, const QuestElement& b)
    {
        return a.m_kind == b.m_kind && a.m_attributes == b.m_attributes;
    }

private:
    std::string m_kind;
    std::map<std::string, std::string> m_attributes;
};

}  // namespace kovra::corvel::quests
