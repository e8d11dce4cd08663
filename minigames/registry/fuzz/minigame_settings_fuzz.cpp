// Feeds arbitrary text to the mini-games' settings readers as the settings table
// ("mini_games.xml"): each game of the demo data is made from it by its type and id, as the host
// makes it (its settings read, its board set up), with no pictures or sounds behind it. A bad
// table must give no game and an error naming the file, never crash, leak or allocate what it
// merely claims.

#include "minigames/common/mini_game_base.h"
#include "minigames/common/mini_game_types.h"
#include "minigames/registry/mini_game_registry.h"

#include "base/config/config_store.h"
#include "base/log/log_settings.h"
#include "framework/raster/rasterizer_table.h"
#include "base/xml/xml_attributes_reader.h"
#include "platform/testing/memory_file.h"

#include <cstdint>
#include <string>
#include <exception>

namespace {

// The ids of the shipped table, by the type the campaign's level actions give them.
constexpr struct {
    const char* type;
    const char* id;
} k_fuzz_games[] = {
    {"associations", "associations_demo"},   {"board_recovery", "board_recovery_circuit"},
    {"carving", "carving_demo"},             {"gears", "gears_demo"},
    {"combination_lock", "lock_demo"},       {"painter", "painter_demo"},
    {"pick_lock", "pick_lock_demo"},         {"pipe", "pipe_demo"},
    {"pipe_move", "pipe_move_cellar"},       {"puzzle", "puzzle_lake"},
    {"puzzle_rotation", "puzzle_rotation_garden"}, {"quorbix", "quorbix_demo"},
    {"radio", "radio_demo"},                 {"walk", "walk_courtyard"},
};

}  // namespace

// Nothing is logged: every damaged input would add its lines. No configuration file: every value
// the games read of it takes its default, as in the mini-game demo.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kovra::global_log_settings().off = 1;
    (void)kovra::corvel::application_config().load("");
    (void)kovra::corvel::application_config().load_values();
    Tulo::InitRasterizerTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& input = platform::testing::fuzz_input_path(data, size);
    const kovra::corvel::XmlAttributesReader table(input);
    if (!table.loaded())
        return 0;
    kovra::minigames::MiniGameServices services;
    services.settings_file = input;
    for (const auto& game : k_fuzz_games) {
        try {
            (void)kovra::minigames::create_mini_game(game.type, table, game.id, services);
        } catch (const std::exception&) {
            // refused, naming the file
        }
    }
    return 0;
}
