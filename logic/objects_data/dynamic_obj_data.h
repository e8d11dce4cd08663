#pragma once
// The definition of a dynamic object, read from a level's description: besides the ordinary
// object data, how it changes state (the sound, whether it cycles, whether objects lying in it
// hold it back) and the presentations that the states of the level's dynamic objects bring.

#include "base/text/str_dup.h"
#include "logic/objects_data/obj_data.h"

#include <string>
#include <vector>

namespace kovra::game::logic {

class DynamicObjData : public ObjData {
public:
    DynamicObjData() : ObjData(dynamic_kind) {}

    // The base list, then each extra presentation that is not empty and not listed yet.
    [[nodiscard]] std::vector<BasicStrDup<char>> presentations_names() const override;
    // Writes the base record, then throws kovra::Exception "NOT IMPLEMENTED": dynamic objects
    // live in level descriptions, which the editors do not write through this record.
    void write_xml(corvel::xml::Node& root, const std::string& path,
                   const WritePresentationFunc& write_presentation) const override;
    // The base record, then path + "/@change_state_sound", "/@states_cyclic" (true when absent)
    // and "/@change_state_only_if_no_child" (false when absent).
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& path,
                  const ReadPresentationFunc& read_presentation) override;

    // Lists a presentation that a state of a level's dynamic object shows.
    void add_presentation(BasicStrDup<char> name) { extra_presentations.push_back(name); }

    std::vector<BasicStrDup<char>> extra_presentations;
    std::string change_state_sound;  // played when the object enters a new state; empty: none
    bool states_cyclic = true;       // after the last state the object returns to the first
    bool change_state_only_if_no_child = false;  // objects lying in it keep it from changing
};

}  // namespace kovra::game::logic
