#pragma once
// The get and put areas of any stream buffer, so that the object streams can copy a small value
// straight into or out of them, as sputn and sgetn would, without their calls. A buffer with no
// area (or too little of one) is left to sputn and sgetn.

#include <cstddef>
#include <streambuf>

namespace kovra::io {

class BufferWindow : private std::streambuf {
public:
    // The values copied in place are small; larger ones gain nothing and go through the calls.
    static constexpr std::size_t max_in_place = 64;

    // Where n more bytes can be written in place, or null.
    static char* put_room(std::streambuf& buffer, std::size_t n)
    {
        char* next = (buffer.*&BufferWindow::pptr)();
        const char* end = (buffer.*&BufferWindow::epptr)();
        return n <= max_in_place && static_cast<std::size_t>(end - next) >= n ? next : nullptr;
    }
    static void put_done(std::streambuf& buffer, std::size_t n) { (buffer.*&BufferWindow::pbump)(static_cast<int>(n)); }

    // Where n more bytes can be read in place, or null.
    static const char* get_room(std::streambuf& buffer, std::size_t n)
    {
        const char* next = (buffer.*&BufferWindow::gptr)();
        const char* end = (buffer.*&BufferWindow::egptr)();
        return n <= max_in_place && static_cast<std::size_t>(end - next) >= n ? next : nullptr;
    }
    static void get_done(std::streambuf& buffer, std::size_t n) { (buffer.*&BufferWindow::gbump)(static_cast<int>(n)); }
};

}  // namespace kovra::io
