// Feeds arbitrary bytes to the XML parser and to the readers built on it (node trees,
// configuration store, attribute tables, layout properties), through an in-memory pack layer.
// Seeds, deep nesting among them, are in corpus/xml_parser (see CMakeLists.txt).

#include "base/config_store.h"
#include "base/log_settings.h"
#include "base/pak_interface.h"
#include "base/properties/corvel_property_manager.h"
#include "base/xml_attributes_reader.h"
#include "base/xml_node_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A name no file on disk can have (a device is no folder): the configuration store's copy of a
// damaged file then never touches a real file, whatever the current folder holds.
constexpr const char* k_name = "/dev/null/fuzz.xml";

// One file, k_name, served from the current input.
class InputPak final : public kovra::PakInterfaceBase {
public:
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    kovra::PakFile* open(const char* path, const char*) override
    {
        m_pos = 0;
        return std::strcmp(path, k_name) == 0 ? reinterpret_cast<kovra::PakFile*>(this) : nullptr;
    }
    int close(kovra::PakFile*) override { return 0; }
    int seek(kovra::PakFile*, std::int64_t offset, int origin) override
    {
        const auto end = static_cast<std::int64_t>(size);
        const std::int64_t pos = origin == 0 ? offset : origin == 1 ? static_cast<std::int64_t>(m_pos) + offset : end + offset;
        m_pos = static_cast<std::size_t>(std::clamp<std::int64_t>(pos, 0, end));
        return 0;
    }
    std::int64_t tell(kovra::PakFile*) override { return static_cast<std::int64_t>(m_pos); }
    std::size_t read(void* buffer, std::size_t item_size, std::size_t count, kovra::PakFile*) override
    {
        const std::size_t items = std::min(count, (size - m_pos) / item_size);
        std::memcpy(buffer, data + m_pos, items * item_size);
        m_pos += items * item_size;
        return items;
    }
    int getc(kovra::PakFile*) override { return m_pos < size ? data[m_pos++] : -1; }
    int ungetc(int byte, kovra::PakFile*) override
    {
        if (m_pos > 0)
            --m_pos;
        return byte;
    }
    bool file_exists(const char* path) override { return std::strcmp(path, k_name) == 0; }

private:
    std::size_t m_pos = 0;
};

InputPak& input_pak()
{
    static InputPak pak;
    static const bool registered = kovra::register_pak_interface(&pak);
    (void)registered;
    return pak;
}

}  // namespace

// Nothing is logged: every damaged input would add its lines, and the log would fill the disk.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kovra::global_log_settings().off = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InputPak& pak = input_pak();
    pak.data = data;
    pak.size = size;

    // Every reader runs the parser over the whole input (up to its first failure).
    kovra::corvel::xml::XmlNodeReader nodes(k_name);
    kovra::corvel::XmlAttributesReader attributes(k_name);
    kovra::corvel::ConfigStore store;
    (void)store.load(k_name);
    kovra::corvel::CorvelPropertyManager layouts;
    layouts.open(k_name);  // leaves it unmodified: nothing is saved when it goes
    return 0;
}
