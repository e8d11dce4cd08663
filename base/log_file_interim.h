#pragma once
// FIXME: stands in for the library's file class until it is merged; remove then.

#include <cstdint>
#include <cstdio>
#include <string>

namespace kovra {

class File {
public:
    ~File() { close(); }
    bool open(const char* name, std::uint32_t mode)
    {
        if (m_file)
            return false;
        m_file = std::fopen(name, (mode & 0x2) ? "wb" : "rb");
        return m_file != nullptr;
    }
    bool close()
    {
        if (!m_file)
            return false;
        std::fclose(m_file);
        m_file = nullptr;
        return true;
    }
    std::uint32_t mode() const { return m_file ? 1 : 0; }
    std::size_t write(const void* bytes, std::size_t n)
    {
        if (!m_file)
            return 0;
        const std::size_t written = std::fwrite(bytes, 1, n, m_file);
        std::fflush(m_file);
        return written;
    }
    std::size_t read(void* bytes, std::size_t n) { return m_file ? std::fread(bytes, 1, n, m_file) : 0; }

private:
    std::FILE* m_file = nullptr;
};

}  // namespace kovra

#include <climits>
#include <unistd.h>

namespace kovra {
// FIXME: stands in for the process-paths query until it is merged; remove then.
inline std::string program_base_file_name(const char* suffix)
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string("_kovra") + suffix;
    std::string name(path, std::size_t(n));
    name = name.substr(name.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name + suffix;
}
}  // namespace kovra
