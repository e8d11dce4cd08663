/*
 * Builds the messages for damaged factory references, each putting its own sentence first and
 * letting the base class append the rest behind it.
 */
#include "base/io/registry_errors.h"

namespace kovra::io {

std::size_t InvalidFactoryNameLengthError::describe(char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    const std::size_t n = append_format(buffer, size, 0, "Invalid factory name length (%u).", m_length);
    // The base part starts at the end of the first text and gets only the space left; the sum
    // returned covers both parts.
    return n + ErrorInfo::describe(buffer + n, size - n);
}

std::size_t InvalidFactoryIdError::describe(char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    const std::size_t n = append_format(buffer, size, 0,
                                        "Invalid factory id (%u) while loading object. There are %u factories "
                                        "loaded at this time.",
                                        m_id, m_count);
    return n + ErrorInfo::describe(buffer + n, size - n);
}

}  // namespace kovra::io
