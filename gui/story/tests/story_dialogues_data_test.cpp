// The shipped story dialogues, in every language: each branch a player can take ends on a line
// of its own with its OK, and every line, question and answer has its text. An answer without a
// dialogue of its own either ends the talk at once, before the player has read anything, or, in a
// nested dialogue, puts the question before it again: the talk goes round in a circle.

#include "corvel/quests/quest_dialog.h"
#include "corvel/quests/quests.h"
#include "corvel/quests/quests_file.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::corvel::quests {
namespace {

// Walks the dialogue and every dialogue its answers lead to; what is wrong, one line each.
void check_dialogue(const QuestDialog& dialog, const std::string& where, std::string& faults)
{
    if (dialog.size() == 0) {
        faults += where + ": an empty dialogue\n";
        return;
    }
    for (std::size_t i = 0; i < dialog.size(); ++i) {
        const std::string item = where + " item " + std::to_string(i + 1);
        if (const QuestDialogPhrase* phrase = dialog.phrase(i)) {
            if (phrase->text.empty())
                faults += item + ": a line without text\n";
            continue;
        }
        const QuestDialogQuestion* question = dialog.question(i);
        if (question->phrase().text.empty())
            faults += item + ": a question without text\n";
        if (question->answer_count() == 0)
            faults += item + ": a question without answers\n";
        for (std::size_t j = 0; j < question->answer_count(); ++j) {
            const QuestDialogAnswer& answer = question->answer(j);
            const std::string branch = item + " answer " + std::to_string(j + 1);
            if (answer.text().empty())
                faults += branch + ": an answer without text\n";
            if (!answer.dialog())
                faults += branch + ": no last line (the talk ends at once or asks the question again)\n";
            else
                check_dialogue(*answer.dialog(), branch, faults);
        }
    }
}

TEST(StoryDialoguesData, EveryBranchOfEveryDialogueEndsOnALineWithItsText)
{
    const std::string data = KOVRA_GUI_BUILT_DATA_DIR;
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        Quests quests;
        ASSERT_TRUE(read_quests_xml(data + "/logic/levels/dialogs.xml", quests));
        ASSERT_TRUE(read_quest_texts(data + "/" + language + ".xml", "menu/dialogs", quests));
        ASSERT_FALSE(quests.quests().empty());
        std::string faults;
        int dialogues = 0;
        for (const auto& [quest_name, quest] : quests.quests())
            for (const auto& [name, sub_quest] : quest->sub_quests())
                if (const QuestDialog* dialog = sub_quest->dialog()) {
                    ++dialogues;
                    check_dialogue(*dialog, quest_name + "/" + name, faults);
                }
        EXPECT_GT(dialogues, 0);
        EXPECT_EQ(faults, "");
    }
}

}  // namespace
}  // namespace kovra::corvel::quests
