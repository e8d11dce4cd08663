#pragma once
// The task generator of the play mode by_keys: the task is a list of groups, each a title and
// a key set, and the player finds a given number of objects carrying each group's keys. The
// reader of such groups is shared with the persons' own group task lists.

#include "logic/generators/necessary_objects.h"
#include "logic/objects_data/keys_holder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game::logic {

// One group of a by-keys task.
struct KeysGroup {
    std::string title_key;  // text key of the group's title; the task list groups by it
    KeysHolder keys;        // carried by every object of the group
    std::int32_t num = 0;   // objects of the group the player has to find

    friend bool operator==(const KeysGroup&, const KeysGroup&) = default;
};

class NecessaryObjectsKeys : public NecessaryObjects {
public:
    // The groups under the element at `path` of a level description: every child named exactly
    // "group" that has both "title_key" and "num" (atoi rule), with its keys "key0", "key1", ...
    // up to the first missing index. Other children are skipped silently; empty without element.
    [[nodiscard]] static std::vector<KeysGroup> read_groups_xml(const corvel::xml::XmlNodeReader& reader,
                                                                std::string_view path);

    // The base record, u8 version 0, u32 group count, then per group u8 version 0, title_key,
    // i32 num and the key set's own form. Versions are not checked on reading.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Whether every group can get its objects: the objects the places already hold count
    // first, and the rest must fit the empty places at once.
    [[nodiscard]] bool check_marking(const ObjContext& game, const Places& places) const override;
    // Per group in order: placed objects with its keys first (chosen at random), then new ones
    // on empty places that fit; each becomes an always-present task object. The other placed
    // objects stay as scenery, objects without any group's keys fill the scene at random up to
    // the share, and the scenery is thinned out. A group short of places or objects ends with
    // fewer objects; the task list counts only what was placed.
    [[nodiscard]] GenerationResult generate_objs(const ObjContext& game, Places places, float random_filling_percentage,
                                                 float not_everpresent_objects_percentage) const override;
    // Every group has an object that is no item and carries its keys. The first group without
    // one is logged with its keys and answers false.
    [[nodiscard]] bool check_objs_data(const ObjsDataManager& objs_data) const override;
    // Not supported: throws "NOT IMPLEMENTED".
    void save_xml(corvel::xml::XmlNodeReader& reader, std::string_view path) const override;
    // The base attributes, then the groups (read_groups_xml), replacing the old ones.
    void load_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path) override;

    [[nodiscard]] const std::vector<KeysGroup>& groups() const { return m_groups; }
    void set_groups(std::vector<KeysGroup> groups) { m_groups = std::move(groups); }

private:
    std::vector<KeysGroup> m_groups;
};

}  // namespace kovra::game::logic
