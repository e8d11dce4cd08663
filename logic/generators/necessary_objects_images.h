#pragma once
// The task generator of the play mode by_image: the task list shows pictures (presentations)
// of objects to find. Configured with how the pictures are drawn and the presentation names
// that may appear in the task.

#include "base/text/str_dup.h"
#include "logic/generators/generation_kinds.h"
#include "logic/generators/necessary_objects.h"

#include <vector>

namespace kovra::game::logic {

class NecessaryObjectsImages : public NecessaryObjects {
public:
    using Names = std::vector<BasicStrDup<char>>;

    // The factory's object: no image type until load gives it one.
    NecessaryObjectsImages() = default;
    explicit NecessaryObjectsImages(ImageType image_type) : m_image_type(image_type) {}

    // The base record, u8 version 0 (ignored on reading), i32 image_type, u32 count and the
    // presentation names as texts.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Whether every configured picture not shown yet by a placed object gets one of its objects
    // on its own empty place, and `num` minus the configured names more objects fit further
    // empty places.
    [[nodiscard]] bool check_marking(const ObjContext& game, const Places& places) const override;
    // Draws `num` pictures (every name with the developers' completion check), puts for each a
    // placed object showing it or a new one on a fitting empty place into the task, keeps the
    // other placed objects, tops the task up with random pictures, fills the scene up to the
    // share and thins out what is neither in the task nor always present. Positions in window 0.
    [[nodiscard]] GenerationResult generate_objs(const ObjContext& game, Places places, float random_filling_percentage,
                                                 float not_everpresent_objects_percentage) const override;
    // Removes (100 - percentage) percent of the entries that are not always present, counted
    // over all of them but taken only among those not in the task, at random. Flag lists of
    // another size than `objs` are reported and nothing is removed.
    static void thin_out(std::vector<ObjCreationData>& objs, const std::vector<bool>& everpresents,
                         const std::vector<bool>& in_task, float percentage);
    // Every presentation name belongs to an object that is no item; the first one without is
    // reported and answers false.
    [[nodiscard]] bool check_objs_data(const ObjsDataManager& objs_data) const override;
    // Not supported: throws "NOT IMPLEMENTED".
    void save_xml(corvel::xml::XmlNodeReader& reader, std::string_view path) const override;
    // The base attributes, then the names of "obj0", "obj1", ... and of the "obj" children's
    // "presentation_name".
    void load_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path) override;
    // Every "obj" child with "presentation_name" and "score_group" gives its score group to the
    // first place whose registered object has that presentation. Places passed on the way whose
    // object is not registered are reported, and so is a name no place shows.
    void load_score_groups(const ObjsDataManager& objs_data, const corvel::xml::XmlNodeReader& reader,
                           std::string_view path, MarkingPlaces& places) const override;

    [[nodiscard]] ImageType image_type() const { return m_image_type; }
    [[nodiscard]] const Names& presentation_names() const { return m_presentation_names; }
    void set_presentation_names(Names names) { m_presentation_names = std::move(names); }

private:
    ImageType m_image_type = ImageType::none;  // read by the in-game interface, not by the generator
    Names m_presentation_names;                // in the order read; duplicates stay
};

}  // namespace kovra::game::logic
