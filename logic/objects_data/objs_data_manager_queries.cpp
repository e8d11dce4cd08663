/*
 * Answers questions about the presentations of one object by walking its list of names and looking
 * each up in the manager. Most searches go through first_registered with a different test, and the
 * yes/no forms ask whether the matching search found something. The functions for the first
 * presentation differ: they take the first name as it stands and do not go on to the next. Each
 * form that takes an object name finds the record through by_name and then runs the form that
 * takes a record, so the rules are written once.
 */
#include "logic/objects_data/objs_data_manager_queries.h"

#include "base/log/report.h"
#include "logic/objects_data/keys_holder.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"

#include <algorithm>
#include <vector>

namespace kovra::game::logic {

namespace {

// The first registered presentation of the object that satisfies `wanted`, or null.
template <class Wanted>
std::shared_ptr<PresentationData> first_registered(const ObjsDataManager& manager, const ObjData& obj_data,
                                                   Wanted wanted)
{
    // The order of the names decides which match wins. With names a, b, c, where a is not
    // registered, b fails the test and c passes, the result is c. The registration check stands
    // before the test because the test dereferences the record.
    for (const BasicStrDup<char>& name : obj_data.presentations_names())
        if (const auto presentation = manager.presentation_data(name); presentation && wanted(*presentation))
            return presentation;
    return nullptr;
}

// Turns a failed search into the empty name. The yes/no forms test that name for emptiness, so a
// matching presentation whose own id is empty counts as not found there.
BasicStrDup<char> id_of(const std::shared_ptr<PresentationData>& presentation)
{
    return presentation ? presentation->id : BasicStrDup<char>();
}

// Runs the record form of a query for a registered object, else gives the fallback.
template <class Result, class Query>
Result by_name(const ObjsDataManager& manager, BasicStrDup<char> obj_name, Result fallback, Query query)
{
    // Result is deduced from the fallback alone, so callers must pass a fallback of the exact
    // return type, such as an empty BasicStrDup<char>, not a bare pair of braces.
    if (!manager.obj_data_exists(obj_name))
        return fallback;
    // The pointer is checked as well as the name, so an entry without a record also ends in the
    // fallback.
    const auto obj_data = manager.obj_data(obj_name);
    return obj_data ? query(*obj_data) : fallback;
}

}  // namespace

// The manager is left unused on purpose of the rule: only the object's own list counts, whether or
// not the id is registered.
bool has_presentation(const ObjsDataManager&, const ObjData& obj_data, BasicStrDup<char> id)
{
    // The list is kept in a local so that both iterators given to find belong to the same
    // container.
    const auto names = obj_data.presentations_names();
    return std::find(names.begin(), names.end(), id) != names.end();
}

BasicStrDup<char> first_presentation_name(const ObjsDataManager&, const ObjData& obj_data)
{
    const auto presentations_names = obj_data.presentations_names();
    // Calling front on an empty list is undefined, so an object without names is reported and
    // answered here.
    if (!KOVRA_EXPECT(!presentations_names.empty()))
        return {};
    return presentations_names.front();
}

// Looks up the first name only. With names a, b, where only b is registered, the result is null,
// while the searches through first_registered would go on to b.
std::shared_ptr<PresentationData> first_presentation_data(const ObjsDataManager& manager, const ObjData& obj_data)
{
    return manager.presentation_data(first_presentation_name(manager, obj_data));
}

std::string first_title_key(const ObjsDataManager& manager, const ObjData& obj_data)
{
    const auto presentation = first_presentation_data(manager, obj_data);
    return presentation ? presentation->title_key.str() : std::string();
}

std::shared_ptr<PresentationData> first_takeable_presentation_data(const ObjsDataManager& manager,
                                                                   const ObjData& obj_data)
{
    return first_registered(manager, obj_data, [](const PresentationData& p) { return p.takeable; });
}

bool has_takeable_presentation(const ObjsDataManager& manager, const ObjData& obj_data)
{
    return first_takeable_presentation_data(manager, obj_data) != nullptr;
}

// Unlike first_title_key, this reads the first presentation that can be taken, which may stand
// later in the list.
std::string takeable_title_key(const ObjsDataManager& manager, const ObjData& obj_data)
{
    const auto presentation_data = first_takeable_presentation_data(manager, obj_data);
    // The order of the two tests matters: an object with nothing takeable returns empty without a
    // report, and only a takeable presentation with an empty title key is reported.
    if (!presentation_data || !KOVRA_EXPECT(!presentation_data->title_key.empty()))
        return {};
    return presentation_data->title_key.str();
}

// The text must match exactly. An empty title_key is not special: it finds the first registered
// presentation whose own key is empty.
BasicStrDup<char> presentation_name_with_title_key(const ObjsDataManager& manager, const ObjData& obj_data,
                                                   const std::string& title_key)
{
    return id_of(first_registered(manager, obj_data,
                                  [&](const PresentationData& p) { return p.title_key.str() == title_key; }));
}

bool has_presentation_with_title_key(const ObjsDataManager& manager, const ObjData& obj_data,
                                     const std::string& title_key)
{
    return !presentation_name_with_title_key(manager, obj_data, title_key).empty();
}

// One presentation must hold all the keys by itself; keys spread over two presentations of the
// object do not make a match.
BasicStrDup<char> presentation_name_with_key(const ObjsDataManager& manager, const ObjData& obj_data,
                                             const KeysHolder& keys)
{
    return id_of(first_registered(manager, obj_data, [&](const PresentationData& p) { return p.keys.contains_all(keys); }));
}

bool has_presentation_with_key(const ObjsDataManager& manager, const ObjData& obj_data, const KeysHolder& keys)
{
    return !presentation_name_with_key(manager, obj_data, keys).empty();
}

// The lambda passes an ObjData, which selects the overload for records, so this does not call
// itself. The other functions below work the same way.
bool has_presentation(const ObjsDataManager& manager, BasicStrDup<char> obj_name, BasicStrDup<char> id)
{
    return by_name(manager, obj_name, false, [&](const ObjData& d) { return has_presentation(manager, d, id); });
}

// Silent only for an unknown object. A registered object with no names still reaches the
// expectation in the record form.
BasicStrDup<char> first_presentation_name(const ObjsDataManager& manager, BasicStrDup<char> obj_name)
{
    return by_name(manager, obj_name, BasicStrDup<char>(),
                   [&](const ObjData& d) { return first_presentation_name(manager, d); });
}

std::shared_ptr<PresentationData> first_presentation_data(const ObjsDataManager& manager, BasicStrDup<char> obj_name)
{
    return by_name(manager, obj_name, std::shared_ptr<PresentationData>(),
                   [&](const ObjData& d) { return first_presentation_data(manager, d); });
}

std::string first_title_key(const ObjsDataManager& manager, BasicStrDup<char> obj_name)
{
    return by_name(manager, obj_name, std::string(), [&](const ObjData& d) { return first_title_key(manager, d); });
}

bool has_takeable_presentation(const ObjsDataManager& manager, BasicStrDup<char> obj_name)
{
    return by_name(manager, obj_name, false, [&](const ObjData& d) { return has_takeable_presentation(manager, d); });
}

BasicStrDup<char> presentation_name_with_title_key(const ObjsDataManager& manager, BasicStrDup<char> obj_name,
                                                   const std::string& title_key)
{
    return by_name(manager, obj_name, BasicStrDup<char>(),
                   [&](const ObjData& d) { return presentation_name_with_title_key(manager, d, title_key); });
}

bool has_presentation_with_title_key(const ObjsDataManager& manager, BasicStrDup<char> obj_name,
                                     const std::string& title_key)
{
    return by_name(manager, obj_name, false,
                   [&](const ObjData& d) { return has_presentation_with_title_key(manager, d, title_key); });
}

BasicStrDup<char> presentation_name_with_key(const ObjsDataManager& manager, BasicStrDup<char> obj_name,
                                             const KeysHolder& keys)
{
    return by_name(manager, obj_name, BasicStrDup<char>(),
                   [&](const ObjData& d) { return presentation_name_with_key(manager, d, keys); });
}

bool has_presentation_with_key(const ObjsDataManager& manager, BasicStrDup<char> obj_name, const KeysHolder& keys)
{
    return by_name(manager, obj_name, false,
                   [&](const ObjData& d) { return has_presentation_with_key(manager, d, keys); });
}

}  // namespace kovra::game::logic
