#pragma once
// An input object stream that gets its buffer from the process's ArcFormatsManager (a file
// buffer for binary input) and owns it. Reads a file as IFStream does; failures carry the path.

#include "base/io/istream.h"
#include "base/io/stream_buf_ex.h"

#include <cstdint>
#include <memory>

namespace kovra::io {

class ArcFormatsManager {
public:
    // The one manager of the process, made on first use.
    static ArcFormatsManager& instance();
    // A buffer reading the path, owned by the caller; null when it cannot be opened.
    [[nodiscard]] std::unique_ptr<StreamBufEx> open(const char* path);

private:
    ArcFormatsManager() = default;
};

class IArcStream : public IStream {
public:
    IArcStream();  // no buffer: bad
    ~IArcStream() override;

    // A path that cannot be opened throws " ('path')" when the mask in force before the call
    // asks for it (13 on a new stream), whatever mask is given. mode is not used.
    void open(const char* path, std::uint32_t mode = 0, std::uint32_t exceptions = default_exceptions);

private:
    std::unique_ptr<StreamBufEx> m_buffer;
};

}  // namespace kovra::io
