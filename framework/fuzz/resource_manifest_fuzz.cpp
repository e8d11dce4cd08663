// Feeds arbitrary bytes to the resource manifest reader as one manifest file (the only file the
// pack layer has), then loads every group it declared: images from "!" paths come from the
// host, other files named in the input are looked for and not found.

#include "framework/resources/memory_resource_host.h"
#include "framework/resources/resource_manager.h"

#include "base/fuzz/input_pak.h"
#include "base/fuzz/quiet_logs.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is the one file the pack layer has: no run touches the disk.
    kovra::fuzz::InputPak& pak = kovra::fuzz::serve_input("fuzz/resources.xml", data, size);

    Tulo::MemoryResourceHost host;
    Tulo::ResourceManager resources(&host);
    (void)resources.ParseManifestFile(pak.name());
    std::vector<std::string> groups;
    for (const auto* table : {&resources.Images(), &resources.Sounds(), &resources.Fonts()})
        for (const auto& [id, record] : *table)
            groups.push_back(record->group);
    for (const std::string& group : groups) {
        (void)resources.LoadGroup(group);
        resources.ReleaseGroup(group);
    }
    return 0;
}
