#pragma once
// The definition of a static object. Besides state nodes its XML may give a single
// "presentation" node right under the object, which then makes its one state; it is always
// written with state nodes.

#include "logic/objects_data/obj_data.h"

namespace kovra::game::logic {

class StaticObjData : public ObjData {
public:
    StaticObjData() : ObjData(static_kind) {}

    // The states as ObjData reads them; then path + "/presentation" is read (and so registered)
    // in any case, and makes the one state when the record has none.
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& path,
                  const ReadPresentationFunc& read_presentation) override;

    // Names the record and gives it one state with the presentation and no reactions; a record
    // that has states already keeps them (reported as "states.empty()").
    void set_presentation(BasicStrDup<char> obj_name, BasicStrDup<char> presentation_name);
};

}  // namespace kovra::game::logic
