#pragma once
// The task generator of the play mode by_title: the task list names the title of each object
// to find. Configured with the number of entries and the task elements the level designer
// wants in the task (titles and compound completions); the reader of such element lists is
// shared with the persons' own task lists.

#include "logic/generators/necessary_objects.h"
#include "logic/tasks/task_element_base.h"

#include <memory>
#include <vector>

namespace kovra::game::logic {

class NecessaryObjectsTitles : public NecessaryObjects {
public:
    using Elements = std::vector<std::shared_ptr<TaskElementBase>>;

    NecessaryObjectsTitles() = default;
    // Shares the element objects with the original.
    NecessaryObjectsTitles(const NecessaryObjectsTitles&) = default;

    // The task elements listed under the element at `path` of a level description: the title
    // keys of "obj0", "obj1", ... and of the "obj" children's "title_key", each as an obj_by_title
    // element, then every "task_element" child (one the element reader refuses is reported as
    // "task_element" and skipped). Empty when there is no element.
    [[nodiscard]] static Elements read_task_elements_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path);

    // The base record, u8 version 1, u32 count and the elements as shared objects. A version-0
    // record holds title keys as texts instead, each read as an obj_by_title element.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Whether every given title not yet shown by a placed object gets one of its objects on its
    // own empty place, and `num` minus the given elements more takeable objects fit further
    // empty places.
    [[nodiscard]] bool check_marking(const ObjContext& game, const Places& places) const override;
    // Keeps the objects the marking placed on always-present places, builds the task from the
    // given titles (a placed object showing one, else a new object on a fitting empty place) and
    // tops it up with random titles, keeps a share of the other placed objects, fills the
    // always-present places still empty and a share of the other empty places.
    [[nodiscard]] GenerationResult generate_objs(const ObjContext& game, Places places, float empty_places_filling_percentage,
                                                 float not_everpresent_objects_percentage) const override;
    // Every obj_by_title element has an object that is no item; every compound_complete
    // element names a registered presentation with compound parts. The first failure is
    // reported and answers false; an element of another type is reported and skipped.
    [[nodiscard]] bool check_objs_data(const ObjsDataManager& objs_data) const override;
    // The base attributes, then one "task_element" child per element (never numbered "obj"
    // attributes). Without a node to write into, "parent" is reported.
    void save_xml(corvel::xml::XmlNodeReader& reader, std::string_view path) const override;
    // The base attributes, then the element list (read_task_elements_xml), replacing the old one.
    void load_xml(const corvel::xml::XmlNodeReader& reader, std::string_view path) override;
    // Every "obj" child with "title_key" and "score_group" gives its score group to the first
    // place whose object has a presentation with that title key; none found is reported.
    void load_score_groups(const ObjsDataManager& objs_data, const corvel::xml::XmlNodeReader& reader,
                           std::string_view path, MarkingPlaces& places) const override;

    [[nodiscard]] const Elements& given_task_elements() const { return m_given_task_elements; }
    void set_given_task_elements(Elements elements) { m_given_task_elements = std::move(elements); }

private:
    Elements m_given_task_elements;
};

}  // namespace kovra::game::logic
