/*
 * Renders error records as text in a buffer the caller owns. A derived record writes its own part
 * at the start, then hands the rest of the buffer to ErrorInfo::describe, which adds the nested
 * record's text and after it the quoted context. The count each step returns is the offset where
 * the next part begins, so it has to equal what was stored, not what was wanted.
 */
#include "base/error_info.h"

#include "platform/last_error.h"

#include <zlib.h>

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ostream>

namespace kovra {

std::size_t append_format(char* buffer, std::size_t size, std::size_t offset, const char* format, ...)
{
    if (!buffer || offset >= size)
        return 0;
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(buffer + offset, size - offset, format, args);
    va_end(args);
    if (wanted <= 0)
        return 0;
    // One byte is kept for the terminator: with size 10 and offset 4 the room is 5, so a text of 8
    // characters is stored and counted as 5.
    const std::size_t room = size - offset - 1;
    return static_cast<std::size_t>(wanted) < room ? static_cast<std::size_t>(wanted) : room;
}

std::size_t ErrorInfo::describe(char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    std::size_t n = 0;
    // The nested text may start at the front because a derived record passes a buffer already
    // moved past its own part.
    if (m_nested)
        n = m_nested->describe(buffer, size);
    if (m_context && m_context[0])
        n += append_format(buffer, size, n, " ('%s')", m_context);
    return n;
}

std::size_t TextualErrorInfo::describe(char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    std::size_t t = 0;
    if (m_text) {
        t = std::min(std::strlen(m_text), size - 1);
        std::memcpy(buffer, m_text, t);
        buffer[t] = '\0';
    }
    // t is at most size - 1, so the base part gets at least one byte and can write its terminator
    // over this one.
    return t + ErrorInfo::describe(buffer + t, size - t);
}

SystemErrorInfo::SystemErrorInfo(std::uint32_t code, const char* context, const ErrorInfo* nested)
    : ErrorInfo(context, nested)
{
    set_code(code);
}

void SystemErrorInfo::set_code(std::uint32_t code)
{
    // With code 0 this must run before another call changes the thread's last error. If that is 0
    // as well, describe() leaves out the system text.
    m_code = code != 0 ? code : platform::last_error();
}

std::size_t SystemErrorInfo::describe(char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    std::size_t t = 0;
    if (m_code != 0) {
        const std::string text = platform::error_text(m_code);
        t = std::min(text.size(), size - 1);
        std::memcpy(buffer, text.data(), t);
        buffer[t] = '\0';
        // Strip trailing line ends, never removing the first character.
        while (t > 1 && (buffer[t - 1] == '\r' || buffer[t - 1] == '\n'))
            buffer[--t] = '\0';
    }
    return t + ErrorInfo::describe(buffer + t, size - t);
}

namespace io {
std::size_t ZipError::describe(char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    // zError indexes a table without a range check: only known statuses may reach it.
    const bool known = m_status >= Z_VERSION_ERROR && m_status <= Z_NEED_DICT;
    const std::size_t t = append_format(buffer, size, 0, ": %s", known ? zError(m_status) : "unknown zlib status");
    return t + ErrorInfo::describe(buffer + t, size - t);
}
}  // namespace io

std::ostream& operator<<(std::ostream& out, const ErrorInfo& info)
{
    char text[4096];
    info.describe(text, sizeof text);
    return out << text;
}

}  // namespace kovra
