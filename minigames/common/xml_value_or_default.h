#pragma once
// One typed value of a settings table: the default when the key is absent, else the table's
// conversion of its text. A text that does not convert throws, naming the key, so that a bad
// settings file is reported with the value at fault.

#include "base/exception.h"
#include "base/xml/xml_attributes_reader.h"

#include <string>

namespace kovra::corvel {

template <class T>
[[nodiscard]] T xml_value_or_default(const XmlAttributesReader& reader, const std::string& key, T default_value)
{
    if (!reader.contains(key))
        return default_value;
    try {
        if constexpr (std::is_same_v<T, float>)
            return reader.get_float(key, default_value);
        else if constexpr (std::is_same_v<T, unsigned int>)
            return reader.get_uint(key, default_value);
        else if constexpr (std::is_same_v<T, bool>)
            return reader.get_bool(key, default_value);
        else
            return reader.get_int(key, default_value);
    } catch (const std::exception& error) {
        throw Exception(("\"" + key + "\" = \"" + reader.value(key) + "\": " + error.what()).c_str());
    }
}

}  // namespace kovra::corvel
