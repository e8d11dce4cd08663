#pragma once
// The screen of a scenario level action: one picture at the top-left corner and the first item
// of a sub-quest's dialogue as its caption, with a "next" button that runs the sub-quest's
// actions and closes the screen. The campaign pushes it as a modal screen.

#include "gui/session/game_basic_screen.h"
#include "gui/extras/fader_push_screen_effect.h"

#include "corvel/controls/image_spot.h"
#include "corvel/quests/quest_dialog.h"
#include "gui/lib/image_cache.h"
#include "corvel/corvel_fwd.h"
#include "gui/gui_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::dusk_grove {

class ScenarioActionScreen : public game::gui::BasicScreen {
public:
    // The skin path of the screen ("S"): its caption at S + "/text", its button at S + "/next".
    static constexpr const char* skin_path = "menu/scenario-action";

    // One page: the picture and the caption of the dialogue's first item.
    class DialogPage : public corvel::quests::QuestDialogEvents {
    public:
        DialogPage(ScenarioActionScreen* screen, corvel::quests::QuestDialog* dialog, int index, DialogPage* parent,
                   const std::string& picture_path);
        ~DialogPage() override;

        // The picture (shown without one, logged, when it does not load) and the caption.
        void fill_phrase(const corvel::quests::QuestDialogPhrase& phrase, const std::string& key) override;
        // A question shows nothing on this screen.
        void fill_question(const corvel::quests::QuestDialogQuestion&) override {}

        void draw(Tulo::Graphics* g);

        [[nodiscard]] const corvel::ImageSpot& image_spot() const { return m_image_spot; }
        [[nodiscard]] corvel::TextSpotProp& caption() const { return *m_caption; }
        [[nodiscard]] corvel::ImagePushButton& next_button() const { return *m_next; }
        [[nodiscard]] const std::string& picture_path() const { return m_picture_path; }

    private:
        std::string m_picture_path;
        DialogPage* m_parent = nullptr;
        DialogPage* m_child = nullptr;
        ScenarioActionScreen* m_screen;
        corvel::quests::QuestDialog* m_dialog;
        int m_index = 0;
        corvel::ImageSpot m_image_spot;
        std::unique_ptr<corvel::TextSpotProp> m_caption;
        std::unique_ptr<corvel::ImagePushButton> m_next;
        game::lib::ImageCache m_images;
    };

    // Neither the sub-quest nor the events are owned; both outlive the screen. A sub-quest
    // without a dialogue shows no picture and no caption.
    ScenarioActionScreen(game::gui::GameApplication* app, corvel::quests::SubQuest* sub_quest,
                         const std::string& picture_path, corvel::quests::QuestsEvents* events);
    ~ScenarioActionScreen() override;

    void set_end_callback(std::function<void()> callback) { m_end_callback = std::move(callback); }
    // Runs the sub-quest's actions, pops the screen and calls the end callback when set.
    void finish();

    void on_screen_control_draw(Tulo::Graphics* g) override;
    [[nodiscard]] corvel::PushScreenEffect* push_screen_effect() override { return &m_push_effect; }

    [[nodiscard]] DialogPage& page() const { return *m_page; }
    [[nodiscard]] const std::string& current_text_key() const { return m_current_text_key; }
    [[nodiscard]] const std::string& base_text_key() const { return m_base_text_key; }

private:
    corvel::quests::QuestsEvents* m_events;
    corvel::quests::SubQuest* m_sub_quest;
    corvel::quests::QuestDialog* m_dialog;
    std::shared_ptr<DialogPage> m_page;
    FaderPushScreenEffect m_push_effect;
    std::string m_current_text_key;
    std::string m_base_text_key;
    std::function<void()> m_end_callback;
};

}  // namespace kovra::dusk_grove
