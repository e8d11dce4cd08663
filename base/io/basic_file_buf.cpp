/*
 * One block buffer serves either reading or writing over a bound file, with m_input and m_output
 * telling which; they are never both set. underflow and overflow enter a mode on demand, and the
 * buffer is allocated at that moment unless setbuf gave one. Going from one direction to the other
 * needs a seek that leaves the mode, since each mode refuses to start while the other holds. A
 * failed write sets m_error, which bars both modes until a seek or close clears it.
 */
#include "base/io/basic_file_buf.h"

#include "base/abstract_file.h"
#include "base/error_info.h"

#include <algorithm>
#include <new>

namespace kovra::io {

BasicFileBuf::~BasicFileBuf()
{
    // Needs the bound file to be still alive: a derived class that owns the file must close before
    // its members go.
    if (m_output)
        overflow(traits_type::eof());
    if (m_owns_buffer)
        delete[] m_buffer;
}

// Leaves modes and buffered bytes as they are, so bind while nothing is pending.
void BasicFileBuf::set_file(AbstractFile* file, const char* name)
{
    m_file = file;
    m_name = name ? name : "";
}

bool BasicFileBuf::is_open() const
{
    return m_file && m_file->is_open();
}

const ErrorInfo* BasicFileBuf::error_info() const
{
    return m_file ? &m_file->last_error() : nullptr;
}

bool BasicFileBuf::binary() const
{
    return m_file && (m_file->mode() & AbstractFile::binary);
}

bool BasicFileBuf::make_buffer()
{
    if (m_buffer)
        return true;
    const std::size_t page = AbstractFile::page_size();
    // The smallest multiple of the page size that holds at least 4096 bytes: a page of 512 gives
    // 512 * (1 + 7) = 4096, a page of 65536 gives 65536 * (1 + 0).
    const std::size_t size = page * (1 + 4095 / page);
    m_buffer = new (std::nothrow) char[size];
    if (!m_buffer)
        return false;
    m_buffer_size = size;
    m_owns_buffer = true;
    return true;
}

bool BasicFileBuf::enter_input()
{
    if (m_input)
        return true;
    // make_buffer comes last, so a refused request allocates nothing.
    if (!is_open() || !(m_file->mode() & AbstractFile::in) || m_output || m_error || !make_buffer())
        return false;
    m_input = true;
    // The get area starts empty, which sends the first read to underflow.
    setg(m_buffer, m_buffer, m_buffer);
    return true;
}

bool BasicFileBuf::enter_output()
{
    if (m_output)
        return true;
    if (!is_open() || !(m_file->mode() & AbstractFile::out) || m_input || m_error || !make_buffer())
        return false;
    m_output = true;
    setp(m_buffer, m_buffer + m_buffer_size - 1);  // the last character takes overflow's c
    return true;
}

// Drops whatever is buffered without writing it, so callers flush first when the bytes matter.
// m_error and the buffer itself stay.
void BasicFileBuf::leave_modes()
{
    m_input = m_output = m_putback = false;
    setg(nullptr, nullptr, nullptr);
    setp(nullptr, nullptr);
}

// Characters put back but not read again are lost here; reading goes on where the first putback
// interrupted it.
void BasicFileBuf::end_putback()
{
    if (!m_putback)
        return;
    setg(m_saved_begin, m_saved_next, m_saved_end);
    m_putback = false;
}

BasicFileBuf::int_type BasicFileBuf::underflow()
{
    if (!enter_input())
        return traits_type::eof();
    // The putback area is used up. The saved get area may still hold unread characters, and these
    // must come before anything new from the file.
    if (m_putback) {
        end_putback();
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
    }
    const std::size_t got = m_file->read(m_buffer, m_buffer_size);
    if (got == 0)
        return traits_type::eof();
    setg(m_buffer, m_buffer, m_buffer + got);
    return traits_type::to_int_type(*gptr());
}

// Serves as the flush too: with eof it writes what is pending and adds nothing. The result is eof
// only on failure, because not_eof turns a successful flush into another value.
BasicFileBuf::int_type BasicFileBuf::overflow(int_type c)
{
    if (!enter_output())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    // A partial write counts as a failure; the pending bytes are dropped, not kept for another
    // attempt.
    if (pending && m_file->write(pbase(), pending) < pending) {
        m_error = true;
        leave_modes();
        return traits_type::eof();
    }
    setp(m_buffer, m_buffer + m_buffer_size - 1);
    return traits_type::not_eof(c);
}

int BasicFileBuf::sync()
{
    // Output mode stays on after a sync, so reading still needs a seek first.
    if (!m_output)
        return 0;
    return traits_type::eq_int_type(overflow(traits_type::eof()), traits_type::eof()) ? -1 : 0;
}

// Steps back inside the get area when it can; otherwise it switches to the small putback area,
// keeping the real get area aside for end_putback.
BasicFileBuf::int_type BasicFileBuf::pbackfail(int_type c)
{
    if (!m_input)
        return traits_type::eof();
    const bool any = traits_type::eq_int_type(c, traits_type::eof());
    if (gptr() > eback()) {
        // A different character overwrites the buffered one in memory only; the file is not
        // changed.
        gbump(-1);
        if (any || traits_type::eq_int_type(traits_type::to_int_type(*gptr()), c))
            return traits_type::to_int_type(*gptr());
        *gptr() = traits_type::to_char_type(c);
        return c;
    }
    // At the start of the area the previous character is no longer known, so eof (put back
    // whatever was there) cannot be met.
    if (any)
        return traits_type::eof();
    // The area fills from its end towards its start: the first character goes to index 7, the
    // eighth to index 0, and a ninth in a row is refused.
    char* const end = m_putback_area + sizeof m_putback_area;
    if (!m_putback) {
        m_saved_begin = eback();
        m_saved_next = gptr();
        m_saved_end = egptr();
        m_putback = true;
        setg(end - 1, end - 1, end);
    } else {
        if (gptr() == m_putback_area)
            return traits_type::eof();  // the putback area is full
        setg(gptr() - 1, gptr() - 1, egptr());
    }
    *gptr() = traits_type::to_char_type(c);
    return c;
}

std::streamsize BasicFileBuf::showmanyc()
{
    if (!is_open() || m_output || m_error)
        return -1;
    if (m_putback)
        return egptr() - gptr();
    // in_avail asks only when the get area is empty, so the file's own position is the reading
    // position: at 100 of 250 bytes the answer is 150. An unknown size or position gives 0.
    const std::int64_t size = m_file->size();
    const std::int64_t here = m_file->seek(0, 1);
    return size >= 0 && here >= 0 && size > here ? static_cast<std::streamsize>(size - here) : 0;
}

bool BasicFileBuf::prepare_seek()
{
    // Cleared before anything else, so a seek is the way back to use after a failed write.
    m_error = false;
    if (m_output) {
        if (traits_type::eq_int_type(overflow(traits_type::eof()), traits_type::eof())) {
            m_error = true;
            return false;
        }
        m_output = false;
        setp(nullptr, nullptr);
    }
    // This also runs for a mere position query while reading, which therefore drops characters put
    // back.
    end_putback();
    return true;
}

BasicFileBuf::pos_type BasicFileBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                             std::ios_base::openmode)
{
    const pos_type refused(off_type(-1));
    // In a text file the characters in memory and the bytes on disk need not match one to one, so
    // only offset 0 is taken.
    if (!is_open() || (offset != 0 && !binary()))
        return refused;
    // Asking for the position while writing needs no flush: the file plus what is pending.
    if (offset == 0 && direction == std::ios_base::cur && m_output && !m_error) {
        const std::int64_t here = m_file->seek(0, 1);
        return here < 0 ? refused : pos_type(off_type(here + (pptr() - pbase())));
    }
    if (!prepare_seek())
        return refused;
    if (direction == std::ios_base::cur && m_input) {
        const std::int64_t file_position = m_file->seek(0, 1);
        if (file_position < 0)
            return refused;
        // The file stands at the end of the buffered block, so the reader's position is the file's
        // less the unread bytes.
        const off_type unread = egptr() - gptr();
        // A target inside the buffer moves only gptr. With 30 bytes consumed and 70 unread,
        // offsets from -30 to 70 stay here; 80 seeks the file by 80 - 70 = 10.
        if (offset >= -(gptr() - eback()) && offset <= unread) {
            gbump(static_cast<int>(offset));
            off_type here = file_position - (egptr() - gptr());
            // With the file at 100, ten characters unread and two of them line feeds, the position
            // is 100 - 10 - 2 = 88.
            if (!binary())  // a line feed of the buffer stood for CR LF on disk
                here -= std::count(gptr(), egptr(), '\n');
            return pos_type(here);
        }
        const std::int64_t moved = m_file->seek(offset - unread, 1);
        leave_modes();
        return moved < 0 ? refused : pos_type(off_type(moved));
    }
    const int origin = direction == std::ios_base::beg ? 0 : direction == std::ios_base::cur ? 1 : 2;
    const std::int64_t moved = m_file->seek(offset, origin);
    // The buffered bytes belong to the old place; leaving the modes also lets the next call read
    // or write.
    leave_modes();
    return moved < 0 ? refused : pos_type(off_type(moved));
}

