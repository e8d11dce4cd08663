#include "base/io/pak_ifstream.h"

namespace kovra::corvel {

// The buffer member is built after the stream bases, so it is bound here.
PakIFStream::PakIFStream(const char* path) : io::Stream(nullptr), io::IStream(nullptr)
{
    set_buffer(&m_buffer);
    restore_state_quietly(0);
    if (m_buffer.open(path))
        read_header();
}

PakIFStream::~PakIFStream()
{
    m_buffer.close();
}

}  // namespace kovra::corvel
