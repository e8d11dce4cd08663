#pragma once
// A growing stream buffer in memory (the level editor's undo states): written bytes can be
// read back after seeking the input side. Storage is one block of the C heap.

#include <cstddef>
#include <streambuf>

namespace kovra::io {

class MemBuf : public std::streambuf {
public:
    MemBuf() = default;
    ~MemBuf() override;
    MemBuf(const MemBuf&) = delete;
    MemBuf& operator=(const MemBuf&) = delete;

    // Bytes written so far (the highest write position reached) and the storage's capacity.
    std::size_t size() const;
    std::size_t capacity() const { return m_capacity; }
    const char* data() const { return m_storage; }

protected:
    // Grows to the larger of twice the capacity and 4096 bytes; end of file when that fails.
    int_type overflow(int_type c) override;
    int_type underflow() override;
    std::streamsize showmanyc() override;
    // Positions run from 0 to the written end; a target outside fails (-1). The end is the
    // written end, not the capacity.
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    void note_written_end();

    char* m_storage = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_written = 0;
};

}  // namespace kovra::io
