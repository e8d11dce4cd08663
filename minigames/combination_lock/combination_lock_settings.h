#pragma once
// The combination lock's settings, read from the mini-games table under the game's id: the
// pictures, the text key of the combination (its "/rollers/roller" N sub-keys list each roller's
// symbols in the current language), the drum geometry and the opening animation.

#include "minigames/common/mini_game_base.h"
#include "base/base_fwd.h"

#include <string>
#include <vector>

namespace kovra::combination_lock {

struct CompleteAnimation {
    std::string image_path;
    float play_time = 0.0f;
    math::Point2i position;
};

struct CombinationLockSettings : corvel::MiniGameSettingsBase {
    // Throws, naming the key, for a number that does not convert or a drum radius that is not
    // positive (the drum's angles divide by it).
    CombinationLockSettings(const corvel::XmlAttributesReader& reader, const std::string& id, MousePosition mouse);

    std::string graphics_dir;
    std::string background;
    std::string lang_xml_path;
    std::string roller_image;
    int roller_image_rows = 0;
    std::string font_id;
    float rotation_time = 0.0f;
    float radius = 0.0f;
    float symbol_ly_for_init_pos = 0.0f;
    int symbol_drawing_num_rows = 0;
    std::vector<math::Point2i> roller_positions;
    CompleteAnimation complete_animation;
};

}  // namespace kovra::combination_lock
