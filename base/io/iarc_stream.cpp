/*
 * Opens a path as a binary file buffer, hands it to the stream base and keeps ownership beside it.
 * The base holds only a plain pointer, so each change of buffer is made there before the old one
 * is freed.
 */
#include "base/io/iarc_stream.h"

#include "base/abstract_file.h"
#include "base/io/file_buf.h"
#include "base/debug/profiler.h"

namespace kovra::io {

ArcFormatsManager& ArcFormatsManager::instance()
{
    static ArcFormatsManager manager;
    return manager;
}

std::unique_ptr<StreamBufEx> ArcFormatsManager::open(const char* path)
{
    const ProfileScope scope("ArcFormatsManager::open");
    auto buffer = std::make_unique<FileBuf>(path, AbstractFile::in | AbstractFile::binary);
    if (!buffer->is_open())
        return nullptr;
    return buffer;
}

IArcStream::IArcStream() = default;

IArcStream::~IArcStream()
{
    // Detached first, so the base never points at a freed buffer.
    set_buffer(nullptr);
    m_buffer.reset();
}

void IArcStream::open(const char* path, std::uint32_t mode, std::uint32_t mask)
{
    std::unique_ptr<StreamBufEx> answer = ArcFormatsManager::instance().open(path);
    set_buffer(answer.get());
    m_buffer = std::move(answer);  // the previous buffer goes
    reset();
    set_header_size(0);
    restore_state_quietly(m_buffer ? 0 : bad);
    // The new mask is not set yet, so the old one decides whether this throws.
    if (state() & exceptions()) {
        const ErrorInfo cause(path);
        throw_failure_(&cause);
    }
    set_exceptions(mask);
    if (!m_buffer)
        return;
    if (!(flags() & flag_headerless))
        read_header();
}

}  // namespace kovra::io
