#pragma once
// The task generator of the play mode search_pairs: the player looks for pairs of matching
// objects, and the task list holds one title key per pair. Configured with a task mode (pairs
// by title, or any pairs of equal keys too) and the title keys the level wants paired.

#include "logic/necessary_objects.h"
#include "logic/play_params.h"

#include <string>
#include <vector>

namespace kovra::game::logic {

class NecessaryObjectsPairs : public NecessaryObjects {
public:
    // The factory's object; its task mode comes from load.
    NecessaryObjectsPairs() = default;
    explicit NecessaryObjectsPairs(SearchPairsTaskMode task_mode) : m_task_mode(task_mode) {}

    // The base record, u8 version 0 (ignored on reading), i32 task_mode, u32 count and the
    // title keys as texts.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    [[nodiscard]] bool check_marking(const Game& game, const Places& places) const override;
    [[nodiscard]] GenerationResult generate_objs(const Game& game, Places places, float random_filling_percentage,
                                                 float not_everpresent_objects_percentage) const override;
    // Every title key has an object that is no item; the first one without is logged and
    // answers false.
    [[nodiscard]] bool check_objs_data(const ObjsDataManager& objs_data) const override;
    // Not supported: throws "NOT IMPLEMENTED".
    void save_xml(corvel::xml::XmlNodeReader& reader, std::string_view path) const override;
    // The base attributes, then the title keys of "obj0", "obj1", ... and of the "obj" children.
    void load_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path) override;
    // Every "obj" child with "title_key" and "score_group" gives its score group to every place
    // whose object has a presentation with that title key; fewer than two such places (a pair)
    // is reported.
    void load_score_groups(const ObjsDataManager& objs_data, const corvel::xml::XmlNodeReader& reader,
                           std::string_view path, MarkingPlaces& places) const override;

    [[nodiscard]] SearchPairsTaskMode task_mode() const { return m_task_mode; }
    [[nodiscard]] const std::vector<std::string>& title_keys() const { return m_title_keys; }
    void set_title_keys(std::vector<std::string> keys) { m_title_keys = std::move(keys); }

private:
    SearchPairsTaskMode m_task_mode = SearchPairsTaskMode::titles;
    std::vector<std::string> m_title_keys;  // in the order read; duplicates stay
};

}  // namespace kovra::game::logic
