#pragma once
// What the whole campaign's scripted player does beyond winning, so that the recorded play meets
// what the shipped data offers a player on the way: the mouse rests on the map's first level
// button (its tooltip); on the river it rests on the fisherman's note (the chest's combination)
// and opens the chest by its lock; in the cave it watches a lesson fade the hall to black and
// white, makes the fish leap, sets the cart's wheel in and clicks at nothing until a foul lets a
// ghost loose, which it chases off; after the cave it looks into the trophy room (the cave's
// chapter has its own room and trophies), and once the campaign is played it rests on a trophy
// of the room, which says its name. The river, once won, is restarted from its level
// complete box and its new play left at once for the map: the river stays won, and the campaign
// goes on. Each moment is marked for a picture.
// It is the ScriptedPlay's answer_first: it answers only what it wants and leaves the rest to
// the player's own answers.

#include <cstdint>

namespace kovra::screens {
class Screen;
}

namespace kovra::game::testing {

class ScriptedGamePlayer;

class FeatureTour {
public:
    bool answer(ScriptedGamePlayer& player, screens::Screen& top);

private:
    bool answer_level(ScriptedGamePlayer& player, screens::Screen& top);

    bool m_map_tooltip = false;
    bool m_note_read = false;
    bool m_chest_opened = false;
    enum class TrophyVisit { not_yet, to_menu, in_room, leaving, done };
    TrophyVisit m_trophy_visit = TrophyVisit::not_yet;
    bool m_cave_lesson = false;
    bool m_fish = false;
    bool m_wheel = false;
    bool m_ghost_seen = false;
    bool m_ghost_gone = false;
    enum class RiverRestart { not_yet, asked, confirmed, done };
    RiverRestart m_river_restart = RiverRestart::not_yet;
    bool m_on_river = false;  // the last level played is the river
    bool m_end_trophy_named = false;
};

}  // namespace kovra::game::testing
