// Building the dynamic-object records of a level from its description file: one record per
// window and dynamic object, each state standing on its own position or on the place of a
// level object, and the places of the objects shown only in one state bound to their object.

#include "logic/level/level_marking.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node_reader.h"
#include "base/xml/xml_text.h"
#include "core/game_lib_strings.h"
#include "logic/level/level_context.h"
#include "logic/objects_data/dynamic_obj_data.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kovra::game::logic {

namespace {

// A level object shown only while its dynamic object is in the given state.
struct StateChild {
    std::size_t state_index;
    std::string obj_name;
};

// The state given by its own presentation at s, or nothing when one of its keys is missing.
std::optional<DynObjStateInfo> state_by_presentation(const LevelContext& game, const corvel::XmlAttributesReader& level,
                                                     const std::string& description_file_path, const DynObjInfo& info,
                                                     const std::string& s, std::uint32_t window)
{
    const std::string file_key = s + "/presentation/@file_name";
    const std::string plane_key = s + "/@plane_index";
    const std::string position_key = s + "/@position";
    const std::string level_key = s + "/@level";
    // The caller takes a missing key as the end of the object's state list, so a state lacking one
    // of the four also hides the states after it.
    if (!level.exists(file_key) || !level.exists(plane_key) || !level.exists(position_key) || !level.exists(level_key))
        return std::nullopt;
    const std::string file = level.value(file_key);
    const math::Vector2i point = lib::str_to_vector2i(level.value(position_key));
    (void)game.register_state_presentation(info.name.str(), description_file_path, s + "/presentation");

    DynObjStateInfo state;
    state.obj_name = BasicStrDup<char>(file);
    state.position = Position(window, level.get_int(plane_key, 0),
                              {static_cast<float>(point.x()), static_cast<float>(point.y())},
                              static_cast<std::uint32_t>(level.get_int(level_key, 0)), 1);
    // The description gives no size, so it comes from the image itself, once the position exists
    // to hold it.
    state.position.drawing_params(0).set_size(game.image_params(file));
    return state;
}

}  // namespace

