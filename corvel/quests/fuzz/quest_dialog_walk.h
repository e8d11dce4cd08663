#pragma once
// What the fuzz targets of the quests do with a dialogue they read: every phrase visited, every
// answer's nested dialogue walked in turn, as the dialogue screen does. Header-only.

#include "corvel/quests/quest_dialog.h"

#include <cstddef>
#include <string>

namespace kovra::corvel::quests::fuzz {

inline void walk_quest_dialog(const QuestDialog& dialog)
{
    QuestDialogEvents events;
    for (std::size_t i = 0; i < dialog.size(); ++i) {
        std::string key = "base";
        dialog.visit(i, events, key);
        if (const auto* question = dialog.question(i))
            for (std::size_t j = 0; j < question->answer_count(); ++j)
                if (const auto* nested = question->answer(j).dialog())
                    walk_quest_dialog(*nested);
    }
}

}  // namespace kovra::corvel::quests::fuzz
