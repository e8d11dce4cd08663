// Feeds arbitrary bytes to the pack reader as a pack file (given unscrambled, so that the
// fuzzer reaches the directory), then searches and reads every entry it accepted.

#include "framework/pak/pak_format.h"
#include "framework/pak/pak_interface.h"

#include "base/fuzz/quiet_logs.h"
#include "platform/testing/memory_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

void read_everything(Tulo::PakInterface& pak, const std::string& folder, int depth)
{
    Tulo::PakFindData data;
    Tulo::PakFindHandle* search = pak.FindFirstEntry((folder + "*").c_str(), &data);
    if (!search)
        return;
    do {
        if (data.fileName.empty() || data.fileName == "." || data.fileName == "..")
            continue;
        const std::string name = folder + data.fileName;
        if (data.attributes & Tulo::kFileAttributeDirectory) {
            if (depth < 8)
                read_everything(pak, name + "\\", depth + 1);
            continue;
        }
        if (kovra::PakFile* file = pak.OpenEntry(name.c_str(), "rb")) {
            char buffer[64];
            while (pak.ReadEntry(buffer, 1, sizeof buffer, file) > 0) {
            }
            pak.SeekEntry(file, -3, 2);
            while (pak.GetEntryLine(buffer, sizeof buffer, file)) {
            }
            pak.CloseEntry(file);
        }
    } while (pak.FindNextEntry(search, &data));
    pak.CloseEntryFind(search);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The pack file lives in memory: no run leaves a file behind.
    static platform::testing::MemoryFile file;
    static std::vector<std::uint8_t> scrambled;
    scrambled.assign(data, data + size);
    for (std::uint8_t& byte : scrambled)
        byte ^= Tulo::kPakKey;
    file.assign(scrambled.data(), scrambled.size());
    Tulo::PakInterface pak("/nonexistent/no-loose-files");
    if (pak.AddPack(file.path()))
        read_everything(pak, "", 0);
    return 0;
}
