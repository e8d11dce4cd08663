#pragma once
// An input object stream over a file: opening reads the stream header (or recognises a
// legacy file). Failures name the file.

#include "base/io/file_buf.h"
#include "base/io/istream.h"

#include <cstdint>

namespace kovra::io {

class IFStream : public IStream {
public:
    IFStream();
    // mode as for kovra::File (input and binary are added); mask as set_exceptions.
    IFStream(const char* name, std::uint32_t mode = 0, std::uint32_t exceptions = default_exceptions);
    ~IFStream() override;

    // Closes an open file first and starts over; a file that cannot be opened fails the
    // stream with the system's reason and the name (thrown when the mask asks for it).
    void open(const char* name, std::uint32_t mode = 0, std::uint32_t exceptions = default_exceptions);
    void close();
    bool is_open() const { return m_buffer.is_open(); }

private:
    FileBuf m_buffer;
};

}  // namespace kovra::io
