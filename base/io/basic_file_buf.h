#pragma once
// A buffered stream buffer over any kovra::AbstractFile: block reads and writes, the current
// position, relative and absolute seeks, putback, a name and the file's last error for
// messages. Characters are bytes (the classic locale; no code conversion). Never throws.

#include "base/io/stream_buf_ex.h"
#include "base/base_fwd.h"

#include <cstddef>
#include <string>

namespace kovra::io {

class BasicFileBuf : public StreamBufEx {
public:
    BasicFileBuf() = default;
    ~BasicFileBuf() override;
    BasicFileBuf(const BasicFileBuf&) = delete;
    BasicFileBuf& operator=(const BasicFileBuf&) = delete;

    // Binds a file (not owned) and the name used in messages (null: empty).
    void set_file(AbstractFile* file, const char* name);
    bool is_open() const;
    // Writes pending output, closes the file and forgets every buffered byte; null when the
    // write or the close failed.
    BasicFileBuf* close();

    const ErrorInfo* error_info() const override;
    const char* name() const override { return m_name.c_str(); }

protected:
    int_type overflow(int_type c) override;
    int_type pbackfail(int_type c) override;
    std::streamsize showmanyc() override;
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    // A buffer of n > 0 characters (not owned), or null and 0 for unbuffered; only before use.
    std::streambuf* setbuf(char* buffer, std::streamsize n) override;
    int sync() override;

private:
    bool make_buffer();
    bool enter_input();
    bool enter_output();
    void leave_modes();
    // Clears error mode, writes pending output, leaves putback mode; false when writing failed.
    bool prepare_seek();
    void end_putback();
    bool binary() const;

    AbstractFile* m_file = nullptr;
    std::string m_name;
    char* m_buffer = nullptr;
    std::size_t m_buffer_size = 0;
    bool m_owns_buffer = false;
    bool m_input = false;
    bool m_output = false;
    bool m_error = false;
    bool m_putback = false;
    char* m_saved_begin = nullptr;  // the get area while the putback area is read
    char* m_saved_next = nullptr;
    char* m_saved_end = nullptr;
    char m_putback_area[8] = {};
    char m_unbuffered = 0;
};

}  // namespace kovra::io
