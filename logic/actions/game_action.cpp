/*
 * Logs the wrong id or payload class that GameAction::data meets before it hands out an empty
 * pointer.
 */
#include "logic/actions/game_action.h"

#include "base/exception.h"
#include "base/log/log.h"

namespace kovra::game::logic {

void GameAction::report_id_mismatch(GameActionId wanted) const
{
    error_log << "EXPECT: action " << number() << " read as action " << action_number(wanted) << std::endl;
}

void GameAction::report_payload_mismatch(const std::type_info& wanted) const
{
    // typeid on the dereferenced payload yields its dynamic class; m_data must not be null.
    const GameActionData& actual = *m_data;
    error_log << "EXPECT: payload of action " << number() << " is " << readable_type_name(typeid(actual))
              << ", not " << readable_type_name(wanted) << std::endl;
}

}  // namespace kovra::game::logic
