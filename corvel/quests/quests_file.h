#pragma once
// The quests file ("dialogs.xml": quests, sub-quests, dialogues, actions, conditions) and the
// quest texts of the language file, which stand under paths mirroring that structure:
//   P/quests/Q @header, P/quests/Q/sub_quests/S @header, .../S/dialog/phrase_<i+1> @text,
//   .../dialog/question @text, .../dialog/question/answer_<j+1> @text (the nested dialogue's base).
// The writers serve the authors; no game path calls them.

#include <iosfwd>
#include <string>

namespace kovra::corvel::quests {

class Quests;

// Reads the file into the collection; a quest named again replaces the earlier one after taking
// its run-time state. A file that cannot be read or has no "quests" element changes nothing
// (false); a parse error is logged with the file and line, and what came before it is kept.
bool read_quests_xml(const std::string& path, Quests& quests);
// Fills headers and dialogue texts from the language file under prefix ("menu/dialogs"); absent
// texts keep their values. False, nothing changed, when the file cannot be read.
bool read_quest_texts(const std::string& path, const std::string& prefix, Quests& quests);
// Writes the collection as the quests file's XML, in UTF-8 after its byte-order mark, values
// escaped; nothing for an empty collection. Without texts, headers and texts are left out.
void write_quests_xml(std::ostream& out, const Quests& quests, bool with_texts);
// Replaces what the language file holds under prefix by every header and text of the
// collection (empty ones included) and writes the file back (UTF-8, through a temporary file).
// A file that cannot be read counts as empty. The result is that of writing.
bool write_quest_texts(const std::string& path, const std::string& prefix, const Quests& quests);

// The element path of a quest's texts: prefix + "/quests/" + quest ("quests/" + quest for an
// empty prefix), and of a sub-quest's.
[[nodiscard]] std::string quest_text_path(const std::string& prefix, const std::string& quest);
[[nodiscard]] std::string sub_quest_text_path(const std::string& prefix, const std::string& quest,
                                              const std::string& sub_quest);
// The base path of a sub-quest's dialogue texts (the sub-quest's path + "/dialog"); the screens
// pass it to QuestDialog::visit.
[[nodiscard]] std::string dialog_text_base(const std::string& prefix, const std::string& quest,
                                           const std::string& sub_quest);

}  // namespace kovra::corvel::quests
