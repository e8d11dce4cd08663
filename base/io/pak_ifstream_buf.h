#pragma once
// A read-only stream buffer over a file opened through the pack layer (a pack file or, without
// one, a loose file). Only block reads deliver data; it seeks relative, never absolute.

#include "base/io/stream_buf_ex.h"

#include <string>

namespace kovra {
class PakInterfaceBase;
struct PakFile;
}  // namespace kovra

namespace kovra::corvel {

class PakIFStreamBuf : public io::StreamBufEx {
public:
    PakIFStreamBuf() = default;
    ~PakIFStreamBuf() override;
    PakIFStreamBuf(const PakIFStreamBuf&) = delete;
    PakIFStreamBuf& operator=(const PakIFStreamBuf&) = delete;

    // Opens the path in mode "rb" through the pack layer; false when it cannot.
    bool open(const char* path);
    void close();
    bool is_open() const { return m_file != nullptr; }

    const char* name() const override { return m_path.c_str(); }

protected:
    // One item of n bytes: n when all of it was read, else 0.
    std::streamsize xsgetn(char* buffer, std::streamsize n) override;
    int_type underflow() override { return traits_type::eof(); }
    // The bytes between the position and the end of the file (pack files cannot be buffered).
    std::streamsize showmanyc() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;

private:
    PakInterfaceBase* m_layer = nullptr;  // the layer that opened the file closes it
    PakFile* m_file = nullptr;
    std::string m_path;
};

}  // namespace kovra::corvel
