// Feeds arbitrary bytes to the reader of a level's restart snapshot ("player_data.dat": the
// player's campaign state as one object), as a restarted level reads it, into a copy of a
// player; what was read is then written again. Damaged input must be kept aside or refused,
// never crash, leak or allocate what it merely claims.

#include "core/campaign/campaign_player.h"
#include "core/player/player_file.h"

#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/fuzz/quiet_logs.h"
#include "platform/testing/memory_file.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& input = platform::testing::fuzz_input_path(data, size);
    kovra::game::core::CampaignPlayer restored;
    kovra::game::core::PlayerFile player_file(input);
    if (player_file.read([&restored](kovra::io::IStream& in) { restored.load(in); }) !=
        kovra::game::core::PlayerFileLoad::loaded)
        return 0;
    (void)restored.stored_id();
    kovra::io::MemBuf buffer;
    kovra::io::OStream out(&buffer);
    restored.save(out);
    return 0;
}
