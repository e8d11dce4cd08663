/*
 * Finds items and answers in a dialogue and builds the text keys under which their texts are
 * stored. visit picks the item, replaces the caller's key and then notifies the events, so a
 * caller must pass a fresh base key for each item.
 */
#include "corvel/quests/quest_dialog.h"

namespace kovra::corvel::quests {

int QuestDialogQuestion::answer_index(const QuestDialogAnswer* answer) const
{
    // The test runs before the decrement, so the unsigned index ends cleanly at 0; an answer added
    // twice gives its higher index.
    for (std::size_t i = m_answers.size(); i-- > 0;)
        if (m_answers[i].get() == answer)
            return static_cast<int>(i);
    return -1;
}

QuestDialogPhrase* QuestDialog::phrase(std::size_t index) const
{
    return index < m_items.size() ? m_items[index].phrase.get() : nullptr;
}

QuestDialogQuestion* QuestDialog::question(std::size_t index) const
{
    return index < m_items.size() ? m_items[index].question.get() : nullptr;
}

void QuestDialog::visit(std::size_t index, QuestDialogEvents& events, std::string& key) const
{
    if (index >= m_items.size())
        return;
    const Item& item = m_items[index];
    if (item.phrase) {
        // Base "base" with index 1 becomes "base/phrase_2/@text".
        key = dialog_text_path::text_key(dialog_text_path::phrase(key, index));
        events.fill_phrase(*item.phrase, key);
    } else if (item.question) {
        // fill_question receives no key, so the caller gets it only through this argument.
        key = dialog_text_path::text_key(dialog_text_path::question(key));
        events.fill_question(*item.question);
    }
}

namespace dialog_text_path {

std::string phrase(const std::string& base, std::size_t index)
{
    return base + "/phrase_" + std::to_string(index + 1);
}

std::string question(const std::string& base)
{
    return base + "/question";
}

std::string answer(const std::string& base, std::size_t index)
{
    return question(base) + "/answer_" + std::to_string(index + 1);
}

std::string text_key(const std::string& path)
{
    return path + "/@text";
}

}  // namespace dialog_text_path

}  // namespace kovra::corvel::quests
