#pragma once
// Every way through a dialogue as a player goes it: the answer chosen at each question, and the
// lines shown in order (their text paths in the language file and their talkers). A question
// offers its answers; the chosen answer's nested dialogue is the rest of the talk, which ends with
// it; an answer without a talk of its own inside a nested one goes back to the question above,
// asked again. A way takes each answer of a question once, so it goes round such a loop once.
// Shared by the data test of the demo story and the program's runs through every branch.

#include "corvel/quests/quest_dialog.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kovra::corvel::quests::testing {

struct DialogueLine {
    std::string path;                  // the line's text path ("/@text" left off)
    std::string talker;
    std::vector<std::string> answers;  // a question's answers' text paths, in their order
};

struct DialogueWay {
    std::vector<std::size_t> choices;  // the answer taken at each question met, from 0
    std::vector<DialogueLine> lines;
    std::vector<std::pair<const QuestDialogQuestion*, std::size_t>> taken;  // the answers taken so far
};

// A question a nested talk goes back to: the talk that asks it, its text base and its place.
struct DialogueAbove {
    const QuestDialog* dialog;
    std::string base;
    std::size_t at;
};

inline void add_dialogue_ways(const QuestDialog& dialog, const std::string& base, std::size_t from, DialogueWay way,
                              std::vector<DialogueAbove> above, std::vector<DialogueWay>& ways)
{
    for (std::size_t i = from; i < dialog.size(); ++i) {
        if (const QuestDialogPhrase* phrase = dialog.phrase(i)) {
            way.lines.push_back({dialog_text_path::phrase(base, i), phrase->talker, {}});
            continue;
        }
        const QuestDialogQuestion* question = dialog.question(i);
        if (!question)
            continue;
        DialogueLine asked{dialog_text_path::question(base), question->phrase().talker, {}};
        for (std::size_t j = 0; j < question->answer_count(); ++j)
            asked.answers.push_back(dialog_text_path::answer(base, j));
        way.lines.push_back(asked);
        for (std::size_t j = 0; j < question->answer_count(); ++j) {
            const std::pair<const QuestDialogQuestion*, std::size_t> answer{question, j};
            if (std::find(way.taken.begin(), way.taken.end(), answer) != way.taken.end())
                continue;
            DialogueWay taken = way;
            taken.choices.push_back(j);
            taken.taken.push_back(answer);
            if (const QuestDialog* nested = question->answer(j).dialog()) {
                std::vector<DialogueAbove> deeper = above;
                deeper.push_back({&dialog, base, i});
                add_dialogue_ways(*nested, dialog_text_path::answer(base, j), 0, taken, deeper, ways);
            } else if (!above.empty()) {
                const DialogueAbove back = above.back();
                add_dialogue_ways(*back.dialog, back.base, back.at, taken,
                                  std::vector<DialogueAbove>(above.begin(), above.end() - 1), ways);
            } else {
                ways.push_back(taken);
            }
        }
        return;  // the talk goes on in the answer's dialogue only
    }
    ways.push_back(way);
}

inline std::vector<DialogueWay> dialogue_ways(const QuestDialog& dialog, const std::string& base)
{
    std::vector<DialogueWay> ways;
    add_dialogue_ways(dialog, base, 0, {}, {}, ways);
    return ways;
}

}  // namespace kovra::corvel::quests::testing
