#include "base/io/ifstream.h"

namespace kovra::io {

// The buffer member is built after the stream bases, so it is bound in the body.
IFStream::IFStream() : Stream(nullptr), IStream(nullptr)
{
    set_buffer(&m_buffer);
    restore_state_quietly(0);
}

IFStream::IFStream(const char* name, std::uint32_t mode, std::uint32_t exceptions) : IFStream()
{
    open(name, mode, exceptions);
}

IFStream::~IFStream()
{
    m_buffer.close();
}

void IFStream::open(const char* name, std::uint32_t mode, std::uint32_t exceptions)
{
    if (m_buffer.is_open()) {
        m_buffer.close();
        reset();
        set_header_size(0);
    }
    restore_state_quietly(0);
    set_exceptions(exceptions);
    // Named for the messages of later failures (a damaged file names itself).
    m_buffer.set_file(&m_buffer.file(), name);
    if (!m_buffer.open(name, mode | AbstractFile::in | AbstractFile::binary)) {
        const ErrorInfo cause(name, &m_buffer.file().last_error());
        fail_with(cause);
        return;
    }
    if (!(flags() & flag_headerless))
        read_header();
}

void IFStream::close()
{
    m_buffer.close();
    reset();
}

}  // namespace kovra::io
