/*
 * Counts taken objects two by two. The parity of m_take_counter tells whether an object opens or
 * closes a pair, and m_num_left falls only when a pair closes. In the titles mode each variant is
 * an element of its own; in the num mode one element stands for all pairs. take_element does not
 * compare the two objects; is_pair is the test for that. Hints are gathered as sets of objects by
 * hint_variants, from which hint_objs draws one or two.
 */
#include "logic/tasks/tasks_list_pairs.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/task_element_queries.h"
#include "platform/random.h"

namespace kovra::game::logic {

namespace {

const Factory<TasksListPairs, 3> tasks_list_pairs_factory("class kovra::game::logic::TasksListPairs");

constexpr std::uint8_t pairs_version = 0;
constexpr std::size_t smallest_pair_text = 4;  // its length word

}  // namespace

void TasksListPairs::add_variant(std::string title_key)
{
    m_variants.push_back(std::move(title_key));
    // Keeps the pair count in step with the variants: three calls add three titles and raise
    // m_num_left by 3.
    ++m_num_left;
}

// Two objects with the same title but different keys are a pair in the titles mode and none in the
// num mode.
bool TasksListPairs::is_pair(const PresentationData& a, const PresentationData& b) const
{
    const ProfileScope scope("TasksListPairs::is_pair");
    switch (m_task_mode) {
    case TaskMode::titles:
        return a.title_key == b.title_key;
    case TaskMode::num:
        return a.title_key == b.title_key && a.keys == b.keys;
    }
    (void)report_expectation("false");
    return false;
}

std::uint32_t TasksListPairs::size() const
{
    return m_task_mode == TaskMode::titles ? static_cast<std::uint32_t>(m_variants.size()) : 1;
}

std::uint32_t TasksListPairs::num_needed(std::uint32_t index) const
{
    if (is_taken(index))
        return 0;
    switch (m_task_mode) {
    case TaskMode::titles:
        return 2;
    case TaskMode::num:
        // Counts objects, not pairs: 3 pairs left give 6. The first object of a pair leaves
        // m_num_left alone, so the answer stays 6 until the second is taken. The sign test keeps a
        // negative count from becoming a huge unsigned number.
        return m_num_left > 0 ? 2 * static_cast<std::uint32_t>(m_num_left) : 0;
    }
    (void)report_expectation("false");
    return 0;
}

bool TasksListPairs::is_takeable(MaterialObj& obj)
{
    if (!obj_is_complete(obj))
        return false;
    // Without titles to compare, each complete object is accepted while pairs are left; whether
    // two of them fit together is not decided here.
    if (m_task_mode != TaskMode::titles)
        return m_num_left > 0;
    const auto presentation = presentation_of(obj);
    if (!presentation)
        return false;
    const std::string key = presentation->title_key.str();
    for (std::uint32_t i = 0; i < m_variants.size(); ++i) {
        if (m_variants[i] == key && is_active(i))
            return true;
    }
    return false;
}

std::int32_t TasksListPairs::take_element(MaterialObj& obj)
{
    // Steps for every object, before any test. From 0 the first take gives 1, which is odd and
    // ends at once; the second gives 2 and closes the pair.
    ++m_take_counter;
    if (m_take_counter % 2 == 1)
        return -1;  // the first object of a pair
    if (m_task_mode != TaskMode::titles) {
        KOVRA_EXPECT(m_num_left > 0);
        --m_num_left;
        // With 2 pairs left the count drops to 1 and the answer is -1; closing the last pair gives
        // 0, the index of the only element.
        return m_num_left > 0 ? -1 : 0;
    }
    // The element is found from the second object alone.
    const std::int32_t index = element_for_obj(obj);
    // The counter has already moved on here, so after this answer the next object opens a new
    // pair, while m_num_left is unchanged.
    if (index < 0 || !is_active(static_cast<std::uint32_t>(index)))
        return -1;
    KOVRA_EXPECT(m_num_left > 0);
    --m_num_left;
    return index;
}

void TasksListPairs::matching_elements(MaterialObj& obj, std::vector<std::uint32_t>& result)
{
    result.clear();
    if (m_task_mode != TaskMode::titles) {
        // A mode that is neither titles nor num matches nothing.
        if (m_task_mode == TaskMode::num && m_num_left > 0)
            result.push_back(0);
        return;
    }
    const auto presentation = presentation_of(obj);
    if (!presentation)
        return;
    const std::string key = presentation->title_key.str();
    for (std::uint32_t i = 0; i < m_variants.size(); ++i) {
        if (!is_taken(i) && m_variants[i] == key)
            result.push_back(i);
    }
}

// Uses the same condition as add_title_variant, so a count of 2 or more here means that the
// variant can be built there.
std::size_t TasksListPairs::count_title_objects(const LevelObjs& objs, const std::string& title_key, bool takeable_only)
{
    std::size_t count = 0;
    for_each_material_obj(objs, [&](const std::shared_ptr<MaterialObj>& obj) {
        if ((!takeable_only || is_takeable(*obj)) && title_key_of(*obj).str() == title_key)
            ++count;
    });
    return count;
}

void TasksListPairs::add_title_variant(const LevelObjs& objs, const std::string& title_key, bool takeable_only,
                                       std::vector<MaterialObjs>& variants)
{
    MaterialObjs variant;
    for_each_material_obj(objs, [&](const std::shared_ptr<MaterialObj>& obj) {
        if ((!takeable_only || is_takeable(*obj)) && title_key_of(*obj).str() == title_key)
            variant.push_back(obj);
    });
    // Fewer than two objects make no pair: that is reported and nothing is appended, so a title's
    // variant holds at least two.
    if (!KOVRA_EXPECT(variant.size() >= 2))
        return;
    variants.push_back(std::move(variant));
}

std::vector<TasksList::MaterialObjs> TasksListPairs::hint_variants(const LevelObjs& objs)
{
    std::vector<MaterialObjs> variants;
    if (!output_group_1_cur().empty()) {
        // While a bonus task runs, the hint shows its lowest element, takeable or not.
        const std::uint32_t bonus_element = *output_group_1_cur().begin();
        add_title_variant(objs, bonus_element < m_variants.size() ? m_variants[bonus_element] : std::string(), false,
                          variants);
        return variants;
    }
    // A compound part is a hint of its own, so its variant holds a single object; this is why
    // hint_objs has to cope with a size of 1.
    for_each_material_obj(objs, [&](const std::shared_ptr<MaterialObj>& obj) {
        if (is_compound_part_obj(*obj))
            variants.push_back({obj});
    });
    if (m_task_mode == TaskMode::titles) {
        for (std::uint32_t i = 0; i < m_variants.size(); ++i) {
            // A pair found has nothing left to show; a pair whose objects are held back (a
            // bonus task's, say) has nothing to show now. Only a title the level lacks a pair of
            // is a fault of its data.
            if (is_taken(i) || (count_title_objects(objs, m_variants[i], true) < 2 &&
                                count_title_objects(objs, m_variants[i], false) >= 2))
                continue;
            // Reached with two or more takeable objects, or with fewer than two objects of the
            // title in all. One takeable out of three is skipped above; a single object in all
            // comes here and is reported.
            add_title_variant(objs, m_variants[i], true, variants);
        }
    } else if (m_task_mode == TaskMode::num) {
        KOVRA_EXPECT((int)m_num_left >= 0);
        MaterialObjs candidates;
        for_each_material_obj(objs, [&](const std::shared_ptr<MaterialObj>& obj) {
            // Objects without presentation data are left out here, which lets the loops below
            // dereference presentation_of without a test.
            if (!is_dynamic_obj(*obj) && presentation_of(*obj))
                candidates.push_back(obj);
        });
        for (std::size_t a = 0; a < candidates.size(); ++a) {
            // Starting after a gives each couple once and never an object with itself: three
            // candidates are compared as 0-1, 0-2 and 1-2.
            for (std::size_t b = a + 1; b < candidates.size(); ++b) {
                if (is_pair(*presentation_of(*candidates[a]), *presentation_of(*candidates[b])))
                    variants.push_back({candidates[a], candidates[b]});
            }
        }
    }
    return variants;
}

void TasksListPairs::hint_objs(const LevelObjs& objs, MaterialObjs& result)
{
    result.clear();
    const std::vector<MaterialObjs> variants = hint_variants(objs);
    if (!KOVRA_EXPECT(!variants.empty()))
        return;
    // The modulo needs the list to be non-empty, which was tested above. A title with five objects
    // counts as one variant, just like a single couple.
    const MaterialObjs& variant = variants[static_cast<std::size_t>(platform::rand()) % variants.size()];
    result.push_back(variant.front());
    // The first object is fixed, and the second comes from the rest, so they never coincide: with
    // 4 objects the index is 1 plus a remainder of 0 to 2, that is 1 to 3.
    if (variant.size() >= 2)
        result.push_back(variant[1 + static_cast<std::size_t>(platform::rand()) % (variant.size() - 1)]);
}

void TasksListPairs::save(io::OStream& out) const
{
    io::write_pod<1>(out, pairs_version);
    save_base(out);
    io::write_u32(out, static_cast<std::uint32_t>(m_task_mode));
    io::write_container(out, m_variants, [](io::OStream& o, const std::string& key) { io::write_string(o, key); });
    io::write_pod<4>(out, m_num_left);
    // Saved so that a game stored between the two objects of a pair goes on with the second one
    // after loading.
    io::write_u32(out, m_take_counter);
}

void TasksListPairs::load(io::IStream& in)
{
    std::uint8_t read_version = 0;
    io::read_pod<1>(in, read_version);
    load_base(in);
    // Starts from the present mode, so the cast below has a defined value even if the read stores
    // nothing.
    std::uint32_t mode = static_cast<std::uint32_t>(m_task_mode);
    io::read_u32(in, mode);
    m_task_mode = static_cast<TaskMode>(mode);
    io::read_container(
        in, m_variants,
        [](io::IStream& i) {
            std::string key;
            io::read_string(i, key);
            return key;
        },
        smallest_pair_text);
    io::read_pod<4>(in, m_num_left);
    io::read_u32(in, m_take_counter);
}

}  // namespace kovra::game::logic
