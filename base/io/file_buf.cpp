/*
 * Joins a file member to the buffering base, binding it before any open so that error_info can
 * report a failure.
 */
#include "base/io/file_buf.h"

namespace kovra::io {

FileBuf::FileBuf()
{
    set_file(&m_file, nullptr);
}

FileBuf::FileBuf(int descriptor, std::uint32_t mode)
{
    set_file(&m_file, nullptr);
    (void)m_file.attach(descriptor, mode);
}

FileBuf::FileBuf(const char* name, std::uint32_t mode)
{
    set_file(&m_file, name);
    (void)m_file.open(name ? name : "", mode);
}

FileBuf::~FileBuf()
{
    // m_file is destroyed before the base destructor runs, so pending output must be written and
    // output mode left here.
    close();
}

FileBuf* FileBuf::open(const char* name, std::uint32_t mode)
{
    return m_file.open(name ? name : "", mode) ? this : nullptr;
}

}  // namespace kovra::io
