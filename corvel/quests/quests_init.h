#pragma once
// The quests of the run: one collection, read on first use from the quests file of the levels
// folder ("levels/@dir" + "/dialogs.xml", the language's copy preferred) with its texts from
// the current language file under "menu/dialogs". The main quest is named "q".

#include <string>

namespace kovra::corvel::quests {

class Quests;
class SubQuest;

// The run's collection (empty until init first runs).
[[nodiscard]] Quests& collection();
// Reads the quests on the first call only (also when that read failed) and returns the main
// quest's sub-quest of that name; null when there is no main quest or no such sub-quest.
[[nodiscard]] SubQuest* init(const std::string& sub_quest_name);
// Whether init has read the quests.
[[nodiscard]] bool initialised();
// Forgets the quests and the first read, for tests that run init again.
void reset_for_tests();

}  // namespace kovra::corvel::quests
