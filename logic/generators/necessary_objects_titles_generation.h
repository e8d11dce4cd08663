#pragma once
// The working set of one by-title generation: the places not decided yet, the given titles not
// yet in the task, the task so far and the places decided. Every step decides places for good;
// places not decided at the end create no object. Made for one generate_objs call only.

#include "base/text/str_dup.h"
#include "logic/generators/necessary_objects_placement.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kovra::game::logic {

class TitlesGeneration {
public:
    using PlaceFilter = std::function<bool(const Place&)>;

    TitlesGeneration(const ObjsDataManager& objs_data, PlaceList places, std::uint32_t task_elements_num,
                     std::vector<std::string> given_titles);

    // The task holds fewer titles than wanted.
    [[nodiscard]] bool need_add_task_element() const { return m_task_titles.size() < m_task_elements_num; }
    [[nodiscard]] std::size_t given_task_elements_left_num() const { return m_task_titles_left.size(); }

    // Ascending indices of the places left that pass the filter.
    [[nodiscard]] std::vector<std::int32_t> place_indexes(const PlaceFilter& filter) const;
    // The first given title left (not flagged in `used`, when given) that the object shows; -1
    // when none, when the object has no data, or when `used` does not match the titles left.
    [[nodiscard]] std::int32_t task_title_index(BasicStrDup<char> obj_name, const std::vector<bool>* used) const;

    // Decides the place with the object on it; the first given title it shows joins the task.
    void use_place(std::size_t place_index, BasicStrDup<char> obj_name);
    // The same with the object the place holds already.
    void use_filled_place(std::size_t place_index);
    // Decides a batch of places (empty ones only reported and dropped); the titles they show
    // join the task at random, within the wanted count.
    void use_places(const std::vector<std::int32_t>& place_indexes);

    // Brings the given title left at the index into the task: on a placed object that shows it,
    // else with a new object on a fitting empty place; dropped (reported) when neither exists.
    void add_given_task_element(std::size_t task_element_index);
    // A random title of an object that fits a random empty place, placed there; false when no
    // empty place has one (or given titles are left).
    bool add_random_task_element();

    // The objects that may fill empty places: randomable, no items, and none showing a title of
    // the task unless it stands on a decided place already.
    [[nodiscard]] ObjList make_objs_variants() const;
    // Puts a random fitting object of the variants on each empty place of the indices (taking it
    // out of the variants), then decides the whole batch. Filled places are reported unless
    // skip_filled_quietly is set.
    void fill_places(const std::vector<std::int32_t>& place_indexes, ObjList& objs_variants, bool skip_filled_quietly);

    [[nodiscard]] const std::vector<std::string>& task_titles() const { return m_task_titles; }
    [[nodiscard]] const PlaceList& used_places() const { return m_used_places; }

private:
    const ObjsDataManager& m_objs_data;
    PlaceList m_places_left;
    std::uint32_t m_task_elements_num;
    std::vector<std::string> m_task_titles_left;
    std::vector<std::string> m_task_titles;
    PlaceList m_used_places;
    std::set<BasicStrDup<char>> m_used_obj_names;
};

}  // namespace kovra::game::logic
