#include "base/log/file.h"

#include "base/log/io_log.h"
#include "platform/last_error.h"
#include "platform/path_resolver.h"

#include <cerrno>
#include <cstring>

namespace kovra {

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfText = 0x1A;  // Ctrl-Z
}  // namespace

File::File() = default;

File::~File()
{
    close();
}

void File::keep_last_error()
{
    m_last_error.set_code(platform::last_error());
}

void File::keep_error(std::uint32_t code)
{
    platform::set_last_error(code);
    m_last_error.set_code(code);
}

bool File::do_open(std::string_view name, std::uint32_t mode)
{
    if (is_open()) {
        keep_error(EINVAL);
        return false;
    }
    // Named with one separator, whatever the game's names use.
    const std::string shown = platform::normalize_separators(name);
    if (!m_file.open(name, mode)) {
        keep_last_error();
        // Only a failed read open is routine (a missing optional file).
        const LogChannel& channel = (mode & in) ? io::io_warning_log : io::io_error_log;
        channel.record((mode & in) ? 1 : channel.level())
            << "'" << shown << "' open failed: " << m_last_error << std::endl;
        return false;
    }
    m_text_ended = false;
    io::io_info_log.record(5) << "'" << shown << "' file opened." << std::endl;
    return true;
}

bool File::attach(int descriptor, std::uint32_t mode)
{
    if (is_open() || !m_file.attach(descriptor, mode)) {
        if (is_open())
            keep_error(EINVAL);
        else
            keep_last_error();
        return false;
    }
    m_text_ended = false;
    set_mode(mode);
    return true;
}

bool File::do_close()
{
    if (m_file.close())
        return true;
    keep_last_error();
    return false;
}

std::int64_t File::do_size()
{
    const std::int64_t size = m_file.size();
    if (size >= 0)
        return size;
    keep_last_error();
    return 0;
}

bool File::flush()
{
    if (!is_open()) {
        keep_error(EBADF);
        return false;
    }
    if (m_file.flush())
        return true;
    keep_last_error();
    io::io_error_log << "flush failed: " << m_last_error << std::endl;
    return false;
}

std::size_t File::do_read(void* buffer, std::size_t count)
{
    if (count == 0 || ((mode() & binary) == 0 && m_text_ended))
        return 0;
    const std::int64_t got = m_file.read(buffer, count);
    if (got < 0) {
        keep_last_error();
        io::io_error_log << "reading failed: " << m_last_error << std::endl;
        return 0;
    }
    if (mode() & binary)
        return static_cast<std::size_t>(got);
    return translate_text(static_cast<char*>(buffer), static_cast<std::size_t>(got));
}

// Text mode, in place: CR LF -> LF, a lone CR stays, Ctrl-Z ends the data for good.
std::size_t File::translate_text(char* bytes, std::size_t count)
{
    if (const void* end = std::memchr(bytes, kEndOfText, count)) {
        count = static_cast<std::size_t>(static_cast<const char*>(end) - bytes);
        m_text_ended = true;
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == kCarriageReturn && i + 1 < count && bytes[i + 1] == kLineFeed)
            continue;  // the LF that follows is kept
        bytes[out++] = bytes[i];
    }
    // A CR at the very end of what was read: look at the next byte to decide. A following LF
    // is taken now (the CR becomes it), so a read never delivers nothing before the end.
    if (!m_text_ended && out > 0 && bytes[out - 1] == kCarriageReturn) {
        char next = 0;
        const std::int64_t got = m_file.read(&next, 1);
        if (got == 1 && next == kLineFeed)
            bytes[out - 1] = kLineFeed;
        else if (got == 1 && m_file.seek(-1, 1) < 0)
            keep_last_error();
    }
    return out;
}

std::size_t File::do_write(const void* bytes, std::size_t count)
{
    if (!is_open()) {
        keep_error(EBADF);
        return 0;
    }
    // An attached descriptor may lack O_APPEND: the append bit is honoured here too.
    if ((mode() & append) && m_file.seek(0, 2) < 0) {
        keep_last_error();
        io::io_error_log << "writing failed: " << m_last_error << std::endl;
        return 0;
    }
    const std::size_t written = m_file.write(bytes, count);
    if (written < count) {
        keep_last_error();
        io::io_error_log << "writing failed: " << m_last_error << std::endl;
    }
    return written;
}

std::int64_t File::do_seek(std::int64_t offset, int origin)
{
    if (!is_open()) {
        keep_error(EBADF);
        return -1;
    }
    const bool before_start = (origin == 0 && offset < 0) || (origin == 2 && offset < 0 && -offset > do_size());
    if (before_start || origin < 0 || origin > 2) {
        keep_error(EINVAL);
        return -1;
    }
    const std::int64_t position = m_file.seek(offset, origin);
    if (position < 0) {
        keep_last_error();
        return -1;
    }
    m_text_ended = false;  // as the C run time does: a seek clears the end of text
    return position;
}

}  // namespace kovra
