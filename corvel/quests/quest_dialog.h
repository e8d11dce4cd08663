#pragma once
// A quest dialogue: phrases spoken by talkers and questions with answers, in the order they are
// played. An answer may carry a nested dialogue, actions and the conditions under which it is
// offered. The screens see a dialogue item by item through QuestDialogEvents.

#include "corvel/quests/quest_element.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel::quests {

class QuestDialog;
class QuestDialogAnswer;
class QuestDialogQuestion;
class QuestsEvents;
class SubQuest;

struct QuestDialogPhrase {
    std::string talker;      // picks the talker's picture and name
    std::u16string text;
    std::string background;  // an image path; empty keeps the screen's own background
};

// What a dialogue shows, item by item (QuestDialog::visit). Both notifications do nothing here.
class QuestDialogEvents {
public:
    virtual ~QuestDialogEvents() = default;
    // key: the phrase's text key (base + "/phrase_<n>/@text").
    virtual void fill_phrase(const QuestDialogPhrase& /*phrase*/, const std::string& /*key*/) {}
    virtual void fill_question(const QuestDialogQuestion& /*question*/) {}
};

class QuestDialogAnswer {
public:
    explicit QuestDialogAnswer(QuestDialogQuestion* question) : m_question(question) {}
    QuestDialogAnswer(QuestDialogQuestion* question, std::u16string text)
        : m_question(question), m_text(std::move(text)) {}

    [[nodiscard]] QuestDialogQuestion* question() const { return m_question; }
    [[nodiscard]] const std::u16string& text() const { return m_text; }
    void set_text(std::u16string text) { m_text = std::move(text); }
    // The nested dialogue played when the answer is chosen; null when none.
    [[nodiscard]] QuestDialog* dialog() const { return m_dialog.get(); }
    void set_dialog(std::shared_ptr<QuestDialog> dialog) { m_dialog = std::move(dialog); }
    void add_action(QuestElement action) { m_actions.push_back(std::move(action)); }
    void add_condition(QuestElement condition) { m_conditions.push_back(std::move(condition)); }
    [[nodiscard]] const std::vector<QuestElement>& actions() const { return m_actions; }
    [[nodiscard]] std::vector<QuestElement>& actions() { return m_actions; }
    [[nodiscard]] const std::vector<QuestElement>& conditions() const { return m_conditions; }
    [[nodiscard]] std::vector<QuestElement>& conditions() { return m_conditions; }

    // Whether every condition holds (the quest model's kinds first, then the events'); an answer
    // without conditions is active.
    [[nodiscard]] bool is_active(QuestsEvents& events) const;
    // Runs the actions through the sub-quest recorded in the question.
    void run_actions(QuestsEvents& events) const;

private:
    QuestDialogQuestion* m_question = nullptr;
    std::u16string m_text;
    std::shared_ptr<QuestDialog> m_dialog;
    std::vector<QuestElement> m_actions;
    std::vector<QuestElement> m_conditions;
};

class QuestDialogQuestion {
public:
    explicit QuestDialogQuestion(SubQuest* sub_quest) : m_sub_quest(sub_quest) {}
    QuestDialogQuestion(SubQuest* sub_quest, QuestDialogPhrase phrase)
        : m_sub_quest(sub_quest), m_phrase(std::move(phrase)) {}

    // The sub-quest whose dialogue holds the question, also inside nested answer dialogues.
    [[nodiscard]] SubQuest* sub_quest() const { return m_sub_quest; }
    [[nodiscard]] const QuestDialogPhrase& phrase() const { return m_phrase; }
    void set_phrase(QuestDialogPhrase phrase) { m_phrase = std::move(phrase); }
    void add_answer(std::shared_ptr<QuestDialogAnswer> answer) { m_answers.push_back(std::move(answer)); }
    void clear_answers() { m_answers.clear(); }
    [[nodiscard]] std::size_t answer_count() const { return m_answers.size(); }
    // Throws std::out_of_range for an index outside the answers.
    [[nodiscard]] QuestDialogAnswer& answer(std::size_t index) const { return *m_answers.at(index); }
    // The index of the answer, searched from the last one; -1 when it is not here.
    [[nodiscard]] int answer_index(const QuestDialogAnswer* answer) const;

private:
    SubQuest* m_sub_quest = nullptr;
    QuestDialogPhrase m_phrase;
    std::vector<std::shared_ptr<QuestDialogAnswer>> m_answers;
};

class QuestDialog {
public:
    struct Item {
        std::shared_ptr<QuestDialogPhrase> phrase;      // exactly one of the two is set
        std::shared_ptr<QuestDialogQuestion> question;
    };

    void add_phrase(const QuestDialogPhrase& phrase) { m_items.push_back({std::make_shared<QuestDialogPhrase>(phrase), {}}); }
    void add_question(std::shared_ptr<QuestDialogQuestion> question) { m_items.push_back({{}, std::move(question)}); }
    void clear() { m_items.clear(); }
    [[nodiscard]] std::size_t size() const { return m_items.size(); }
    [[nodiscard]] const std::vector<Item>& items() const { return m_items; }
    // The item's phrase or question; null when the item holds the other or the index is outside.
    [[nodiscard]] QuestDialogPhrase* phrase(std::size_t index) const;
    [[nodiscard]] QuestDialogQuestion* question(std::size_t index) const;

    // Shows item index through the events. key comes in as the dialogue's base text key and goes
    // out as the item's: a phrase's key gets "/phrase_<index + 1>/@text" (every item counts), a
    // question's "/question/@text". Nothing happens for an index outside the dialogue.
    void visit(std::size_t index, QuestDialogEvents& events, std::string& key) const;

private:
    std::vector<Item> m_items;
};

// The text paths of a dialogue in the language file, shared by the texts reader, the texts
// writer and the screens so that a text is always found where it was stored. base is the
// dialogue's path ("menu/dialogs/quests/Q/sub_quests/S/dialog" for a sub-quest's dialogue).
namespace dialog_text_path {
// Item index from 0, every item counted: base + "/phrase_<index + 1>".
[[nodiscard]] std::string phrase(const std::string& base, std::size_t index);
[[nodiscard]] std::string question(const std::string& base);
// Answer index from 0: base + "/question/answer_<index + 1>"; also the base of its nested dialogue.
[[nodiscard]] std::string answer(const std::string& base, std::size_t index);
// The key of the text attribute at a path: path + "/@text".
[[nodiscard]] std::string text_key(const std::string& path);
}  // namespace dialog_text_path

}  // namespace kovra::corvel::quests
