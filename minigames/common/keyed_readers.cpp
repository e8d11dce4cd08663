/*
 * Reads single settings values by key, passing the unsigned and float reads through one wrapper
 * that puts the key in front of a conversion error.
 */
#include "minigames/common/keyed_readers.h"

#include "minigames/common/settings_readers.h"

#include <cmath>
#include <stdexcept>

namespace kovra {

namespace {

template <class Read>
auto keyed(const corvel::XmlAttributesReader& reader, const std::string& key, Read read)
{
    try {
        return read(reader, key);
    } catch (const std::exception& e) {
        // Any standard exception leaves here as a runtime_error, whatever its type was.
        throw std::runtime_error(key + ": " + e.what());
    }
}

}  // namespace

unsigned uint_at(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    return keyed(reader, key, read_uint);
}

float float_at(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    return keyed(reader, key, read_float);
}

math::Point2<int> truncated_pair_at(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    const math::Point2<float> pair = parse_point2f(reader.value(key));
    // Truncation drops the fraction on both sides of zero: "1.9;-1.9" gives (1, -1), where
    // rounding down would give -2.
    return {static_cast<int>(std::trunc(pair.x())), static_cast<int>(std::trunc(pair.y()))};
}

}  // namespace kovra
