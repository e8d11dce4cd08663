/*
 * Fills the settings once, in the constructor, from attributes that all lie under one base path.
 * Points go through a shared parsing lambda, and the right answers are read by counting up until a
 * key is missing.
 */
#include "minigames/associations/associations_settings.h"

#include "minigames/common/settings_readers.h"

#include "base/text/to_string.h"
#include "base/xml/xml_attributes_reader.h"

namespace kovra::associations {

AssociationsSettings::AssociationsSettings(corvel::Control* root, std::string skin_name,
                                           const corvel::XmlAttributesReader& reader, const std::string& base_path,
                                           MousePosition mouse)
    : screen(root), screen_skin_name(std::move(skin_name))
{
    // An inherited member cannot stand in the initializer list, so it is assigned here.
    mouse_position = std::move(mouse);
    const auto point = [&](const char* suffix) { return parse_point2i(read_text(reader, base_path + suffix)); };
    graphics_dir = read_text(reader, base_path + "/@graphics_dir");
    lang_xml_path = read_text(reader, base_path + "/@lang_xml_path");
    questions_pos = point("/questions/@pos");
    questions_interval = point("/questions/@interval");
    answer_shift = point("/questions/@answer_shift");
    answers_pos = point("/answers/@pos");
    answers_interval = point("/answers/@interval");
    answers_movement.read(reader, base_path + "/answers");
    // Stopping at the first gap keeps entry k equal to question k: with question_0, question_1 and
    // question_3 present, the loop ends at k = 2.
    for (int k = 0;; ++k) {
        const std::string key = base_path + "/answers_right/@question_" + to_string(k);
        if (!reader.exists(key))
            break;
        answers_right.push_back(read_int(reader, key));
    }
}

}  // namespace kovra::associations
