// Feeds arbitrary text to the quests file reader as "dialogs.xml" and, as the language file, to
// the reader of the quest texts; the quests read are then checked against no events, their
// dialogues walked and the collection written as XML again. A damaged file must give nothing
// or what came before its error, never crash, leak or allocate what it merely claims.

#include "corvel/quests/fuzz/quest_dialog_walk.h"
#include "corvel/quests/quests.h"
#include "corvel/quests/quests_file.h"

#include "base/fuzz/quiet_logs.h"
#include "platform/testing/memory_file.h"

#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& input = platform::testing::fuzz_input_path(data, size);
    kovra::corvel::quests::Quests quests;
    try {
        (void)kovra::corvel::quests::read_quests_xml(input, quests);
        (void)kovra::corvel::quests::read_quest_texts(input, "menu/dialogs", quests);
        kovra::corvel::quests::QuestsEvents events;
        quests.check_quests(events);
    } catch (const std::exception&) {
        return 0;  // refused, saying why
    }
    for (const auto& [name, quest] : quests.quests())
        for (const auto& [sub_name, sub_quest] : quest->sub_quests())
            if (sub_quest->dialog())
                kovra::corvel::quests::fuzz::walk_quest_dialog(*sub_quest->dialog());
    std::ostringstream out;
    kovra::corvel::quests::write_quests_xml(out, quests, true);
    return 0;
}
