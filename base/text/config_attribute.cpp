/*
 * Keeps a value as text and converts it at each typed read or assignment. Reads share one template
 * that parses strictly and throws on failure; number assignments go through the matching
 * formatter, so what was assigned can be read back.
 */
#include "base/text/config_attribute.h"

#include "base/text/config_text.h"
#include "base/log/report.h"

namespace kovra::corvel {

namespace {
// Goes into each error report with the fixed line numbers passed below; neither follows the layout
// of this code.
constexpr const char* k_source = "corvel/ConfigAttribute.cpp";

template <class T>
T convert(const std::string& text, int line, const char* function, const char* failure)
{
    T value{};
    // The type of value picks the parser overload, so T must be a type config_text.h can parse.
    if (!parse_config_text(text, value))
        throw_domain_error(SourceLocation{k_source, line, function}, failure);
    return value;
}
}  // namespace

ConfigAttribute::operator int() const
{
    return convert<int>(m_text, 49, "kovra::corvel::ConfigAttribute::operator int", "Cannot convert value to Int");
}

ConfigAttribute::operator unsigned int() const
{
    // "-1" is no error here: it wraps around to 4294967295.
    return convert<unsigned int>(m_text, 61, "kovra::corvel::ConfigAttribute::operator unsigned int",
                                 "Cannot convert value to UInt");
}

ConfigAttribute::operator float() const
{
    return convert<float>(m_text, 73, "kovra::corvel::ConfigAttribute::operator float",
                          "Cannot convert value to float");
}

ConfigAttribute::operator bool() const
{
    return convert<bool>(m_text, 84, "kovra::corvel::ConfigAttribute::operator bool",
                         "Cannot convert value to bool");
}

ConfigAttribute& ConfigAttribute::operator=(const std::string& text)
{
    m_text = text;
    return *this;
}

ConfigAttribute& ConfigAttribute::operator=(const char* text)
{
    // Building a std::string from a null pointer is undefined, so null is stored as empty text.
    m_text = text ? text : "";
    return *this;
}

ConfigAttribute& ConfigAttribute::operator=(bool value)
{
    // Differs from format_config_text, which writes "1" or "0"; operator bool reads both forms.
    m_text = value ? "true" : "false";
    return *this;
}

ConfigAttribute& ConfigAttribute::operator=(int value)
{
    m_text = format_config_text(value);
    return *this;
}

ConfigAttribute& ConfigAttribute::operator=(unsigned int value)
{
    m_text = format_config_text(value);
    return *this;
}

ConfigAttribute& ConfigAttribute::operator=(float value)
{
    m_text = format_config_text(value);
    return *this;
}

}  // namespace kovra::corvel
