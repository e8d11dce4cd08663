#pragma once
// The modal screen that plays one sub-quest's dialogue: a talker's portrait and name with a
// phrase, or a question with a button per offered answer. Phrases are stepped with next and
// previous, skip ends at once; an answer with a nested dialogue opens a child page, and an
// answer without one on a child page goes back to its parent's question. When the dialogue
// ends the sub-quest's actions run, the screen pops itself and calls its owner back.

#include "gui/session/game_basic_screen.h"

#include "corvel/quests/quest_dialog.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel {
class ImagePushButton;
class ImageSpot;
class ImageTextPushButton;
class TextSpotProp;
namespace quests {
class QuestsEvents;
class SubQuest;
}  // namespace quests
}  // namespace kovra::corvel

namespace kovra::dusk_grove {

class QuestDialogScreen : public game::gui::BasicModalScreen {
public:
    class DialogPage;
    using AnswerCallback = std::function<void(const std::string&)>;

    // system: the application's screen system. The sub-quest and the events are the creator's and
    // outlive the screen; an empty answer callback is never called (a person's dialogue on the
    // play screen gives none).
    QuestDialogScreen(game::gui::ScreenSystem* system, corvel::quests::SubQuest* sub_quest,
                      const AnswerCallback& on_answer, corvel::quests::QuestsEvents* events);
    ~QuestDialogScreen() override;

    void set_end_callback(std::function<void()> callback) { m_on_end = std::move(callback); }
    // Runs the sub-quest's actions, queues the pop of the top screen, calls the end callback.
    void finish();

    void on_screen_control_draw(Tulo::Graphics* g) override;
    // Escape does nothing: the dialogue ends only through finish, which its owner waits for.
    void on_back() override {}

    [[nodiscard]] DialogPage& outer_page() const { return *m_page; }
    // The innermost page: the one the player sees.
    [[nodiscard]] DialogPage& shown_page() const;
    [[nodiscard]] const std::string& current_text_key() const { return m_current_key; }
    [[nodiscard]] const std::string& base_text_key() const { return m_base_key; }
    [[nodiscard]] corvel::quests::SubQuest* sub_quest() const { return m_sub_quest; }
    [[nodiscard]] corvel::quests::QuestsEvents& events() const { return *m_events; }

private:
    friend class DialogPage;

    std::map<std::string, std::shared_ptr<Tulo::Image>> m_images;
    Tulo::Image* m_background_orig = nullptr;
    corvel::quests::QuestsEvents* m_events;
    corvel::quests::SubQuest* m_sub_quest;
    corvel::quests::QuestDialog* m_dialog;
    std::shared_ptr<DialogPage> m_page;
    std::function<void()> m_on_end;
    std::string m_current_key;
    std::string m_base_key;
    AnswerCallback m_on_answer;
};

// One dialogue shown item by item. Each page keeps the text path of its own dialogue, so that
// every spot edits the text the quests reader fills it from, at any depth.
class QuestDialogScreen::DialogPage : public corvel::quests::QuestDialogEvents {
public:
    DialogPage(QuestDialogScreen* screen, corvel::quests::QuestDialog* dialog, int start_index, DialogPage* parent,
               std::string base_key);
    ~DialogPage() override;

    void fill_phrase(const corvel::quests::QuestDialogPhrase& phrase, const std::string& key) override;
    void fill_question(const corvel::quests::QuestDialogQuestion& question) override;

    // Shows the item at the current index; the screen's current key becomes the item's.
    void visit_current();
    void next();
    void prev();
    void update_buttons();
    void hide();
    void show();
    // j: the answer's index among all answers of its question.
    void on_answer_chosen(const corvel::quests::QuestDialogAnswer* answer, int j);
    void draw(Tulo::Graphics* g) const;

    [[nodiscard]] int index() const { return m_index; }
    // Hidden while a child page stands in for it.
    [[nodiscard]] bool is_hidden() const { return m_hidden; }
    [[nodiscard]] DialogPage* parent() const { return m_parent; }
    [[nodiscard]] DialogPage* child() const { return m_child.get(); }
    [[nodiscard]] const std::string& base_key() const { return m_base_key; }
    [[nodiscard]] const std::shared_ptr<Tulo::Image>& background() const { return m_background; }
    [[nodiscard]] corvel::ImageSpot& portrait() const { return *m_portrait; }
    [[nodiscard]] corvel::TextSpotProp& name() const { return *m_name; }
    [[nodiscard]] corvel::TextSpotProp& text() const { return *m_text; }
    [[nodiscard]] const std::vector<std::shared_ptr<corvel::ImageTextPushButton>>& item_buttons() const
    {
        return m_item_buttons;
    }
    [[nodiscard]] corvel::ImagePushButton& next_button() const { return *m_next; }
    [[nodiscard]] corvel::ImagePushButton& prev_button() const { return *m_prev; }
    [[nodiscard]] corvel::ImageTextPushButton& skip_button() const { return *m_skip; }

private:
    void set_portrait(const std::string& talker);
    // The talker's portrait and name.
    void set_talker(const std::string& talker);
    void set_text(const std::u16string& text, const std::string& key);
    void clear_item_buttons();

    DialogPage* m_parent;
    std::shared_ptr<DialogPage> m_child;
    QuestDialogScreen* m_screen;
    corvel::quests::QuestDialog* m_dialog;
    int m_index;
    bool m_hidden = false;
    bool m_on_question = false;  // the item shown is a question
    std::string m_base_key;
    std::shared_ptr<Tulo::Image> m_background;
    std::unique_ptr<corvel::ImageSpot> m_portrait;
    std::unique_ptr<corvel::TextSpotProp> m_name;
    std::unique_ptr<corvel::TextSpotProp> m_text;
    std::vector<std::shared_ptr<corvel::ImageTextPushButton>> m_item_buttons;
    std::unique_ptr<corvel::ImagePushButton> m_next;
    std::unique_ptr<corvel::ImagePushButton> m_prev;
    std::unique_ptr<corvel::ImageTextPushButton> m_skip;
};

}  // namespace kovra::dusk_grove
