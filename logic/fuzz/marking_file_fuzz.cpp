// Feeds arbitrary bytes to the level marking reader as a level's marking file (".dat", read
// through the pack layer as a level start reads it), then runs what the load does with the
// places and dynamic-object lists (the choice of the working list, the checks and the
// renumbering of drawing levels) and writes the marking again. Damaged input must be refused
// with an error naming the file, never crash, leak or allocate what it merely claims.

#include "logic/level/level_marking.h"

#include "base/fuzz/input_pak.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/fuzz/quiet_logs.h"

#include <cstdint>
#include <exception>

namespace {

constexpr const char* k_level = "fuzz/level";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kovra::fuzz::serve_input("fuzz/level.dat", data, size);
    kovra::game::logic::LevelMarking marking;
    marking.set_level_file_path_without_ext(k_level);
    marking.set_windows({{{0, 0}, {800, 600}}, {{800, 0}, {800, 600}}});
    marking.set_planes({{0, 0}, {1, 1}, {2, 2}});
    try {
        if (!marking.read_marking_file_if_exists())
            return 0;
    } catch (const std::exception&) {
        return 0;  // refused, naming the file
    }
    marking.choose_dyn_obj_infos(true);
    marking.check_levels();
    marking.report_empty_places();
    marking.report_places_outside_window();
    if (marking.has_unbound_dyn_obj_state())
        marking.normalize_levels();
    for (const auto& place : marking.places())
        (void)marking.is_place_bound(place.id());
    kovra::io::MemBuf buffer;
    kovra::io::OStream out(&buffer);
    marking.write_marking(out);
    return 0;
}
