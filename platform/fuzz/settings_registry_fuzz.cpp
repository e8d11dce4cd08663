// Feeds arbitrary bytes to the settings store as its settings file ("settings.reg"), then reads
// the values the framework reads and writes one back, as a run does. Damaged input must be
// kept aside or refused, never crash, leak or allocate what it merely claims.

#include "platform/debug_output.h"
#include "platform/registry_store.h"
#include "platform/testing/memory_file.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Nothing is written to standard error: every damaged input would add its lines.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)platform::set_debug_output_sink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& input = platform::testing::fuzz_input_path(data, size);
    platform::RegistryStore store(input);
    for (const char* name : {"MusicVolume", "InProgress", "DemoJumpTime"})
        (void)store.read("", name);
    (void)store.read("Test3D", "RuntimeError");
    const std::vector<std::uint8_t> one{1, 0, 0, 0};
    (void)store.write("", "InProgress", platform::reg_dword, one);
    (void)store.erase("", "MusicVolume");
    return 0;
}
