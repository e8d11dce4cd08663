#pragma once
// One state of an object's data: the presentation that shows the object in it and the
// reactions it has. The presentations themselves live in the object data registry, reached
// through the reader's and writer's callbacks.

#include "base/text/str_dup.h"
#include "logic/objects_data/obj_reaction.h"

#include <functional>
#include <string>
#include <vector>

namespace kovra::game::logic {

// Reads the presentation at the key path, registers it and gives its id; empty when nothing
// usable is there.
using ReadPresentationFunc =
    std::function<BasicStrDup<char>(const corvel::XmlAttributesReader& reader, const std::string& path)>;
// Writes the registered presentation of that id into the node; false when there is none.
using WritePresentationFunc = std::function<bool(corvel::xml::Node& node, BasicStrDup<char> presentation_id)>;

struct ObjDataState {
    BasicStrDup<char> presentation_name;
    std::vector<ObjReaction> reactions;  // in file order
};

// Fills the state element: a child "presentation" made by the writer (left out, and reported,
// for an empty presentation name) and a child "reactions" with "reaction_" + N per reaction.
void write_state_xml(const ObjDataState& state, corvel::xml::Node& element, const WritePresentationFunc& write_presentation);

// Reads the presentation id (through the reader callback, at path + "/presentation") and appends
// the reactions "reaction_0", "reaction_1", ... up to the first one that is not there.
void read_state_xml(ObjDataState& state, const corvel::XmlAttributesReader& reader, const std::string& path,
                    const ReadPresentationFunc& read_presentation);

}  // namespace kovra::game::logic
