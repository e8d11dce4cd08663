/*
 * Formats an int with std::to_chars; 16 characters suffice, as "-2147483648" takes 11.
 */
#include "base/text/to_string.h"

#include <charconv>

namespace kovra {

std::string to_string(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace kovra
