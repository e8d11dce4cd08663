#pragma once
// The definition of a compound object: the presentation it shows first and the steps that
// complete it, each using up an item of the player and showing the next presentation.

#include "base/text/str_dup.h"
#include "logic/objects_data/obj_data.h"

#include <vector>

namespace kovra::game::logic {

struct CompoundObjStep {
    BasicStrDup<char> item_obj_name;  // the item the step uses up
    BasicStrDup<char> presentation;   // shown after the step

    friend bool operator==(const CompoundObjStep&, const CompoundObjStep&) = default;
};

class CompoundObjData : public ObjData {
public:
    CompoundObjData() : ObjData(compound_kind) {}

    // The base list, then first_presentation_id (always, even empty or listed already), then
    // the steps' presentations not listed yet.
    [[nodiscard]] std::vector<BasicStrDup<char>> presentations_names() const override;
    // Writes the base record only; the compound part is not written (reported).
    void write_xml(corvel::xml::Node& root, const std::string& path,
                   const WritePresentationFunc& write_presentation) const override;
    // The base record, then path + "/CompoundObj/presentation" (reported when missing) and the
    // steps "/CompoundObj/state" + N up to the first without item name or presentation.
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& path,
                  const ReadPresentationFunc& read_presentation) override;

    BasicStrDup<char> first_presentation_id;
    std::vector<CompoundObjStep> steps;
};

}  // namespace kovra::game::logic
