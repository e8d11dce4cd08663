/*
 * Turns the characters streamed into a log into prefixed, indented lines and passes them to the
 * log file and the debugger output. begin_record sets the prefix and line state, characters then
 * gather in the put area, and a full area, a stream flush or a change of name or category leads to
 * flush, which decorates the text and writes it. The lock is recursive because these methods take
 * it again when they call each other.
 */
#include "base/log/log_file_buf.h"

#include "base/log/file.h"
#include "base/log/log_settings.h"
#include "platform/debug_output.h"

namespace kovra {

namespace {
constexpr std::uint32_t output_bit = 0x2;
}  // namespace

LogFileBuf::LogFileBuf() : m_debugger_attached(platform::is_debugger_present()), m_file(std::make_unique<File>())
{
}

LogFileBuf::LogFileBuf(const char* file_name, std::uint32_t mode) : LogFileBuf()
{
    m_file_name = file_name ? file_name : "";
    m_open_mode = m_file_name.empty() ? 0 : mode;
}

LogFileBuf::~LogFileBuf()
{
    // The last lines before an exit are often the ones that explain it: write them out.
    std::lock_guard guard(m_lock);
    // Has to come before close, as this may be the flush that opens the file.
    flush();
    m_file->close();
}

void LogFileBuf::open(const char* file_name, std::uint32_t mode)
{
    std::lock_guard guard(m_lock);
    m_file_name = file_name ? file_name : "";
    m_open_mode = m_file_name.empty() ? 0 : mode;
}

std::string LogFileBuf::file_name() const
{
    std::lock_guard guard(m_lock);
    return m_file_name;
}

void LogFileBuf::begin_record(const char* name, int category, int level)
{
    std::lock_guard guard(m_lock);
    // A null name matches only a nameless record. The flag is needed because null and "" are both
    // stored as an empty string.
    const bool same_name = name ? (m_has_record_name && m_record_name == name) : !m_has_record_name;
    // Pending text has to leave under its own prefix, before make_prefix replaces it.
    if (pptr() != pbase() && (!same_name || category != m_record_category))
        flush();
    m_has_record_name = name != nullptr;
    m_record_name = name ? name : "";
    m_record_category = category;
    m_record_level = level;
    make_prefix();
    m_at_record_start = true;
    m_after_line_end = false;
}

void LogFileBuf::make_prefix()
{
    m_prefix.clear();
    if (m_has_record_name)
        m_prefix += "[" + m_record_name + "] ";
    if (m_record_category == 0)
        m_prefix += "error: ";
    else if (m_record_category == 1)
        m_prefix += "warning: ";
}

LogFileBuf::int_type LogFileBuf::overflow(int_type c)
{
    std::lock_guard guard(m_lock);
    if (!(m_open_mode & output_bit))
        return traits_type::eof();
    // Without a put area the first character always lands here, and it is stored rather than
    // written out.
    if (!m_buffer) {
        m_buffer = std::make_unique<char[]>(buffer_size);
        setp(m_buffer.get(), m_buffer.get() + put_area_size);
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return 0;
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    return flush(c);
}

// std::endl gets here through the stream's flush; -1 makes the stream set badbit.
int LogFileBuf::sync()
{
    return traits_type::eq_int_type(flush(), traits_type::eof()) ? -1 : 0;
}

// With the prefix "[kovra.io] error: " (18 characters), "a\nb\n" becomes the prefix and "a", then
// 18 spaces and "b". The final line end gets no indent yet; m_after_line_end carries it over to
// the next flush of the same record.
std::string LogFileBuf::decorated_text(int_type c)
{
    const std::string indent(m_prefix.size(), ' ');
    std::string text;
    if (m_at_record_start) {
        text = m_prefix;
        m_at_record_start = false;
    } else if (m_after_line_end) {
        text = indent;
        m_after_line_end = false;
    }
    std::string raw(pbase(), pptr());
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        raw += traits_type::to_char_type(c);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        text += raw[i];
        if (raw[i] == '\n' && i + 1 < raw.size())
            text += indent;
    }
    if (!raw.empty() && raw.back() == '\n')
        m_after_line_end = true;
    return text;
}

LogFileBuf::int_type LogFileBuf::flush(int_type c)
{
    std::lock_guard guard(m_lock);
    const int_type done = traits_type::eq_int_type(c, traits_type::eof()) ? 0 : c;
    if (pptr() == pbase() && traits_type::eq_int_type(c, traits_type::eof()))
        return done;
    // Reached only with text to write, so a log that receives none never opens its file.
    if (!m_file->is_open() && !m_file_name.empty()) {
        LogOffGuard off;  // records of the file layer about this open are dropped
        if (!m_file->open(m_file_name, m_open_mode))
            m_file_name.clear();  // no further attempt
    }
    const std::string text = decorated_text(c);
    bool reached = false;
    if (m_debugger_attached) {
        if (m_record_category == 0 || m_record_category == 1)
            platform::output_debug_string(text);
        reached = true;
    }
    if (m_file->is_open() && m_file->write(text.data(), text.size()) == text.size())
        reached = true;
    // The put area is emptied even when nothing took the text: a failed write drops it, and it is
    // not tried again.
    if (m_buffer)
        setp(m_buffer.get(), m_buffer.get() + put_area_size);
    return reached ? done : traits_type::eof();
}

}  // namespace kovra
