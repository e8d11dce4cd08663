#pragma once
// The task generator of the play mode search_differences: the scene stands in two picture
// windows, and up to `num` of its takeable objects stand in one of them only. It adds nothing
// to the base configuration.

#include "logic/necessary_objects.h"

namespace kovra::game::logic {

class NecessaryObjectsDifferences : public NecessaryObjects {
public:
    // The base record, then u8 version 0 (ignored on reading).
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    [[nodiscard]] bool check_marking(const Game& game, const Places& places) const override;
    [[nodiscard]] GenerationResult generate_objs(const Game& game, Places places, float random_filling_percentage,
                                                 float not_everpresent_objects_percentage) const override;
    // Always true: the differences are chosen among whatever the level holds.
    [[nodiscard]] bool check_objs_data(const ObjsDataManager& objs_data) const override;
    // Not supported: throws "NOT IMPLEMENTED".
    void save_xml(corvel::xml::XmlNodeReader& reader, std::string_view path) const override;
};

}  // namespace kovra::game::logic
