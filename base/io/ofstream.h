#pragma once
// An output object stream over a file: opening writes the stream header. Callers open with
// mode 0x12 (output, truncate); failures name the file.

#include "base/io/file_buf.h"
#include "base/io/ostream.h"

#include <cstdint>

namespace kovra::io {

class OFStream : public OStream {
public:
    OFStream();
    // mode as for kovra::File (output and binary are added); mask as set_exceptions.
    OFStream(const char* name, std::uint32_t mode = AbstractFile::out | AbstractFile::truncate,
             std::uint32_t exceptions = default_exceptions);
    ~OFStream() override;

    void open(const char* name, std::uint32_t mode = AbstractFile::out | AbstractFile::truncate,
              std::uint32_t exceptions = default_exceptions);
    // Writes what is pending and closes; a failed write or close fails the stream.
    void close();
    bool is_open() const { return m_buffer.is_open(); }

private:
    FileBuf m_buffer;
};

}  // namespace kovra::io
