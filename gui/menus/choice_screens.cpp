/*
 * Builds modal boxes from a list of skin keys and answer ids, so that a button, or Escape where an
 * id is set for it, ends in one call of the owner's callback. Nothing here pops a box, so one
 * whose owner does not close it stays up. The last box has a single outcome and calls back without
 * an id.
 */
#include "gui/menus/choice_screens.h"

namespace kovra::game::gui {

ChoiceScreen::ChoiceScreen(ScreenSystem* system, const std::string& root, const std::vector<Choice>& choices,
                           std::optional<ButtonId> escape_answer)
    : ModalBox(system, root), m_escape_answer(escape_answer)
{
    // The id is copied into the handler because the list of choices may be a temporary that is
    // gone before a button is pressed.
    for (const Choice& choice : choices)
        add_button(choice.key, [this, id = choice.id] { answer(id); });
}

void ChoiceScreen::on_back()
{
    if (m_escape_answer)
        answer(*m_escape_answer);
}

void ChoiceScreen::answer(ButtonId id)
{
    // Until a callback is set, an answer is dropped.
    if (m_callback)
        m_callback(id);
}

ContinueSavedGameScreen::ContinueSavedGameScreen(ScreenSystem* system)
    : ChoiceScreen(system, "menu/continue-saved-game",
                   {{"/load-saved-game", load_saved_game}, {"/start-new-game", start_new_game}, {"/cancel", cancel}},
                   cancel)
{
}

GameBreakScreen::GameBreakScreen(ScreenSystem* system)
    : ChoiceScreen(system, "menu/game-break", {{"/continue", resume}, {"/options", options}, {"/exit", exit}}, resume)
{
}

MissionFailedScreen::MissionFailedScreen(ScreenSystem* system)
    : ChoiceScreen(system, "menu/mission-failed", {{"/restart", restart}}, std::nullopt)
{
}

// Escape answers nothing here; back comes only from its button.
SelectGameModeScreen::SelectGameModeScreen(ScreenSystem* system)
    : ChoiceScreen(system, "menu/select-gamemode", {{"/campaign", campaign}, {"/single", single}, {"/back", back}},
                   std::nullopt)
{
}

LoseLifeScreen::LoseLifeScreen(ScreenSystem* system) : ModalBox(system, "menu/lose-life")
{
    add_button("/continue", [this] { on_back(); });
}

void LoseLifeScreen::on_back()
{
    if (m_callback)
        m_callback();
}

}  // namespace kovra::game::gui
