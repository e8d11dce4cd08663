/*
 * Turns the texts of two settings into enum values and moves the play parameters through object
 * streams. The text lookups share one table search, where the position of a name is the enum's
 * number. Saving and loading walk the same fields in the same order, ending with the three bonus
 * records, which write and read themselves; a field added on one side must be added at the same
 * place on the other.
 */
#include "logic/play_params.h"

#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/report.h"
#include "logic/necessary_objects.h"

#include <array>
#include <string>

namespace kovra::game::logic {

namespace {

// The position is cast to ImageType, so "contour" is 0 and "part" is 2. Reordering the names would
// change what the texts mean.
constexpr std::array<std::string_view, 3> image_type_names = {"contour", "icon", "part"};
constexpr std::array<std::string_view, 2> task_mode_names = {"titles", "num"};

// The index of the exact name in the table; -1 when none matches.
template <std::size_t N>
int index_of(const std::array<std::string_view, N>& names, std::string_view text)
{
    // The comparison is exact, case included: "icon" gives 1 in the image table, "Icon" gives -1.
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

ImageType image_type_from_str(std::string_view text)
{
    const int index = index_of(image_type_names, text);
    // An unknown text ends in an exception that carries it, so the cast below gets an index from 0
    // to 2.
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

// The bonus records exist from the start because save calls them without a null check.
PlayParams::PlayParams()
    : bonus_group_params(std::make_shared<BonusGroupParams>()),
      bonus_good_clicks_params(std::make_shared<BonusGoodClicksParams>()),
      bonus_without_tips_params(std::make_shared<BonusWithoutTipsParams>())
{
}

void PlayParams::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, static_cast<std::int32_t>(play_mode));
    io::write_pod<4>(out, random_filling_percentage);
    io::write_pod<4>(out, not_everpresent_objects_percentage);
    io::write_shared(out, necessary_objects);
    // A second version byte stands before the two strings of the necessary action; load has to
    // step over it there.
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
    // The version is read to move the stream on; its value selects nothing.
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    auto mode = static_cast<std::int32_t>(play_mode);
    io::read_pod<4>(in, mode);
    play_mode = static_cast<PlayMode>(mode);
    io::read_pod<4>(in, random_filling_percentage);
    io::read_pod<4>(in, not_everpresent_objects_percentage);
    io::read_shared(in, necessary_objects);
    io::read_pod<1>(in, version);
    io::read_string(in, necessary_action.title_key);
    io::read_string(in, necessary_action.dyn_obj_id);
    io::read_string(in, tasks_list_title_key);
    // Fresh records: copies of this record that shared the old ones keep their values.
    bonus_group_params = std::make_shared<BonusGroupParams>();
    bonus_good_clicks_params = std::make_shared<BonusGoodClicksParams>();
    bonus_without_tips_params = std::make_shared<BonusWithoutTipsParams>();
    bonus_group_params->load(in);
    bonus_good_clicks_params->load(in);
    bonus_without_tips_params->load(in);
}

}  // namespace kovra::game::logic
