#pragma once
// The kinds of campaign ("campaign/@type") and of foul display, by their names.

#include <string_view>

namespace kovra::game::core {

enum CampaignType : int { campaign_empty = 0, campaign_graph = 1, campaign_random_level = 2, campaign_graph_groups = 3 };
enum FoulsType : int { fouls_empty = 0, fouls_ghosts = 1, fouls_score = 2, fouls_cursor_hide = 3, fouls_blot = 4 };

// The kind of a name (exact bytes); an unknown name is logged and gives 0.
[[nodiscard]] int campaign_type_from_str(std::string_view text);
[[nodiscard]] int fouls_type_from_str(std::string_view text);

}  // namespace kovra::game::core
