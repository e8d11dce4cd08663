#pragma once
// The boxes that ask yes or no and close themselves on either answer: "/ok" (or Enter) pops the
// box and then calls the owner back, "/cancel" (or Escape) only pops it. The callback runs while
// the pop is still queued, so the box is still the top screen then.

#include "gui/menus/modal_box.h"

#include "corvel/controls/string_spot.h"

#include <functional>
#include <string>

namespace kovra::game::gui {

class ConfirmScreen : public ModalBox {
public:
    // with_cancel: the box has a "/cancel" button beside "/ok".
    ConfirmScreen(ScreenSystem* system, const std::string& root, bool with_cancel = true);

    void set_callback(std::function<void()> callback) { m_callback = std::move(callback); }

    void on_forward() override;
    void on_back() override;

private:
    std::function<void()> m_callback;
};

// The quorbix mini-game has no move left: "/ok" lets the host shuffle.
class QuorbixNeedShuffleScreen : public ConfirmScreen {
public:
    explicit QuorbixNeedShuffleScreen(ScreenSystem* system) : ConfirmScreen(system, "menu/quorbix_need_shuffle", false) {}
};

class ConfirmRemoveResultsScreen : public ConfirmScreen {
public:
    explicit ConfirmRemoveResultsScreen(ScreenSystem* system) : ConfirmScreen(system, "menu/confirm-remove-results") {}
};

// Names the player to be removed in a line of its own, centred across the box at the y of
// the root's "/name", under the box's text.
class ConfirmRemovePlayerScreen : public ConfirmScreen {
public:
    ConfirmRemovePlayerScreen(ScreenSystem* system, const std::string& player_name);

    void on_screen_control_draw(Tulo::Graphics* g) override;
    [[nodiscard]] const corvel::StringSpot& name() const { return m_name; }

private:
    corvel::StringSpot m_name;
};

// After the owner's callback, "/ok" restarts the level through the play desktop's routine.
class ConfirmLevelRestartScreen : public ConfirmScreen {
public:
    ConfirmLevelRestartScreen(ScreenSystem* system, std::function<void()> restart_level);

    void on_forward() override;

private:
    std::function<void()> m_restart_level;
};

// Whether to take an object: the answer goes to the session's game actions as the take-object
// answer (a bool), and the box pops itself.
class ConfirmTakeObjScreen : public ModalBox {
public:
    explicit ConfirmTakeObjScreen(ScreenSystem* system);

    void on_forward() override { answer(true); }
    void on_back() override { answer(false); }

private:
    void answer(bool take);
};

}  // namespace kovra::game::gui
