/*
 * Extends the ordinary object data with a first presentation and an ordered list of steps. Reading
 * runs the base reader, then takes steps by rising number until one is incomplete. The
 * presentations a read gathers are what presentations_names later adds to the base list.
 */
#include "logic/objects_data/compound_obj_data.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"

namespace kovra::game::logic {

std::vector<BasicStrDup<char>> CompoundObjData::presentations_names() const
{
    std::vector<BasicStrDup<char>> names = ObjData::presentations_names();
    // Pushed without the duplicate check that the steps get: base list [a], first a, steps b and a
    // give [a, a, b].
    names.push_back(first_presentation_id);
    for (const CompoundObjStep& step : steps)
        add_presentation_name(names, step.presentation);
    return names;
}

void CompoundObjData::write_xml(corvel::xml::Node& root, const std::string& path,
                                const WritePresentationFunc& write_presentation) const
{
    ObjData::write_xml(root, path, write_presentation);
    report_expectation("M_NOT_IMPLEMENTED;//!!!!");
}

void CompoundObjData::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path,
                               const ReadPresentationFunc& read_presentation)
{
    ObjData::read_xml(reader, path, read_presentation);
    // Without a callback each presentation reads as empty, so the expectation below fails and the
    // loop stops at state0 with no steps.
    const auto read = [&](const std::string& key) {
        return read_presentation ? read_presentation(reader, key) : BasicStrDup<char>();
    };
    first_presentation_id = read(path + "/CompoundObj/presentation");
    KOVRA_EXPECT(!first_presentation_id.empty());
    steps.clear();
    for (std::size_t n = 0;; ++n) {
        const std::string s = path + "/CompoundObj/state" + std::to_string(n);
        const BasicStrDup<char> presentation = read(s + "/presentation");  // registered in any case
        const std::string item_key = s + "/@item_obj_name";
        // A gap ends the list: with state0, state1 and state3 stored, two steps are kept.
        if (!reader.exists(item_key) || presentation.empty())
            break;
        steps.push_back({BasicStrDup<char>(reader.value(item_key)), presentation});
    }
}

}  // namespace kovra::game::logic
