#pragma once
// For fuzz targets whose readers open a file by name through the pack layer: a pack layer that
// serves the current input under one name and nothing else, so that no run touches the disk.
// Header-only, for the fuzz targets of every layer.

#include "base/files/pak_interface.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kovra::fuzz {

class InputPak final : public PakInterfaceBase {
public:
    // Registers itself as the process's pack layer (there must be none yet).
    explicit InputPak(std::string name) : m_name(std::move(name))
    {
        if (!register_pak_interface(this))
            std::abort();
    }
    ~InputPak() override { unregister_pak_interface(this); }
    InputPak(const InputPak&) = delete;
    InputPak& operator=(const InputPak&) = delete;

    [[nodiscard]] const std::string& name() const { return m_name; }
    void set_input(const std::uint8_t* data, std::size_t size)
    {
        m_data = data;
        m_size = size;
    }

    PakFile* open(const char* path, const char*) override
    {
        m_pos = 0;
        return m_name == path ? reinterpret_cast<PakFile*>(this) : nullptr;
    }
    int close(PakFile*) override { return 0; }
    int seek(PakFile*, std::int64_t offset, int origin) override
    {
        const auto end = static_cast<std::int64_t>(m_size);
        const std::int64_t pos = origin == 0 ? offset : origin == 1 ? static_cast<std::int64_t>(m_pos) + offset : end + offset;
        if (pos < 0)
            return -1;  // as fseek: a position past the end is allowed, and reads nothing
        m_pos = static_cast<std::size_t>(pos);
        return 0;
    }
    std::int64_t tell(PakFile*) override { return static_cast<std::int64_t>(m_pos); }
    std::size_t read(void* buffer, std::size_t item_size, std::size_t count, PakFile*) override
    {
        if (item_size == 0 || m_pos >= m_size)
            return 0;
        const std::size_t items = std::min(count, (m_size - m_pos) / item_size);
        if (items > 0)
            std::memcpy(buffer, m_data + m_pos, items * item_size);
        m_pos += items * item_size;
        return items;
    }
    int getc(PakFile*) override { return m_pos < m_size ? m_data[m_pos++] : -1; }
    int ungetc(int byte, PakFile*) override
    {
        if (m_pos > 0)
            --m_pos;
        return byte;
    }
    bool file_exists(const char* path) override { return m_name == path; }

private:
    std::string m_name;
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
};

// The target's one pack layer, serving this run's input under the name (the same name every run).
inline InputPak& serve_input(const char* name, const std::uint8_t* data, std::size_t size)
{
    static InputPak pak(name);
    pak.set_input(data, size);
    return pak;
}

}  // namespace kovra::fuzz
