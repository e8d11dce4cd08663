#pragma once
// The task list of the play mode search_pairs: the player takes objects two at a time and only
// the second take of a pair counts. In the task mode titles each element is a title key (a
// variant) whose pair is to be found; in the mode num there is one element, "find so many
// pairs", and any two objects with the same title key and the same keys make a pair. Which two
// objects were picked is the game's click handling; the list decides what a pair is (is_pair)
// and counts the takes.

#include "logic/tasks/tasks_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game::logic {

class PresentationData;

class TasksListPairs : public TasksList {
public:
    enum class TaskMode : std::uint32_t { titles = 0, num = 1 };

    // For the factory: the mode and the count come from the stream read next.
    TasksListPairs() : TasksListPairs(TaskMode::titles) {}
    explicit TasksListPairs(TaskMode mode) : TasksList(TaskListType::pairs), m_task_mode(mode) {}
    TasksListPairs(const TasksListPairs&) = default;

    [[nodiscard]] TaskMode task_mode() const { return m_task_mode; }
    // One more pair to find; in the mode titles the key also names a new element.
    void add_variant(std::string title_key);
    [[nodiscard]] const std::vector<std::string>& variants() const { return m_variants; }
    // Pairs still to find.
    [[nodiscard]] std::int32_t num_left() const { return m_num_left; }
    // Takes counted so far; an odd count means the first object of a pair is taken.
    [[nodiscard]] std::uint32_t take_counter() const { return m_take_counter; }

    // Two presentations make a pair: the same interned title key, and in the mode num also the
    // same keys. Any other mode is reported and makes no pairs.
    [[nodiscard]] bool is_pair(const PresentationData& a, const PresentationData& b) const;

    // Mode titles: the number of variants; otherwise the one element.
    [[nodiscard]] std::uint32_t size() const override;
    // 0 once taken; mode titles 2, mode num two objects per pair left.
    [[nodiscard]] std::uint32_t num_needed(std::uint32_t index) const override;
    // A complete object; in the mode titles one whose title key names an active element, in the
    // mode num any while pairs are left.
    [[nodiscard]] bool is_takeable(MaterialObj& obj) override;
    // Two objects of one pair (or a single object that serves a compound), at random: while a
    // bonus task runs, of its lowest element; nothing when there is no pair to show (reported).
    void hint_objs(const LevelObjs& objs, MaterialObjs& result) override;
    // Counts the take; only the second object of a pair crosses off the element it names (mode
    // titles) or counts the pairs down (mode num, element 0 once none are left).
    std::int32_t take_element(MaterialObj& obj) override;
    void matching_elements(MaterialObj& obj, std::vector<std::uint32_t>& result) override;

    // u8 version 0, the base record, u32 task mode, the variants (u32 count and texts),
    // i32 pairs left, u32 take counter.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

private:
    // The groups of objects the hint may point into: each a pair, the objects of one title, or
    // a single object that serves a compound.
    [[nodiscard]] std::vector<MaterialObjs> hint_variants(const LevelObjs& objs);
    // The material objects, in list order, whose presentation's title key is the given one;
    // reported and left out when there are fewer than two of them.
    // The level's material objects of the title (only the takeable ones, when asked).
    [[nodiscard]] std::size_t count_title_objects(const LevelObjs& objs, const std::string& title_key,
                                                  bool takeable_only);
    void add_title_variant(const LevelObjs& objs, const std::string& title_key, bool takeable_only,
                           std::vector<MaterialObjs>& variants);

    TaskMode m_task_mode;
    std::vector<std::string> m_variants;
    std::int32_t m_num_left = 0;
    std::uint32_t m_take_counter = 0;
};

}  // namespace kovra::game::logic
