/*
 * Keeps one heap block with separate read and write positions over it. Ordinary writes move only
 * the put pointer, so m_written can lag behind; the methods that need the written end first fold
 * the put position into it. Positions are held as offsets while the block may move, then turned
 * back into get and put areas.
 */
#include "base/io/mem_buf.h"

#include <algorithm>
#include <cstdlib>

namespace kovra::io {

MemBuf::~MemBuf()
{
    std::free(m_storage);
}

// Has to run before the put pointer moves back: after 100 bytes and a seek to 10, m_written still
// says 100.
void MemBuf::note_written_end()
{
    if (pptr())
        m_written = std::max(m_written, static_cast<std::size_t>(pptr() - m_storage));
}

std::size_t MemBuf::size() const
{
    // A const method cannot update m_written, so the same maximum is worked out without storing
    // it.
    return pptr() ? std::max(m_written, static_cast<std::size_t>(pptr() - m_storage)) : m_written;
}

MemBuf::int_type MemBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::eof();
    note_written_end();
    // Offsets survive a realloc that moves the block; the old pointers would not.
    const std::size_t put = pptr() ? static_cast<std::size_t>(pptr() - m_storage) : m_written;
    const std::size_t get = gptr() ? static_cast<std::size_t>(gptr() - m_storage) : 0;
    if (put >= m_capacity) {
        const std::size_t grown = std::max<std::size_t>(m_capacity * 2, 4096);
        char* storage = static_cast<char*>(std::realloc(m_storage, grown));
        // A failed realloc leaves the old block allocated, so it is freed here; the contents are
        // lost and the buffer is empty again.
        if (!storage) {
            std::free(m_storage);
            m_storage = nullptr;
            m_capacity = m_written = 0;
            setg(nullptr, nullptr, nullptr);
            setp(nullptr, nullptr);
            return traits_type::eof();
        }
        m_storage = storage;
        m_capacity = grown;
    }
    m_storage[put] = traits_type::to_char_type(c);
    m_written = std::max(m_written, put + 1);
    // setp starts writing at the beginning of the area it is given, so the area begins after the
    // new byte. With 4096 bytes full, the block grows to 8192, the byte lands at 4096 and writing
    // goes on at 4097.
    setp(m_storage + put + 1, m_storage + m_capacity);
    setg(m_storage, m_storage + std::min(get, m_written), m_storage + m_written);
    return c;
}

MemBuf::int_type MemBuf::underflow()
{
    note_written_end();
    if (!m_storage)
        return traits_type::eof();
    const std::size_t get = gptr() ? static_cast<std::size_t>(gptr() - m_storage) : 0;
    if (get >= m_written)
        return traits_type::eof();
    setg(m_storage, m_storage + get, m_storage + m_written);
    return traits_type::to_int_type(*gptr());
}

std::streamsize MemBuf::showmanyc()
{
    note_written_end();
    const std::size_t get = gptr() ? static_cast<std::size_t>(gptr() - m_storage) : 0;
    return get < m_written ? static_cast<std::streamsize>(m_written - get) : -1;
}

MemBuf::pos_type MemBuf::seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which)
{
    note_written_end();
    const bool input = (which & std::ios_base::in) != 0;
    off_type base = 0;
    if (direction == std::ios_base::cur) {
        // With both sides selected, the read position is the base for both.
        if (input)
            base = gptr() ? gptr() - m_storage : 0;
        else
            base = pptr() ? pptr() - m_storage : static_cast<off_type>(m_written);
    } else if (direction == std::ios_base::end) {
        base = static_cast<off_type>(m_written);
    }
    return seekpos(pos_type(base + offset), which);
}

MemBuf::pos_type MemBuf::seekpos(pos_type position, std::ios_base::openmode which)
{
    note_written_end();
    const off_type target = off_type(position);
    if (target < 0 || static_cast<std::size_t>(target) > m_written)
        return pos_type(off_type(-1));
    if (which & std::ios_base::in)
        setg(m_storage, m_storage + target, m_storage + m_written);
    if (which & std::ios_base::out) {
        if (!m_storage)
            return pos_type(off_type(0));  // nothing written yet: position 0 is where writing starts
        setp(m_storage + target, m_storage + m_capacity);
    }
    return position;
}

}  // namespace kovra::io
