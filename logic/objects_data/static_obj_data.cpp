/*
 * Gives a static object its one state from a lone presentation, read from XML after the base
 * record or set directly, in both cases only while the state list is empty.
 */
#include "logic/objects_data/static_obj_data.h"

#include "base/log/report.h"

namespace kovra::game::logic {

void StaticObjData::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path,
                             const ReadPresentationFunc& read_presentation)
{
    ObjData::read_xml(reader, path, read_presentation);
    if (!read_presentation)
        return;
    // Called before the states are looked at, because the callback also registers the
    // presentation.
    const BasicStrDup<char> presentation_name = read_presentation(reader, path + "/presentation");
    if (!presentation_name.empty() && states.empty())
        states.push_back(ObjDataState{presentation_name, {}});
}

void StaticObjData::set_presentation(BasicStrDup<char> obj_name, BasicStrDup<char> presentation_name)
{
    name = obj_name;
    if (KOVRA_EXPECT(states.empty()))
        states.push_back(ObjDataState{presentation_name, {}});
}

}  // namespace kovra::game::logic
