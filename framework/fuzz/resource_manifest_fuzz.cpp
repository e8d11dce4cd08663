// Feeds arbitrary bytes to the resource manifest reader as one manifest file, then loads every
// group it declared (images from "!" paths only come from the host; files named in the input
// are looked for and not found, or found: both paths are exercised).

#include "framework/resources/memory_resource_host.h"
#include "framework/resources/resource_manager.h"

#include "base/log_settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The input goes to one file of our own, made once.
const std::string& InputFile()
{
    static const std::string name = [] {
        char pattern[] = "/tmp/kovra-manifest-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0)
            std::abort();
        close(fd);
        return std::string(pattern);
    }();
    return name;
}

}  // namespace

// Nothing is logged: every damaged input would add its lines.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kovra::global_log_settings().off = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(InputFile().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    Tulo::MemoryResourceHost host;
    Tulo::ResourceManager resources(&host);
    (void)resources.ParseManifestFile(InputFile());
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
