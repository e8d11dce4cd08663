// Loading a level's marking for its game, and the generation of the level's task from it.

#include "logic/level/level_marking.h"

#include "base/log/report.h"
#include "base/xml/xml_node_reader.h"
#include "logic/generators/necessary_objects.h"
#include "logic/level/level_context.h"
#include "logic/level/play_params.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/tasks/tasks_list.h"

namespace kovra::game::logic {

// Clears the old marking first, then stores the path, since load_all() builds the name of the
// description file from it.
void LevelMarking::load(LevelContext& game, const std::string& level_file_path_without_ext, bool run_checks)
{
    clear();
    m_level_file_path_without_ext = level_file_path_without_ext;
    load_all(game, run_checks);
}

void LevelMarking::load_all(LevelContext& game, bool run_checks)
{
    const std::string description = m_level_file_path_without_ext + ".xml";
    load_level_xml(game, description);
    const bool marking_file_exists = read_marking_file_if_exists();
    // Runs after the marking file has been looked for; choose_dyn_obj_infos() then gets both
    // results, the description's objects and whether a marking file exists.
    read_dyn_objs(game, description);
    choose_dyn_obj_infos(marking_file_exists);

    // Stands in when the game has no objects data, so the code below needs no null test. It must
    // outlive the reference bound to it on the next line.
    const ObjsDataManager no_objs_data;
    const ObjsDataManager& objs_data = game.objs_data_manager() ? *game.objs_data_manager() : no_objs_data;
    // Comes before the generators get m_places, so they see repaired levels and no names of
    // missing objects.
    if (run_checks)
        run_marking_checks(game, objs_data);

    // A level uses either the unnumbered node or the numbered ones; the first record is offered
    // both, and a generator passes over a node that does not exist.
    const corvel::xml::XmlNodeReader tree(description);
    for (std::size_t i = 0; i < m_play_params.size(); ++i) {
        const std::shared_ptr<NecessaryObjects>& generator = m_play_params[i].necessary_objects;
        if (!KOVRA_EXPECT(generator))
            continue;
        // Record 0 reads both "play_params" and "play_params0"; record 2 reads only
        // "play_params2".
        if (i == 0)
            generator->load_score_groups(objs_data, tree, "root/level/play_params/necessary_objects", m_places);
        generator->load_score_groups(objs_data, tree, "root/level/play_params" + std::to_string(i) + "/necessary_objects",
                                     m_places);
    }
}

// Hands the generator copies of the places not bound to anything, so m_places stays as it is.
// Without a generator the result is empty.
GenerationResult LevelMarking::make_tasks_list(const LevelContext& game) const
{
    NecessaryObjects::Places free_places;
    for (const Place& place : m_places)
        if (!is_place_bound(place.id()))
            free_places.push_back(place);
    const PlayParams& params = game.play_params();
    if (!KOVRA_EXPECT(params.necessary_objects))
        return {};
    GenerationResult result = params.necessary_objects->generate_objs(
        game, std::move(free_places), params.random_filling_percentage, params.not_everpresent_objects_percentage);
    // The generator is not given the necessary action, so it is put on the finished list here.
    if (KOVRA_EXPECT(result.tasks_list))
        result.tasks_list->set_necessary_action(params.necessary_action);
    return result;
}

}  // namespace kovra::game::logic
