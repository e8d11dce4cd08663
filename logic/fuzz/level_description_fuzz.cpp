// Feeds arbitrary text to the level readers as a level's description ("<level>.xml", read
// through the pack layer as a level start reads it): a game starts the level over it, which
// reads its windows, planes, places, dynamic objects and play parameters, runs the marking's
// checks and fills the places. A damaged description must end that level with an error, never
// crash, leak or allocate what it merely claims.

#include "logic/testing/level_load_fixture.h"

#include "base/fuzz/input_pak.h"
#include "base/log/log_settings.h"

#include <cstdint>
#include <exception>
#include <memory>

namespace {

constexpr const char* k_fuzz_level = "fuzz/level";

kovra::fuzz::InputPak& level_input_pak()
{
    static kovra::fuzz::InputPak pak(std::string(k_fuzz_level) + ".xml");
    return pak;
}

}  // namespace

// Nothing is logged: every damaged input would add its lines.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kovra::global_log_settings().off = 1;
    kovra::game::logic::testing::use_default_config();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra::game::logic;
    level_input_pak().set_input(data, size);
    GamePacketSender bus;
    const GamePacketConnection answers = answer_sender_requests(bus);
    kovra::game::core::ObjsDataReader reader;
    testing::LoadingCreator creator(bus, reader);  // the level, the reader's records, the bus
    creator.path = k_fuzz_level;
    Game game;
    try {
        game.start(creator);
        (void)game.objects().size();
    } catch (const std::exception&) {
        // the level ends, saying why
    }
    game.reset();
    return 0;
}
