#pragma once
// The task generator of the play mode search_differences: the scene stands in two picture
// windows, and up to `num` of its takeable objects stand in one of them only. It adds nothing
// to the base configuration.

#include "logic/generators/necessary_objects.h"

namespace kovra::game::logic {

class NecessaryObjectsDifferences : public NecessaryObjects {
public:
    // The base record, then u8 version 0 (ignored on reading).
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Whether `num` objects can stand on the level: the placed ones count, and the rest must fit
    // distinct empty places.
    [[nodiscard]] bool check_marking(const ObjContext& game, const Places& places) const override;
    // Fills empty places at random up to the share, then draws among the takeable placed objects
    // (no items) the larger of `num` and the kept share: the first `num` drawn stand in one
    // random window only, the other drawn ones and every other placed object in both; candidates
    // not drawn are left out. The task list counts the differences made.
    [[nodiscard]] GenerationResult generate_objs(const ObjContext& game, Places places, float random_filling_percentage,
                                                 float not_everpresent_objects_percentage) const override;
    // Always true: the differences are chosen among whatever the level holds.
    [[nodiscard]] bool check_objs_data(const ObjsDataManager& objs_data) const override;
    // Not supported: throws "NOT IMPLEMENTED".
    void save_xml(corvel::xml::XmlNodeReader& reader, std::string_view path) const override;
};

}  // namespace kovra::game::logic