BasicFileBuf::pos_type BasicFileBuf::seekpos(pos_type position, std::ios_base::openmode)
{
    const pos_type refused(off_type(-1));
    if (!is_open() || off_type(position) < 0 || !prepare_seek())
        return refused;
    const std::int64_t moved = m_file->seek(off_type(position), 0);
    leave_modes();
    return moved < 0 ? refused : position;
}

// Returns this even when the request is ignored, as it is once a buffer exists or a mode is on.
std::streambuf* BasicFileBuf::setbuf(char* buffer, std::streamsize n)
{
    if (m_input || m_output || m_error || m_putback || m_buffer)
        return this;
    if (buffer && n > 0) {
        m_buffer = buffer;
        m_buffer_size = static_cast<std::size_t>(n);
        m_owns_buffer = false;
    } else if (!buffer && n == 0) {
        // With one character, setp leaves no room, so each character written goes straight through
        // overflow, and each read fetches one byte.
        m_buffer = &m_unbuffered;
        m_buffer_size = 1;
        m_owns_buffer = false;
    }
    return this;
}

BasicFileBuf* BasicFileBuf::close()
{
    bool ok = true;
    if (m_output)
        ok = !traits_type::eq_int_type(overflow(traits_type::eof()), traits_type::eof());
    // close stands before ok in the condition, so the file is closed even when the last write
    // failed.
    if (m_file && m_file->is_open())
        ok = m_file->close() && ok;
    leave_modes();
    m_error = false;
    return ok ? this : nullptr;
}

}  // namespace kovra::io
