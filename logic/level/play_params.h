#pragma once
// One way to play a level, as its description offers it: the play mode and its task generator,
// how many random objects fill the scene, the action that completes the task, the task list's
// title and the parameters of the three bonuses. A level keeps one record per way in file
// order; the game copies the chosen one and stores it with a saved game. Copies share the
// generator and the bonus records.

#include "logic/generators/generation_kinds.h"
#include "logic/level/bonus_params.h"
#include "logic/level/play_mode.h"
#include "logic/tasks/tasks_list.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kovra::game::logic {

class NecessaryObjects;
class ObjsDataManager;

// "contour", "icon", "part", exactly; any other text is fatal ("Wrong image_type: " + text).
[[nodiscard]] ImageType image_type_from_str(std::string_view text);
// "titles", "num", exactly; any other text is fatal ("Wrong task_mode: " + text).
[[nodiscard]] SearchPairsTaskMode search_pairs_task_mode_from_str(std::string_view text);

struct PlayParams {
    PlayParams();

    // Reads the record at `path` ("level/play_params", or that and an index) of the level
    // description `xml` read from `level_file_path`: the mode, its generator (configured from the
    // element "root/" + path + "/necessary_objects" and checked against `objs_data`), the
    // necessary action and the bonuses. False, with nothing changed, when the node names no
    // play mode. Throws on an unknown mode, task mode or image type and when the generator finds
    // objects missing ("Объекты задания - не корректны").
    bool load_xml(const ObjsDataManager& objs_data, const std::string& level_file_path,
                  const corvel::XmlAttributesReader& xml, std::string_view path);

    // u8 version 0, i32 play_mode, f32 random_filling_percentage, f32
    // not_everpresent_objects_percentage, the generator as a shared object, the necessary
    // action (u8 version 0 and its two texts), the title key, then the three bonus records.
    // Loading reads the same order into this record; versions are not checked.
    void save(io::OStream& out) const;
    void load(io::IStream& in);

    PlayMode play_mode = PlayMode::none;  // set by load_xml or load before use
    float random_filling_percentage = 0.0f;
    std::shared_ptr<NecessaryObjects> necessary_objects;
    NecessaryAction necessary_action;
    std::string tasks_list_title_key;
    float not_everpresent_objects_percentage = 100.0f;
    std::shared_ptr<BonusGroupParams> bonus_group_params;  // never null
    std::shared_ptr<BonusGoodClicksParams> bonus_good_clicks_params;  // never null
    std::shared_ptr<BonusWithoutTipsParams> bonus_without_tips_params;  // never null
};

}  // namespace kovra::game::logic
