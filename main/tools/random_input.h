#pragma once
// Seeded random input for the program: a script of clicks, drags, wheel turns, keys and typing
// with pauses (the widget script language that `kovra --script` replays), most clicks aimed at
// the places the skin names on its screens so that a run gets past the menus. The same seed and
// skin always give the same script.

#include "base/base_fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game::tools {

// A place worth clicking, in the screen's pixels; name is its path in the skin ("main/play").
struct ClickTarget {
    std::string name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Every element of the skin's screens that has a position, placed on a screen of that size: a
// screen stands at its own position, a box of a dialog type ("question") where that dialog's
// look stands; an element takes its own dimensions, else its button type's, else 120 x 40.
// Elements whose path is in `excluded` and places wholly off the screen are left out.
[[nodiscard]] std::vector<ClickTarget> skin_click_targets(const corvel::xml::XmlNodeReader& skin, int screen_width,
                                                          int screen_height, const std::vector<std::string>& excluded);

struct RandomInputSettings {
    std::uint32_t seed = 1;
    std::uint32_t milliseconds = 60000;  // the script's length
    int screen_width = 1024;
    int screen_height = 768;
    // The script opens as a player starts the game: once the main menu is up, a name and Enter
    // (a fresh user folder's new player box asks for one), the main menu's Play and the first
    // comic's Next until it ends (the targets "main/play" and "comics/next"), so that the random
    // input meets the campaign's map and what follows it.
    bool opening = false;
    // The skin's screens the run mostly shows (e.g. "game" at a level): half of the aimed clicks
    // go to their places, the others to any screen's.
    std::vector<std::string> preferred_screens;
};

// The script, starting with a comment naming the seed. Without targets every click lands at
// random.
[[nodiscard]] std::string random_input_script(const RandomInputSettings& settings, const std::vector<ClickTarget>& targets);

}  // namespace kovra::game::tools
