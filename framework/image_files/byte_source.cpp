/*
 * Gives readers positioned access to bytes in memory or in a file of the pack layer. ReadByte and
 * Skip build on the source's own Read and Seek, which keep the position that Tell reports.
 */
#include "framework/image_files/byte_source.h"

#include "base/files/pak_interface.h"

#include <algorithm>
#include <cstring>

namespace ImageLib {

int ByteSource::ReadByte()
{
    std::uint8_t byte = 0;
    return Read(&byte, 1) == 1 ? byte : -1;
}

bool ByteSource::Skip(std::uint64_t count)
{
    // Checked before adding, so a huge count cannot wrap Tell() + count round to a valid offset.
    if (count > Remaining())
        return false;
    return Seek(Tell() + count);
}

std::size_t MemorySource::Read(void* buffer, std::size_t count)
{
    // Read and Seek keep m_position at or below m_size, so the subtraction cannot wrap: size 10,
    // position 8, count 5 copies 2.
    const std::size_t n = std::min(count, m_size - m_position);
    if (n > 0)
        std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return n;
}

bool MemorySource::Seek(std::uint64_t offset)
{
    if (offset > m_size)
        return false;
    m_position = static_cast<std::size_t>(offset);
    return true;
}

std::unique_ptr<PakSource> PakSource::Open(const std::string& name)
{
    kovra::PakInterfaceBase& pak = kovra::pak_interface();
    kovra::PakFile* file = pak.open(name.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    // The size is measured once; a layer that cannot seek gives a file of no bytes.
    std::int64_t size = 0;
    if (pak.seek(file, 0, 2) == 0)
        size = std::max<std::int64_t>(pak.tell(file), 0);
    // A file that cannot be rewound also counts as empty, since reads would not start at byte 0.
    if (pak.seek(file, 0, 0) != 0)
        size = 0;
    return std::unique_ptr<PakSource>(new PakSource(&pak, file, static_cast<std::uint64_t>(size)));
}

PakSource::~PakSource()
{
    m_pak->close(m_file);
}

std::size_t PakSource::Read(void* buffer, std::size_t count)
{
    const std::size_t n = m_pak->read(buffer, 1, count, m_file);
    m_position += n;
    return n;
}

bool PakSource::Seek(std::uint64_t offset)
{
    if (offset > m_size || m_pak->seek(m_file, static_cast<std::int64_t>(offset), 0) != 0)
        return false;
    // Moved only after the layer's seek succeeds, so a failed one leaves Tell unchanged.
    m_position = offset;
    return true;
}

}  // namespace ImageLib
