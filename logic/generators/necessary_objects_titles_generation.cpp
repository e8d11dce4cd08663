/*
 * Moves places one way, from the undecided list to the used list, while given titles shown by the
 * objects put down move into the task. Each object brings in at most one given title. Given titles
 * have to be dealt with before random ones are drawn, and the list of filler objects is built once
 * the task is full, then consumed as places are filled. Place indices are positions in
 * m_places_left, so they hold only until the next step that decides a place.
 */
#include "logic/generators/necessary_objects_titles_generation.h"
#include "logic/generators/random_index.h"

#include "base/log/report.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "platform/random.h"
#include "platform/text.h"

#include <algorithm>

namespace kovra::game::logic {

namespace {

bool report_place_index()
{
    return report_expectation("place_index < m_places_left.size()");
}

}  // namespace

// The object data is kept by reference and must outlive this object, while the places and titles
// are taken over as working lists that shrink.
TitlesGeneration::TitlesGeneration(const ObjsDataManager& objs_data, PlaceList places, std::uint32_t task_elements_num,
                                   std::vector<std::string> given_titles)
    : m_objs_data(objs_data),
      m_places_left(std::move(places)),
      m_task_elements_num(task_elements_num),
      m_task_titles_left(std::move(given_titles))
{
}

std::vector<std::int32_t> TitlesGeneration::place_indexes(const PlaceFilter& filter) const
{
    std::vector<std::int32_t> indexes;
    for (std::size_t i = 0; i < m_places_left.size(); ++i) {
        if (filter(m_places_left[i]))
            indexes.push_back(static_cast<std::int32_t>(i));
    }
    return indexes;
}

std::int32_t TitlesGeneration::task_title_index(BasicStrDup<char> obj_name, const std::vector<bool>* used) const
{
    // The flags go by index, so a vector made before a title was removed would mark the wrong
    // titles; the size comparison catches that.
    if (used && used->size() != m_task_titles_left.size()) {
        (void)report_expectation("!used || used->size() == m_task_titles_left.size()");
        return -1;
    }
    const std::shared_ptr<ObjData> obj_data = m_objs_data.obj_data(obj_name);
    if (!KOVRA_EXPECT(obj_data))
        return -1;
    for (std::size_t i = 0; i < m_task_titles_left.size(); ++i) {
        if ((!used || !(*used)[i]) && has_presentation_with_title_key(m_objs_data, *obj_data, m_task_titles_left[i]))
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

void TitlesGeneration::use_place(std::size_t place_index, BasicStrDup<char> obj_name)
{
    if (place_index >= m_places_left.size()) {
        (void)report_place_index();
        return;
    }
    const std::int32_t title = task_title_index(obj_name, nullptr);
    // A copy, because the entry in m_places_left is erased below. A different object name already
    // on the place is reported, yet the passed name still replaces it.
    Place place = m_places_left[place_index];
    if (!(place.obj_name().empty() || place.obj_name() == obj_name))
        (void)report_expectation("place.obj_name().empty() || place.obj_name() == obj_name");
    place.set_obj_name(obj_name);
    m_used_places.push_back(std::move(place));
    m_used_obj_names.insert(obj_name);
    erase_place(m_places_left, place_index);
    // With -1 the place is decided but the task stays as it is. The wanted count is not checked
    // here, unlike in use_places, so the task can grow past it.
    if (title >= 0) {
        m_task_titles.push_back(m_task_titles_left[static_cast<std::size_t>(title)]);
        erase_swap(m_task_titles_left, static_cast<std::size_t>(title));
    }
}

void TitlesGeneration::use_filled_place(std::size_t place_index)
{
    if (place_index >= m_places_left.size()) {
        (void)report_place_index();
        return;
    }
    const Place& place = m_places_left[place_index];
    if (!KOVRA_EXPECT(!place.obj_name().empty()))
        return;
    // The name is passed by value, so use_place has its own handle when it erases the place this
    // reference points to.
    use_place(place_index, place.obj_name());
}

void TitlesGeneration::use_places(const std::vector<std::int32_t>& place_indexes)
{
    // Nothing is erased during the first pass, so the indices passed in and both flag vectors keep
    // matching their lists. An index listed twice is reported, but its place is moved just once.
    std::vector<bool> places_used(m_places_left.size(), false);
    std::vector<bool> task_used(m_task_titles_left.size(), false);
    for (const std::int32_t place_index : place_indexes) {
        if (place_index < 0 || static_cast<std::size_t>(place_index) >= m_places_left.size()) {
            (void)report_place_index();
            continue;
        }
        const auto i = static_cast<std::size_t>(place_index);
        if (places_used[i])
            (void)report_expectation("!places_used[place_index]");
        places_used[i] = true;
        const Place& place = m_places_left[i];
        if (!KOVRA_EXPECT(!place.obj_name().empty()))
            continue;
        // Passing the flags makes each place claim a title no earlier place has claimed. With
        // titles A and B and two places showing A, the first claims A and the second gets B if its
        // object shows that too, otherwise nothing.
        const std::int32_t title = task_title_index(place.obj_name(), &task_used);
        if (title < 0)
            continue;
        if (task_used[static_cast<std::size_t>(title)])
            (void)report_expectation("!task_used[task_index_]");
        task_used[static_cast<std::size_t>(title)] = true;
    }
    // Going from the end down means a removal cannot disturb the lower indices still to be
    // visited. The place is copied to the used list before it is erased.
    for (std::size_t i = m_places_left.size(); i-- > 0;) {
        if (!places_used[i])
            continue;
        const Place& place = m_places_left[i];
        if (KOVRA_EXPECT(!place.obj_name().empty())) {
            m_used_obj_names.insert(place.obj_name());
            m_used_places.push_back(place);
        }
        erase_place(m_places_left, i);
    }
    std::vector<std::int32_t> shown;
    for (std::size_t t = task_used.size(); t-- > 0;) {
        if (task_used[t])
            shown.push_back(static_cast<std::int32_t>(t));
    }
    // Signed arithmetic, since the task may already exceed the wanted count and an unsigned
    // difference would wrap. Wanted 5, task 3 and 4 shown titles give n = 2; wanted 3 and task 4
    // give -1, clamped to 0. Titles shown but not drawn stay among the given titles left.
    const std::int64_t room = std::int64_t{m_task_elements_num} - static_cast<std::int64_t>(m_task_titles.size());
    const auto n = static_cast<std::uint32_t>(std::clamp<std::int64_t>(room, 0, static_cast<std::int64_t>(shown.size())));
    std::vector<std::int32_t> joining = random_sample(shown, n);
    // The sample is sorted so that the highest index is removed first. With indices 0 and 2 of
    // three titles, removing 0 first would leave two titles and no index 2.
    std::sort(joining.begin(), joining.end());
    for (auto it = joining.rbegin(); it != joining.rend(); ++it) {
        const auto t = static_cast<std::size_t>(*it);
        m_task_titles.push_back(m_task_titles_left[t]);
        erase_swap(m_task_titles_left, t);
    }
}

void TitlesGeneration::add_given_task_element(std::size_t task_element_index)
{
    if (task_element_index >= m_task_titles_left.size()) {
        (void)report_expectation("task_element_index < m_task_titles_left.size()");
        return;
    }
    const std::string title = m_task_titles_left[task_element_index];
    std::shared_ptr<ObjData> chosen;
    std::vector<std::int32_t> places = place_indexes([&](const Place& place) {
        return !place.obj_name().empty() && has_presentation_with_title_key(m_objs_data, place.obj_name(), title);
    });
    // No placed object shows the title, so one object is drawn and empty places are then sought
    // for its keys alone. If it fits none of them, no second object is drawn.
    if (places.empty()) {
        const ObjList objs = m_objs_data.objs_data_with_title_key(title, true, true);
        if (KOVRA_EXPECT(!objs.empty())) {
            chosen = objs[random_index(objs.size())];
            places = place_indexes([&](const Place& place) {
                return place.obj_name().empty() && has_presentation_with_key(m_objs_data, *chosen, place.keys());
            });
        }
    }
    if (places.empty()) {
        static const std::string message = platform::utf8_to_ansi(
            "Не смог найти объект или подходящее пустое место для объекта из задания с title_key = ");
        (void)report_expectation((message + title).c_str());
        // Dropping the title still lowers given_task_elements_left_num, so a caller that repeats
        // until it reaches zero makes progress on failure too.
        erase_swap(m_task_titles_left, task_element_index);
        return;
    }
    const auto place = static_cast<std::size_t>(places[random_index(places.size())]);
    // `chosen` is set only when a new object is needed. Both calls look the title up again from
    // the object, so one showing two of the titles left brings in the one with the lower index.
    if (chosen)
        use_place(place, chosen->name);
    else
        use_filled_place(place);
}

bool TitlesGeneration::add_random_task_element()
{
    // With given titles left, use_place could move one of them into the task as well, and a single
    // call would add two titles.
    if (!KOVRA_EXPECT(given_task_elements_left_num() == 0))
        return false;
    const std::size_t n = m_places_left.size();
    std::vector<bool> tried(n, false);
    for (std::size_t k = 0; k < n; ++k) {
        // The r-th place not tried yet, in index order.
        std::size_t r = random_index(n - k);
        std::size_t i = 0;
        // Tried places are stepped over without using up r. With four places, place 1 tried and r
        // = 1, place 0 lowers r to 0, place 1 is skipped and place 2 is taken. No place is
        // examined twice, so the search ends after n rounds at most.
        for (;; ++i) {
            if (tried[i])
                continue;
            if (r == 0)
                break;
            --r;
        }
        tried[i] = true;
        const Place& place = m_places_left[i];
        if (!place.obj_name().empty())
            continue;
        std::vector<std::pair<BasicStrDup<char>, std::string>> titled;
        for (const auto& obj : m_objs_data.objs_data_with_keys(place.keys(), true, true)) {
            std::string title = takeable_title_key(m_objs_data, *obj);
            if (!title.empty())
                titled.emplace_back(obj->name, std::move(title));
        }
        if (titled.empty())
            continue;
        // The pair lives in `titled`, so name and title stay valid while use_place erases the
        // place. The title is pushed here because use_place adds given titles only.
        const auto& [name, title] = titled[random_index(titled.size())];
        m_task_titles.push_back(title);
        use_place(i, name);
        return true;
    }
    return false;
}

ObjList TitlesGeneration::make_objs_variants() const
{
    (void)KOVRA_EXPECT(!need_add_task_element());
    ObjList list = m_objs_data.objs_data_list(true, true);
    for (std::size_t i = list.size(); i-- > 0;) {
        const ObjData& obj = *list[i];
        // An object already on a decided place is kept even if it shows a task title. With title A
        // in the task, a used X showing A stays and an unused Y showing A goes. Titles added after
        // this call are not filtered out.
        if (m_used_obj_names.count(obj.name))
            continue;
        const bool shows_task_title = std::any_of(m_task_titles.begin(), m_task_titles.end(), [&](const std::string& t) {
            return has_presentation_with_title_key(m_objs_data, obj, t);
        });
        if (shows_task_title)
            erase_obj(list, i);
    }
    return list;
}

void TitlesGeneration::fill_places(const std::vector<std::int32_t>& place_indexes, ObjList& objs_variants,
                                   bool skip_filled_quietly)
{
    for (const std::int32_t index : place_indexes) {
        // Indices are not range-checked here, so they must come from the current m_places_left.
        // The list keeps its size throughout the loop, which keeps them valid until use_places.
        Place& place = m_places_left[static_cast<std::size_t>(index)];
        if (!place.obj_name().empty()) {
            if (!skip_filled_quietly)
                (void)report_expectation("place.obj_name().empty()");
            continue;
        }
        const std::int32_t obj_index = random_obj_for_place(m_objs_data, place, objs_variants);
        // When no variant fits, the place stays empty and use_places then drops it from the
        // undecided ones.
        if (obj_index < 0 || static_cast<std::size_t>(obj_index) >= objs_variants.size()) {
            (void)report_expectation("obj_index < objs_variants.size()");
            continue;
        }
        place.set_obj_name(objs_variants[static_cast<std::size_t>(obj_index)]->name);
        // The caller's list shrinks, so a variant placed here is not offered again to later places
        // or to later calls given the same list.
        erase_obj(objs_variants, static_cast<std::size_t>(obj_index));
    }
    use_places(place_indexes);
}

}  // namespace kovra::game::logic
