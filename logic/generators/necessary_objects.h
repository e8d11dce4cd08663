#pragma once
// Base of the task generators, one per play mode: configured from the level description's
// "necessary_objects" element, it checks whether the level's object data and marking can serve
// it and, when a level starts, chooses the objects of the free places and builds the task list.
// To add a generator: derive, save/load the base record first, read the base attributes first
// in load_xml, and register a kovra::Factory under the class's stream name.

#include "base/io/object.h"
#include "logic/objects/obj_creation_data.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kovra::game::logic {

class ObjContext;
class ObjsDataManager;
class Place;
class TasksList;

// What a generator makes of a level: one creation record per object placed on a free place
// (the place's record with the chosen object's name), and the level's task list with its
// output group set.
struct GenerationResult {
    std::vector<ObjCreationData> objs;
    std::shared_ptr<TasksList> tasks_list;
};

class NecessaryObjects : public io::Object {
public:
    using Places = std::vector<Place>;
    using MarkingPlaces = std::list<Place>;

    // u8 version 0 (ignored on reading), i32 num, i32 output_group.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Whether a task can be generated from the game's object data on these places; changes
    // neither the generator nor the places.
    [[nodiscard]] virtual bool check_marking(const ObjContext& game, const Places& places) const = 0;
    // Chooses the objects of the free places (the generator's own copy) and builds the task
    // list. Percentages in percent. Broken expectations are reported; a result always comes.
    [[nodiscard]] virtual GenerationResult generate_objs(const ObjContext& game, Places places,
                                                         float random_filling_percentage,
                                                         float not_everpresent_objects_percentage) const = 0;
    // Whether the registry holds every object the configuration names; what is missing is
    // logged. False is fatal for the caller.
    [[nodiscard]] virtual bool check_objs_data(const ObjsDataManager& objs_data) const = 0;
    // Writes "num" and "output_group" on the element at `path`, created when missing (an
    // attribute there already is replaced). Generators that cannot write their configuration
    // throw "NOT IMPLEMENTED".
    virtual void save_xml(corvel::xml::XmlNodeReader& node, std::string_view path) const;
    // Reads "num" and "output_group" of the element at `path` (atoi rule). A missing element is
    // reported as "node", a missing attribute as "num && output_group"; both fields then stay.
    virtual void load_xml(const corvel::xml::XmlNodeReader& node, std::string_view path);
    // Sets the score groups of the marking places from the "obj" children of the element at
    // `path`. The base does nothing.
    virtual void load_score_groups(const ObjsDataManager& objs_data, const corvel::xml::XmlNodeReader& node,
                                   std::string_view path, MarkingPlaces& places) const;

    [[nodiscard]] std::int32_t num() const { return m_num; }
    void set_num(std::int32_t num) { m_num = num; }
    [[nodiscard]] std::int32_t output_group() const { return m_output_group; }
    void set_output_group(std::int32_t group) { m_output_group = group; }

protected:
    NecessaryObjects() = default;
    NecessaryObjects(const NecessaryObjects&) = default;
    NecessaryObjects& operator=(const NecessaryObjects&) = default;

    // The generation's new task list of the kind, showing output_group elements at once; the
    // result holds it.
    template <class List, class... Args>
    std::shared_ptr<List> start_tasks_list(GenerationResult& result, Args&&... args) const
    {
        auto list = std::make_shared<List>(std::forward<Args>(args)...);
        list->set_output_group_0_required_size(static_cast<std::uint32_t>(output_group()));
        result.tasks_list = list;
        return list;
    }

private:
    std::int32_t m_num = 0;           // task elements to produce (by-keys ignores it)
    std::int32_t m_output_group = 0;  // handed to the task list the generator makes
};

}  // namespace kovra::game::logic
