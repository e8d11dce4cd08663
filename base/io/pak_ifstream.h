#pragma once
// An input object stream over a file opened through the pack layer. A path that cannot be
// opened is not reported; callers test is_open. A legacy file cannot be rewound here and fails.

#include "base/io/istream.h"
#include "base/io/pak_ifstream_buf.h"

namespace kovra::corvel {

class PakIFStream : public io::IStream {
public:
    explicit PakIFStream(const char* path);
    ~PakIFStream() override;

    bool is_open() const { return m_buffer.is_open(); }

private:
    PakIFStreamBuf m_buffer;
};

}  // namespace kovra::corvel
