/*
 * Adds the report for a missing attribute to the typed reads, which take a fallback value instead.
 */
#include "logic/objects_data/obj_data_xml.h"

namespace kovra::game::logic {

unsigned int required_uint(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    if (!reader.exists(key))
        return (void)reader.required_value(key), 0u;  // reported
    return reader.get_uint(key, 0);
}

bool required_bool(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    if (!reader.exists(key))
        return (void)reader.required_value(key), false;  // reported
    return reader.get_bool(key, false);
}

}  // namespace kovra::game::logic
