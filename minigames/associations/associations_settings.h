#pragma once
// The settings of an "associations" game: where its pictures and language texts lie, where the
// columns of questions and answers start and how far apart their entries stand, where an answer
// sits beside its question, how answers glide, and which answer belongs to which question.

#include "minigames/common/mini_game_base.h"
#include "base/math/movement.h"

#include "base/math/point2.h"
#include "base/base_fwd.h"
#include "corvel/corvel_fwd.h"

#include <string>
#include <vector>

namespace kovra::associations {

struct AssociationsSettings : corvel::MiniGameSettingsBase {
    // root: the host screen's root control, on which the game places its texts (not owned; null
    // when the game runs without a host and shows its texts itself). screen_skin_name: the host
    // screen's skin path, the prefix of the texts' looks. An `answers_right` entry that is not an
    // integer throws the conversion's error.
    AssociationsSettings(corvel::Control* root, std::string screen_skin_name, const corvel::XmlAttributesReader& reader,
                         const std::string& base_path, MousePosition mouse);

    corvel::Control* screen = nullptr;
    std::string screen_skin_name;
    std::string lang_xml_path;
    std::string graphics_dir;
    math::Point2i questions_pos;
    math::Point2i questions_interval;
    math::Point2i answer_shift;  // from a question's corner to the answer given to it
    math::Point2i answers_pos;
    math::Point2i answers_interval;
    game::lib::MovementParams answers_movement;
    std::vector<int> answers_right;  // entry k: the index of the answer that belongs to question k

    [[nodiscard]] std::string background_path() const { return graphics_dir + "/background"; }
};

}  // namespace kovra::associations
