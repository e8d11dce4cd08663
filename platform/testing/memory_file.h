#pragma once
// A file in memory for readers that take a path on disk (fuzz targets run them thousands of
// times a second): an anonymous file (memfd), named through /proc/self/fd, so that nothing is
// left anywhere. A reader that moves a damaged file aside or writes beside it fails to,
// harmlessly: nothing can be made in that folder. Header-only, for the tests of every layer.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace platform::testing {

class MemoryFile {
public:
    MemoryFile() : m_descriptor(::memfd_create("kovra-fuzz-input", 0))
    {
        if (m_descriptor < 0)
            std::abort();
        m_path = "/proc/self/fd/" + std::to_string(m_descriptor);
    }
    ~MemoryFile() { ::close(m_descriptor); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    [[nodiscard]] const std::string& path() const { return m_path; }
    // The file's bytes become the input's.
    void assign(const std::uint8_t* data, std::size_t size)
    {
        if (::ftruncate(m_descriptor, 0) != 0)
            std::abort();
        for (std::size_t done = 0; done < size;) {
            const ::ssize_t n = ::pwrite(m_descriptor, data + done, size - done, static_cast<::off_t>(done));
            if (n <= 0)
                std::abort();
            done += static_cast<std::size_t>(n);
        }
    }

private:
    int m_descriptor;
    std::string m_path;
};

// The path of the one file of a fuzz target's process, holding this run's input.
inline const std::string& fuzz_input_path(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    file.assign(data, size);
    return file.path();
}

}  // namespace platform::testing
