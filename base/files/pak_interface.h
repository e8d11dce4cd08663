#pragma once
// The process's pack-file layer as the foundation and the game data reach it: open, read,
// seek and test files by name, whether they lie in a loaded pack file or loose on disk.
// The framework's pack layer registers itself here when it is constructed; until then (and
// in programs without one) every call goes to loose files through the C library.

#include <cstddef>
#include <cstdint>

namespace kovra {

struct PakFile;  // a handle owned by the layer that opened it

class PakInterfaceBase {
public:
    virtual ~PakInterfaceBase() = default;
    // mode as for fopen; "r", "rb" and "rt" look in the pack files first. Null when neither works.
    virtual PakFile* open(const char* path, const char* mode) = 0;
    virtual int close(PakFile* file) = 0;                                   // 0
    virtual int seek(PakFile* file, std::int64_t offset, int origin) = 0;   // origin 0 set, 1 current, 2 end
    virtual std::int64_t tell(PakFile* file) = 0;
    virtual std::size_t read(void* buffer, std::size_t item_size, std::size_t count, PakFile* file) = 0;
    virtual int getc(PakFile* file) = 0;              // the next byte, or -1 at the end
    virtual int ungetc(int byte, PakFile* file) = 0;  // the next read gives the byte again
    virtual bool file_exists(const char* path) = 0;
};

// The registered pack layer, or null when the process has none.
[[nodiscard]] PakInterfaceBase* registered_pak_interface();
// Registers a layer unless one is registered already (then false); null unregisters `layer`
// only through unregister_pak_interface.
bool register_pak_interface(PakInterfaceBase* layer);
void unregister_pak_interface(PakInterfaceBase* layer);

// The registered layer, or the loose-file fall-back: what every reader calls.
[[nodiscard]] PakInterfaceBase& pak_interface();

}  // namespace kovra
