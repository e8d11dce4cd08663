#pragma once
// The boxes whose buttons each answer a ButtonId and leave the box on the stack: the owner pops
// it (or not) in its callback. Enter does nothing on them; Escape answers where the box says so.

#include "gui/menus/modal_box.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kovra::game::gui {

class ChoiceScreen : public ModalBox {
public:
    struct Choice {
        const char* key;  // the button, "/continue" ...
        ButtonId id;
    };
    // escape_answer: what Escape answers; nothing: Escape does nothing.
    ChoiceScreen(ScreenSystem* system, const std::string& root, const std::vector<Choice>& choices,
                 std::optional<ButtonId> escape_answer);

    void set_callback(std::function<void(ButtonId)> callback) { m_callback = std::move(callback); }

    void on_back() override;

protected:
    void answer(ButtonId id);

private:
    std::function<void(ButtonId)> m_callback;
    std::optional<ButtonId> m_escape_answer;
};

// 1 load the saved game, 2 start a new one, 0 (and Escape) stay in the menu.
class ContinueSavedGameScreen : public ChoiceScreen {
public:
    enum : ButtonId { cancel = 0, load_saved_game = 1, start_new_game = 2 };
    explicit ContinueSavedGameScreen(ScreenSystem* system);
};

// The break menu: 1 (and Escape) continue, 2 options, 0 exit.
class GameBreakScreen : public ChoiceScreen {
public:
    enum : ButtonId { exit = 0, resume = 1, options = 2 };
    explicit GameBreakScreen(ScreenSystem* system);
};

// 0 restart the level.
class MissionFailedScreen : public ChoiceScreen {
public:
    enum : ButtonId { restart = 0 };
    explicit MissionFailedScreen(ScreenSystem* system);
};

// 0 campaign, 1 single level, 2 back.
class SelectGameModeScreen : public ChoiceScreen {
public:
    enum : ButtonId { campaign = 0, single = 1, back = 2 };
    explicit SelectGameModeScreen(ScreenSystem* system);
};

// A life is lost: "/continue", Enter and Escape all call the owner back, who closes the box.
class LoseLifeScreen : public ModalBox {
public:
    explicit LoseLifeScreen(ScreenSystem* system);

    void set_callback(std::function<void()> callback) { m_callback = std::move(callback); }

    void on_forward() override { on_back(); }
    void on_back() override;

private:
    std::function<void()> m_callback;
};

}  // namespace kovra::game::gui
