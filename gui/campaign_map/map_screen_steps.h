#pragma once
// Steps the campaign map and the trophy room (both hubs of the campaign) take alike.

#include "gui/campaign_map/map_screen_makers.h"

#include <string>

namespace kovra::game::gui {

class BasicScreen;

// Starts the level through the screen's campaign manager: an empty id does nothing, a missing
// manager is reported.
void start_map_level(const StartLevel& start_level, const std::string& level_id);
// The answer of the break menu over the screen: the menu goes; 0 leaves the screen too, 2 opens
// the options box (any answer closes it), 1 goes on.
void answer_break_menu(BasicScreen& screen, const MapScreenMakers& makers, int id);
// When the campaign has no level left and the screen is on top with nothing queued: it leaves,
// the best results come up modally and it is disabled.
void give_way_to_best_results(BasicScreen& screen, const MapScreenMakers& makers);
// The number in decimal, for a text's "%value%".
[[nodiscard]] std::u16string decimal_text(int value);

}  // namespace kovra::game::gui
