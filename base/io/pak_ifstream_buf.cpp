/*
 * Reads a file through the pack layer without a buffer of its own: reads, size queries and seeks
 * go straight to the layer's file handle.
 */
#include "base/io/pak_ifstream_buf.h"

#include "base/files/pak_interface.h"

namespace kovra::corvel {

PakIFStreamBuf::~PakIFStreamBuf()
{
    close();
}

bool PakIFStreamBuf::open(const char* path)
{
    close();
    m_layer = &pak_interface();
    m_file = m_layer->open(path ? path : "", "rb");
    m_path = m_file && path ? path : "";
    return m_file != nullptr;
}

void PakIFStreamBuf::close()
{
    // m_layer is set by open, so it is used only while m_file is set; with m_file cleared, a
    // second close leaves the layer alone.
    if (m_file)
        m_layer->close(m_file);
    m_file = nullptr;
    m_path.clear();
}

std::streamsize PakIFStreamBuf::xsgetn(char* buffer, std::streamsize n)
{
    if (!m_file || n <= 0)
        return 0;
    // One item of n bytes is requested, so the result is n or 0, never a partial count.
    return m_layer->read(buffer, static_cast<std::size_t>(n), 1, m_file) == 1 ? n : 0;
}

std::streamsize PakIFStreamBuf::showmanyc()
{
    if (!m_file)
        return -1;
    const std::int64_t here = m_layer->tell(m_file);
    // Measures by seeking to the end and back: at 30 of 100 the answer is 70. 0 means the size is
    // unknown, -1 that nothing is left.
    if (here < 0 || m_layer->seek(m_file, 0, 2) != 0)
        return 0;
    const std::int64_t end = m_layer->tell(m_file);
    m_layer->seek(m_file, here, 0);
    return end > here ? static_cast<std::streamsize>(end - here) : -1;
}

PakIFStreamBuf::pos_type PakIFStreamBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                 std::ios_base::openmode)
{
    if (!m_file)
        return pos_type(off_type(-1));
    // The file has a single position, so the open mode argument is ignored.
    const int origin = direction == std::ios_base::beg ? 0 : direction == std::ios_base::cur ? 1 : 2;
    if (m_layer->seek(m_file, offset, origin) != 0)
        return pos_type(off_type(-1));
    return pos_type(off_type(m_layer->tell(m_file)));
}

}  // namespace kovra::corvel
