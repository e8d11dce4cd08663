#pragma once
// The task generator of the play mode search_pairs: the player looks for pairs of matching
// objects, and the task list holds one title key per pair. Configured with a task mode (pairs
// by title, or any pairs of equal keys too) and the title keys the level wants paired.

#include "logic/generators/generation_kinds.h"
#include "logic/generators/necessary_objects.h"
#include "logic/generators/necessary_objects_placement.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {

class PresentationData;
class TasksListPairs;

class NecessaryObjectsPairs : public NecessaryObjects {
public:
    // The factory's object; its task mode comes from load.
    NecessaryObjectsPairs() = default;
    explicit NecessaryObjectsPairs(SearchPairsTaskMode task_mode) : m_task_mode(task_mode) {}

    // The base record, u8 version 0 (ignored on reading), i32 task_mode, u32 count and the
    // title keys as texts.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Ten trial generations without filling must each place exactly `num` pairs.
    [[nodiscard]] bool check_marking(const ObjContext& game, const Places& places) const override;
    // Places the pairs (in the task mode titles first one for each drawn title key, then any
    // pairs up to the count), keeps the objects the marking placed, fills the scene up to the
    // share and thins out everything but the pairs. The task list holds one title per pair.
    [[nodiscard]] GenerationResult generate_objs(const ObjContext& game, Places places, float random_filling_percentage,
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

    // One object as the pair search sees it: its data and its first presentation's data (null
    // when it has none).
    struct ObjAndPresData {
        std::shared_ptr<ObjData> obj_data;
        std::shared_ptr<PresentationData> pres_data;
    };
    using ObjsPool = std::map<std::string, ObjAndPresData>;  // by object name, byte order
    // Two objects that pair, or one object that may pair with a copy of itself.
    using Candidate = std::vector<ObjAndPresData>;
    struct AddPairResult {
        bool added = false;
        std::string title_key;  // the pair's title; empty when none was added
    };
    // What every pair placement works on: the free places left (the pair's two leave it), the
    // generator's chosen places (the pair's two are appended) and the task list (its pairing
    // rule, and one title per pair added).
    struct PairPlacement {
        const ObjsDataManager& objs_data;
        PlaceList& places;
        PlaceList& chosen;
        TasksListPairs& tasks_list;
    };

    // Every registered object, items and objects that are not randomable included.
    [[nodiscard]] static ObjsPool create_objs_data(const ObjsDataManager& objs_data);
    [[nodiscard]] static ObjList create_vector_objs_data(const ObjsPool& objs);
    // The candidates in listed order: every pair (i, j), i < j, that the task list pairs, and
    // after each object's pairs, the object alone when it paired with no later one. Objects
    // without presentation data pair with nothing (reported per test).
    [[nodiscard]] static std::vector<Candidate> candidates(const std::vector<ObjAndPresData>& objs,
                                                           const TasksListPairs& tasks_list);
    // One pair of objects that are no items and show the title.
    static AddPairResult add_pair(const PairPlacement& placement, const std::string& title_key);
    // One pair from the pool.
    static AddPairResult add_pair(const PairPlacement& placement, const ObjsPool& objs);
    // One candidate placed on two places at random: a pair the marking already shows first,
    // else a candidate with two places it may use (keeping a place it already stands on).
    static AddPairResult add_pair(const PairPlacement& placement, const std::vector<Candidate>& objs_for_pairs);

    [[nodiscard]] SearchPairsTaskMode task_mode() const { return m_task_mode; }
    [[nodiscard]] const std::vector<std::string>& title_keys() const { return m_title_keys; }
    void set_title_keys(std::vector<std::string> keys) { m_title_keys = std::move(keys); }

private:
    SearchPairsTaskMode m_task_mode = SearchPairsTaskMode::titles;
    std::vector<std::string> m_title_keys;  // in the order read; duplicates stay
};

}  // namespace kovra::game::logic
