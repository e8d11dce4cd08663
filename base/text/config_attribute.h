#pragma once
// The text of one stored configuration or XML attribute, with the strict conversions every
// typed read goes through. A text that does not convert is a reported error: the conversion
// throws std::domain_error with "Cannot convert value to Int" (UInt, float, bool).

#include <string>

namespace kovra::corvel {

class ConfigAttribute {
public:
    ConfigAttribute() = default;
    ConfigAttribute(std::string text) : m_text(std::move(text)) {}
    ConfigAttribute(const char* text) : m_text(text ? text : "") {}

    [[nodiscard]] const char* c_str() const { return m_text.c_str(); }
    [[nodiscard]] const std::string& str() const { return m_text; }

    operator int() const;
    operator unsigned int() const;
    operator float() const;
    operator bool() const;  // "true"/"1", "false"/"0"

    ConfigAttribute& operator=(const std::string& text);
    ConfigAttribute& operator=(const char* text);
    ConfigAttribute& operator=(bool value);  // "true" or "false"
    ConfigAttribute& operator=(int value);
    ConfigAttribute& operator=(unsigned int value);
    ConfigAttribute& operator=(float value);  // 9 significant digits

private:
    std::string m_text;
};

}  // namespace kovra::corvel
