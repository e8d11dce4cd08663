// Feeds arbitrary text to the object data readers as a level's own objects file, its shadows
// file or its light sources file (each an XML attribute table; the input's length chooses, so a
// run reads it once): the objects, presentations and shadows it names are read and registered,
// then looked up by name. A damaged file must give nothing or an error, never crash, leak or
// allocate what it merely claims.

#include "logic/objects_data/objs_data_reader.h"

#include "base/fuzz/quiet_logs.h"
#include "platform/testing/memory_file.h"

#include <cstdint>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& input = platform::testing::fuzz_input_path(data, size);
    kovra::game::core::ObjsDataReader reader;
    try {
        const std::string none;
        switch (size % 3) {
        case 0: reader.read_objs_files(input, none, none); break;
        case 1: reader.read_objs_files(none, input, none); break;
        default: reader.read_objs_files(none, none, input); break;
        }
        for (const auto& name : reader.level_obj_names())
            (void)reader.obj_data(name);
        for (const auto& name : reader.level_presentation_names())
            (void)reader.presentation_data(name);
        (void)reader.level_shadows_data();
    } catch (const std::exception&) {
        // refused, saying why
    }
    return 0;
}
