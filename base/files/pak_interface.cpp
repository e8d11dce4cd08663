/*
 * Keeps one atomic pointer to the process's pack layer and hands readers that layer or, while the
 * pointer is null, a fall-back over C library streams. pak_interface looks at the pointer anew on
 * each call, so a handle opened before a registration must still go back to the layer that opened
 * it. The pointer owns nothing: a layer has to unregister before it is destroyed.
 */
#include "base/files/pak_interface.h"

#include "platform/file.h"
#include "platform/path_resolver.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace kovra {

namespace {
std::atomic<PakInterfaceBase*> g_registered{nullptr};

// Data names loose files with either separator and in any letter case.
std::string loose_path(const char* path)
{
    return platform::path_resolver().native(path ? path : "");
}

// Loose files through the C library (regular files only); the handle is the FILE itself.
class LooseFiles final : public PakInterfaceBase {
public:
    PakFile* open(const char* path, const char* mode) override
    {
        return reinterpret_cast<PakFile*>(platform::open_c_file(loose_path(path), mode));
    }
    int close(PakFile* file) override
    {
        if (file)
            std::fclose(as_file(file));
        return 0;
    }
    int seek(PakFile* file, std::int64_t offset, int origin) override
    {
        return fseeko(as_file(file), static_cast<off_t>(offset), origin);
    }
    std::int64_t tell(PakFile* file) override { return ftello(as_file(file)); }
    std::size_t read(void* buffer, std::size_t item_size, std::size_t count, PakFile* file) override
    {
        // Counts whole items: with 10 bytes left and item_size 4 the result is 2.
        return std::fread(buffer, item_size, count, as_file(file));
    }
    int getc(PakFile* file) override { return std::fgetc(as_file(file)); }
    int ungetc(int byte, PakFile* file) override { return std::ungetc(byte, as_file(file)); }
    bool file_exists(const char* path) override
    {
        struct stat info {};
        return ::stat(loose_path(path).c_str(), &info) == 0;
    }

private:
    static std::FILE* as_file(PakFile* file) { return reinterpret_cast<std::FILE*>(file); }
};
}  // namespace

PakInterfaceBase* registered_pak_interface()
{
    return g_registered.load();
}

bool register_pak_interface(PakInterfaceBase* layer)
{
    // The exchange succeeds only from null, so a second registration, even of the same layer,
    // gives false and leaves the first in place.
    PakInterfaceBase* expected = nullptr;
    return layer && g_registered.compare_exchange_strong(expected, layer);
}

void unregister_pak_interface(PakInterfaceBase* layer)
{
    // Clears the pointer only while it holds this layer, so one whose registration was refused
    // cannot remove another's.
    PakInterfaceBase* expected = layer;
    g_registered.compare_exchange_strong(expected, nullptr);
}

PakInterfaceBase& pak_interface()
{
    static LooseFiles loose;
    PakInterfaceBase* layer = g_registered.load();
    return layer ? *layer : loose;
}

}  // namespace kovra
