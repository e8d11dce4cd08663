#pragma once
// A file stream buffer that owns its kovra::File.

#include "base/log/file.h"
#include "base/io/basic_file_buf.h"

#include <cstdint>

namespace kovra::io {

class FileBuf : public BasicFileBuf {
public:
    // Closed, with an empty name.
    FileBuf();
    // On a descriptor opened elsewhere (not closed by the buffer); empty name.
    FileBuf(int descriptor, std::uint32_t mode);
    // Opens the file and keeps the name for messages.
    FileBuf(const char* name, std::uint32_t mode);
    ~FileBuf() override;

    // Opens the file; the buffer, or null when it cannot. The name is kept as it was.
    FileBuf* open(const char* name, std::uint32_t mode);

    File& file() { return m_file; }

private:
    File m_file;
};

}  // namespace kovra::io