void LevelMarking::read_dyn_objs(LevelContext& game, const std::string& description_file_path)
{
    // A description that does not load leaves the current list as it was, because the list is
    // cleared only further down.
    const corvel::XmlAttributesReader level(description_file_path);
    if (!level.loaded())
        return;
    // The same file is read a second time as a tree: the attribute reader answers by key path,
    // while the "child" elements share one name and have to be walked as nodes.
    corvel::xml::XmlNodeReader tree;
    const bool loaded = tree.load(description_file_path);
    KOVRA_EXPECT(loaded);
    // Stands in when the game has no object data manager, so the lookups below need no null test.
    const ObjsDataManager no_objs_data;
    const ObjsDataManager& objs_data = game.objs_data_manager() ? *game.objs_data_manager() : no_objs_data;

    m_xml_dyn_obj_infos.clear();
    // The whole object list is read again for each window, so 2 windows and 3 objects give 6
    // records with repeating ids, window 0 first. A level without windows gets none.
    for (std::uint32_t window = 0; window < m_windows.size(); ++window) {
        for (std::size_t n = 0;; ++n) {
            const std::string p = "level/dyn_obj" + std::to_string(n);
            // Numbering must have no gaps: with dyn_obj0, dyn_obj1 and dyn_obj3 only the first two
            // are read.
            if (!level.exists(p + "/@id"))
                break;
            DynObjInfo info;
            info.id = level.value(p + "/@id");
            // Must come before the states: the name returned here is the key by which the object
            // data is looked up again when a state adds its presentation.
            info.name = BasicStrDup<char>(game.register_dyn_obj_data(description_file_path, p));
            info.locked = level.get_bool(p + "/@locked", false);
            info.key_name = level.value(p + "/@key_name");
            if (level.exists(p + "/mini_game/@type") && level.exists(p + "/mini_game/@id")) {
                info.mini_game_type = level.value(p + "/mini_game/@type");
                info.mini_game_id = level.value(p + "/mini_game/@id");
            }

            // Collected while the states are read and bound only afterwards, because a binding
            // needs one position per state and so the final number of states.
            std::vector<StateChild> children;
            for (std::size_t m = 0;; ++m) {
                const std::string s = p + "/state" + std::to_string(m);
                DynObjStateInfo state;
                // An "obj_name" key takes precedence; the state's own presentation is used only
                // without it.
                if (!level.exists(s + "/@obj_name")) {
                    std::optional<DynObjStateInfo> own =
                        state_by_presentation(game, level, description_file_path, info, s, window);
                    // The normal end of the state list. The record is still kept, with the states
                    // read so far.
                    if (!own)
                        break;
                    state = std::move(*own);
                } else {
                    const BasicStrDup<char> obj_name(level.value(s + "/@obj_name"));
                    const std::shared_ptr<ObjData> obj_data = objs_data.obj_data(obj_name);
                    KOVRA_EXPECT(obj_data);
                    // Looks in the places already loaded, so the marking file has to be read
                    // before this method runs.
                    const auto place_it = find_place_by_obj_name(obj_name);
                    // A place without positions (only a hand-made file has one) gives no
                    // position to stand on: treated like a missing place.
                    const bool place_found = place_it != m_places.end() && !place_it->positions().empty();
                    if (!place_found)
                        report_expectation("place_it != m_places.end()");
                    // Ends the list instead of skipping the state, so the index of each stored
                    // state stays equal to its number in the description.
                    if (!obj_data || !place_found)
                        break;
                    state.obj_name = first_presentation_name(objs_data, *obj_data);
                    // A copy of the place's first position: renumbering the state's level later
                    // does not change the place.
                    state.position = place_it->positions().front();
                    // Stored signed because a negative value marks a state without a place.
                    state.place_id = static_cast<std::int32_t>(place_it->id());
                    // The dynamic object draws this state with the level object's first
                    // presentation, so that name is added to its own data as well.
                    const auto dyn_obj_data = std::dynamic_pointer_cast<DynamicObjData>(objs_data.obj_data(info.name));
                    if (KOVRA_EXPECT(dyn_obj_data))
                        dyn_obj_data->add_presentation(state.obj_name);
                }
                state.separate_window = level.get_bool(s + "/@separate_window", false);
                state.movement.read_xml(level, s + "/movement");
                info.states.push_back(std::move(state));

                // Node paths start at the "root" element, which the attribute reader's keys leave
                // out.
                if (const corvel::xml::NodePtr node = corvel::xml::find_node(tree, "root/" + s))
                    for (const corvel::xml::NodePtr& child : node->children())
                        if (child->name() == "child")
                            if (const corvel::xml::Attribute* name = child->find_attribute("obj_name"))
                                children.push_back({m, corvel::xml::to_ansi(name->value(), tree.source_encoding())});
            }

            for (const StateChild& child : children) {
                const auto place_it = find_place_by_obj_name(BasicStrDup<char>(child.obj_name));
                const bool place_found = place_it != m_places.end() && !place_it->positions().empty();
                if (!place_found)
                    report_expectation("place_it != m_places.end()");
                // State m is stored before its children are noted, so this holds as long as the
                // two steps keep that order.
                const bool in_range = child.state_index < info.states.size();
                if (!in_range)
                    report_expectation("state_index < dyn_obj_info.states.size()");
                if (!place_found || !in_range)
                    continue;
                // A place that already belongs to another dynamic object is only reported; the
                // binding below still replaces its parent. A second window's pass finds the same
                // id and reports nothing.
                if (!place_it->parent_id().empty() && place_it->parent_id() != info.id)
                    report_expectation("place.parent_id().empty() || place.parent_id() == dyn_obj_info.id");
                // One entry per state, all at the place's first position, with the flag set only
                // where the child is shown: for 3 states and a child of state 1 the flags are 0,
                // 1, 0.
                std::vector<Position> positions(info.states.size(), place_it->positions().front());
                for (std::size_t k = 0; k < positions.size(); ++k)
                    positions[k].set_flag(k == child.state_index ? 1 : 0);
                place_it->obj_creation_data().set_parent(info.id, positions);
            }
            // Moved away last, since the child bindings above still use the record's id and state
            // count.
            m_xml_dyn_obj_infos.push_back(std::move(info));
        }
    }
}

}  // namespace kovra::game::logic
