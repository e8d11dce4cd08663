// libFuzzer target over the quest state stream, read with the stream throwing or not (the first
// byte chooses); what was read is then written again and the dialogues walked. Damaged input
// must be refused or read whole, never crash, leak or allocate what it claims.
#include "corvel/quests/quest_state_stream.h"
#include "corvel/quests/fuzz/quest_dialog_walk.h"
#include "corvel/quests/quests.h"

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/fuzz/quiet_logs.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool throwing = data[0] & 1;
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data + 1), size - 1), std::ios_base::in);
    kovra::corvel::quests::Quests quests;
    try {
        kovra::io::IStream in(&buffer);
        if (!throwing)
            in.set_exceptions(0);
        kovra::corvel::quests::load_quests(in, quests);
    } catch (const std::exception&) {
        return 0;
    }
    for (const auto& [name, quest] : quests.quests())
        for (const auto& [sub_name, sub_quest] : quest->sub_quests())
            if (sub_quest->dialog())
                kovra::corvel::quests::fuzz::walk_quest_dialog(*sub_quest->dialog());
    kovra::io::MemBuf out_buffer;
    kovra::io::OStream out(&out_buffer);
    kovra::corvel::quests::save_quests(out, quests);
    return 0;
}
