/*
 * Ties an object stream to a file buffer it owns: each open starts from a cleared state and, on
 * success, writes the header unless the flags say headerless.
 */
#include "base/io/ofstream.h"

namespace kovra::io {

OFStream::OFStream() : Stream(nullptr), OStream(nullptr)
{
    // m_buffer is constructed after the stream bases, so they start with null and get it here.
    set_buffer(&m_buffer);
    restore_state_quietly(0);
}

OFStream::OFStream(const char* name, std::uint32_t mode, std::uint32_t exceptions) : OFStream()
{
    open(name, mode, exceptions);
}

OFStream::~OFStream()
{
    m_buffer.close();
}

void OFStream::open(const char* name, std::uint32_t mode, std::uint32_t exceptions)
{
    if (m_buffer.is_open()) {
        m_buffer.close();
        reset();
    }
    restore_state_quietly(0);
    set_exceptions(exceptions);
    m_buffer.set_file(&m_buffer.file(), name);
    if (!m_buffer.open(name, mode | AbstractFile::out | AbstractFile::binary)) {
        const ErrorInfo cause(name, &m_buffer.file().last_error());
        fail_with(cause);
        return;
    }
    if (!(flags() & flag_headerless))
        write_header();
}

void OFStream::close()
{
    const bool open = m_buffer.is_open();
    const bool closed = m_buffer.close() != nullptr;
    reset();
    // Closing a stream that had no open file is not a failure.
    if (open && !closed && writing_check())
        set_state(failed);
}

}  // namespace kovra::io
