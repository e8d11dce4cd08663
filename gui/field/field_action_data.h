#pragma once
// The payloads of the game actions that the play screen's own figures send: the hint fairy that
// came onto the field (`fairy`) and a trophy that was shown (`trophy_appears`) or bought
// (`trophy_shown`). Their bindings in the
// action catalogue live here, beside the classes.

#include "logic/actions/game_action_catalogue.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kovra::game::gui {

class FairyRenderer;

class GameActionData_Fairy : public logic::GameActionData {
public:
    explicit GameActionData_Fairy(std::weak_ptr<FairyRenderer> fairy) : fairy(std::move(fairy)) {}
    std::weak_ptr<FairyRenderer> fairy;
};

// A trophy record of the trophy room, copied by value; what each field means is the room's.
// The trophy effects compare the first three values and the first text.
struct TrophyInfo {
    std::int32_t value0 = 0, value1 = 0, value2 = 0;
    std::u16string text0;
    std::int32_t value3 = 0, value4 = 0, value5 = 0, value6 = 0;
    std::u16string text1;
};

struct GameActionData_Trophy : logic::GameActionData {
    GameActionData_Trophy() = default;
    explicit GameActionData_Trophy(TrophyInfo info) : info(std::move(info)) {}
    TrophyInfo info;
};

}  // namespace kovra::game::gui

namespace kovra::game::logic {

template <>
struct ActionPayload<GameActionId::fairy> {
    using type = gui::GameActionData_Fairy;
};
template <>
struct ActionPayload<GameActionId::trophy_appears> {
    using type = gui::GameActionData_Trophy;
};
template <>
struct ActionPayload<GameActionId::trophy_shown> {
    using type = gui::GameActionData_Trophy;
};

}  // namespace kovra::game::logic
