#include "base/abstract_file.h"

#include "platform/file.h"

namespace kovra {

AbstractFile::AbstractFile()
{
    (void)page_size();  // the first file records it
}

std::size_t AbstractFile::page_size()
{
    static const std::size_t size = platform::page_size();
    return size;
}

bool AbstractFile::open(std::string_view name, std::uint32_t mode)
{
    if (!do_open(name, mode))
        return false;
    m_mode = mode;
    return true;
}

bool AbstractFile::close()
{
    if (m_mode == 0)
        return false;
    // The handle is gone even when closing fails, so the file counts as closed either way.
    const bool closed = do_close();
    m_mode = 0;
    return closed;
}

}  // namespace kovra
