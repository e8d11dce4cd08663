/*
 * Builds one way to play a level from its description, and saves and restores it. The play mode is
 * read first because it decides which generator is made and which default title applies; the
 * generator then reads its own element and is checked against the known objects before the action
 * and the bonuses are read. The generator and the bonus records are held by shared pointers, so it
 * matters whether a method replaces such a record or fills it in place.
 */
#include "logic/level/play_params.h"

#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node_reader.h"
#include "logic/generators/necessary_objects_differences.h"
#include "logic/generators/necessary_objects_images.h"
#include "logic/generators/necessary_objects_keys.h"
#include "logic/generators/necessary_objects_pairs.h"
#include "logic/generators/necessary_objects_titles.h"
#include "platform/text.h"

#include <array>
#include <string>

namespace kovra::game::logic {

namespace {

// The position in the table is cast to ImageType, so "part" becomes the value 2; the order must
// follow the enum.
constexpr std::array<std::string_view, 3> image_type_names = {"contour", "icon", "part"};
// Tied to SearchPairsTaskMode by position in the same way: "titles" is 0 and "num" is 1.
constexpr std::array<std::string_view, 2> task_mode_names = {"titles", "num"};

// The index of the exact name in the table; -1 when none matches.
template <std::size_t N>
int index_of(const std::array<std::string_view, N>& names, std::string_view text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

// The generator of the mode, made with what the mode's constructor takes from the record.
std::shared_ptr<NecessaryObjects> make_generator(PlayMode mode, const corvel::XmlAttributesReader& xml,
                                                 const std::string& path)
{
    switch (mode) {
    case PlayMode::by_title:
        return std::make_shared<NecessaryObjectsTitles>();
    case PlayMode::search_pairs:
        // The task mode is parsed only for this play mode, so a wrong text in it does not stop a
        // level of another mode from loading.
        return std::make_shared<NecessaryObjectsPairs>(search_pairs_task_mode_from_str(xml.value(path + "/@task_mode")));
    case PlayMode::search_differences:
        return std::make_shared<NecessaryObjectsDifferences>();
    case PlayMode::by_image:
        // The image type is likewise parsed only here, and a wrong one throws before a generator
        // exists.
        return std::make_shared<NecessaryObjectsImages>(image_type_from_str(xml.value(path + "/@image_type")));
    case PlayMode::by_keys:
        return std::make_shared<NecessaryObjectsKeys>();
    default:
        return nullptr;  // the mode parser gives none of the others
    }
}

}  // namespace

ImageType image_type_from_str(std::string_view text)
{
    const int index = index_of(image_type_names, text);
    if (index < 0) {
        const std::string message = "Wrong image_type: " + std::string(text);
        throw_runtime_error({".\\logic\\PlayParams", 35, "kovra::game::logic::`anonymous-namespace'::image_type_from_str"},
                            message.c_str());
    }
    return static_cast<ImageType>(index);
}

SearchPairsTaskMode search_pairs_task_mode_from_str(std::string_view text)
{
    const int index = index_of(task_mode_names, text);
    if (index < 0) {
        const std::string message = "Wrong task_mode: " + std::string(text);
        throw_runtime_error(
            {".\\logic\\PlayParams", 45, "kovra::game::logic::`anonymous-namespace'::search_pairs_task_mode_from_str"},
            message.c_str());
    }
    return static_cast<SearchPairsTaskMode>(index);
}

// Makes the three bonus records at once, so load_xml() and save() can use the pointers without a
// null test.
PlayParams::PlayParams()
    : bonus_group_params(std::make_shared<BonusGroupParams>()),
      bonus_good_clicks_params(std::make_shared<BonusGoodClicksParams>()),
      bonus_without_tips_params(std::make_shared<BonusWithoutTipsParams>())
{
}

// The test for a play mode comes before the first assignment, which is why false leaves the record
// unchanged. A throw further down does not undo the fields already set. For the path
// "level/play_params1" the attributes lie under that path and the generator's element under
// "root/level/play_params1/necessary_objects".
bool PlayParams::load_xml(const ObjsDataManager& objs_data, const std::string& level_file_path,
                          const corvel::XmlAttributesReader& xml, std::string_view path)
{
    const std::string base(path);
    if (!xml.exists(base + "/@play_mode"))
        return false;
    play_mode = play_mode_from_str(xml.value(base + "/@play_mode"));
    random_filling_percentage = xml.get_float(base + "/@random_filling_percentage", 0.0f);
    // A missing attribute is reported but does not stop loading. The value then becomes 0, not the
    // 100 of a fresh record.
    if (!xml.exists(base + "/@not_everpresent_objects_percentage"))
        (void)report_expectation(R"(xml_reader.exists(path + "/@not_everpresent_objects_percentage"))");
    not_everpresent_objects_percentage = xml.get_float(base + "/@not_everpresent_objects_percentage", 0.0f);

    tasks_list_title_key = xml.value(base + "/@tasks_list_title_key");
    // Only pairs and differences have a default title; in the other modes an empty key stays
    // empty.
    if (tasks_list_title_key.empty()) {
        if (play_mode == PlayMode::search_pairs)
            tasks_list_title_key = "menu/tasks_lists/pairs";
        else if (play_mode == PlayMode::search_differences)
            tasks_list_title_key = "menu/tasks_lists/differences";
    }

    // A new generator replaces the old pointer, so copies of this record made earlier keep theirs.
    necessary_objects = make_generator(play_mode, xml, base);
    if (necessary_objects) {
        // The description is opened again as a node tree, because the generator reads elements and
        // `xml` gives only values by path.
        const corvel::xml::XmlNodeReader level(level_file_path);
        necessary_objects->load_xml(level, "root/" + base + "/necessary_objects");
        // Must follow the generator's load_xml(), which gives it the objects to check.
        if (!necessary_objects->check_objs_data(objs_data)) {
            // Static, so the text is converted once, the first time the check fails.
            static const std::string message = platform::utf8_to_ansi("Объекты задания - не корректны");
            throw_runtime_error({".\\logic\\PlayParams", 170, "kovra::game::logic::PlayParams::load_xml"}, message.c_str());
        }
    }

    necessary_action.title_key = xml.value(base + "/necessary_action/@title_key");
    necessary_action.dyn_obj_id = xml.value(base + "/necessary_action/@dyn_obj_id");
    // The bonus records are filled in place, unlike in load(), so a copy that shares them sees the
    // new values as well.
    bonus_group_params->load_xml(xml, base + "/BonusGroupParams");
    bonus_good_clicks_params->load_xml(xml, base + "/BonusGoodClicksParams");
    bonus_without_tips_params->load_xml(xml, base + "/BonusWithoutTipsParams");
    return true;
}

// Fields are written without names or lengths of their own, so load() depends on this exact order
// and on these widths.
void PlayParams::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, static_cast<std::int32_t>(play_mode));
    io::write_pod<4>(out, random_filling_percentage);
    io::write_pod<4>(out, not_everpresent_objects_percentage);
    io::write_shared(out, necessary_objects);
    // This second version byte belongs to the necessary action, whose two texts follow.
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_string(out, necessary_action.title_key);
    io::write_string(out, necessary_action.dyn_obj_id);
    io::write_string(out, tasks_list_title_key);
    bonus_group_params->save(out);
    bonus_good_clicks_params->save(out);
    bonus_without_tips_params->save(out);
}

void PlayParams::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    // The enum passes through an integer of the stored width, the counterpart of the cast in
    // save().
    auto mode = static_cast<std::int32_t>(play_mode);
    io::read_pod<4>(in, mode);
    play_mode = static_cast<PlayMode>(mode);
    io::read_pod<4>(in, random_filling_percentage);
    io::read_pod<4>(in, not_everpresent_objects_percentage);
    io::read_shared(in, necessary_objects);
    // Takes the action's own version byte into the same variable. Leaving this read out would
    // shift all that follows by one byte.
    io::read_pod<1>(in, version);
    io::read_string(in, necessary_action.title_key);
    io::read_string(in, necessary_action.dyn_obj_id);
    io::read_string(in, tasks_list_title_key);
    // Fresh records: copies of this record that shared the old ones keep their values.
    bonus_group_params = std::make_shared<BonusGroupParams>();
    // The new records must be in place before the loads below, which write through these pointers.
    bonus_good_clicks_params = std::make_shared<BonusGoodClicksParams>();
    bonus_without_tips_params = std::make_shared<BonusWithoutTipsParams>();
    bonus_group_params->load(in);
    bonus_good_clicks_params->load(in);
    bonus_without_tips_params->load(in);
}

}  // namespace kovra::game::logic
