/*
 * Answers look-ups and list queries on the shared table set that m_data points to. Single look-ups
 * go straight to one table, either as a shared pointer through find_in or as a raw pointer through
 * the table's own record call. The list queries all run through select, which walks the object
 * table in order, applies the two common filters and then a test passed in by the caller. The
 * tests about presentations call the query functions and hand them this manager, so objects and
 * presentations come from the same tables. Nothing here adds or changes a record.
 */
#include "logic/objects_data/objs_data_manager.h"

#include "base/files/pak_interface.h"
#include "logic/objects_data/light_source_presentation_data.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/shadow_data.h"

namespace kovra::game::logic {

namespace {

// Uses find, not the index operator, so asking for an unknown name gives null and leaves no empty
// entry behind in the shared table.
template <class Record>
std::shared_ptr<Record> find_in(const ObjsDataManager::Table<Record>& table, BasicStrDup<char> name)
{
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second;
}

}  // namespace

ObjsDataManager::ObjsDataManager() : m_data(std::make_shared<Data>()) {}

// A null argument is replaced by a new, empty table set. This keeps m_data non-null, which the
// methods rely on when they dereference it without a check.
ObjsDataManager::ObjsDataManager(std::shared_ptr<Data> data) : m_data(data ? std::move(data) : std::make_shared<Data>())
{
}

bool ObjsDataManager::obj_data_exists(BasicStrDup<char> name) const
{
    return m_data->objs.contains(name);
}

std::shared_ptr<ObjData> ObjsDataManager::obj_data(BasicStrDup<char> name) const
{
    return find_in(m_data->objs, name);
}

bool ObjsDataManager::presentation_exists(BasicStrDup<char> id) const
{
    return m_data->presentations.contains(id);
}

std::shared_ptr<PresentationData> ObjsDataManager::presentation_data(BasicStrDup<char> id) const
{
    return find_in(m_data->presentations, id);
}

bool ObjsDataManager::shadow_exists(BasicStrDup<char> id) const
{
    return m_data->shadows.contains(id);
}

std::shared_ptr<ShadowData> ObjsDataManager::shadow_data(BasicStrDup<char> id) const
{
    return find_in(m_data->shadows, id);
}

std::shared_ptr<LightSourcePresentationData> ObjsDataManager::light_source_presentation_data(BasicStrDup<char> id) const
{
    return find_in(m_data->light_source_presentations, id);
}

const ObjData* ObjsDataManager::find_obj_data(BasicStrDup<char> name) const
{
    return m_data->objs.record(name);
}

const PresentationData* ObjsDataManager::find_presentation_data(BasicStrDup<char> id) const
{
    return m_data->presentations.record(id);
}

const ShadowData* ObjsDataManager::find_shadow_data(BasicStrDup<char> id) const
{
    return m_data->shadows.record(id);
}

const LightSourcePresentationData* ObjsDataManager::find_light_source_presentation_data(BasicStrDup<char> id) const
{
    return m_data->light_source_presentations.record(id);
}

// The names are copied out as text, so the result stays usable when the table changes later.
std::vector<std::string> ObjsDataManager::shadow_names() const
{
    std::vector<std::string> names;
    names.reserve(m_data->shadows.size());
    for (const auto& [name, shadow] : m_data->shadows)
        names.push_back(name.str());
    return names;
}

// An empty result has two meanings: the id is not registered, or its presentation has an empty
// title key. Use presentation_exists to tell them apart.
std::string ObjsDataManager::title_key_of_presentation(BasicStrDup<char> id) const
{
    const auto presentation = presentation_data(id);
    return presentation ? presentation->title_key.str() : std::string();
}

// The null test comes first because both filters and keep dereference the record. The filters add
// up: with both flags set, a record that is randomable but also an item is left out. The cheaper
// flag tests run before keep, which may walk all presentations of the object.
template <class Keep>
ObjsDataManager::ObjDataList ObjsDataManager::select(bool randomable_only, bool without_items, Keep keep) const
{
    ObjDataList list;
    for (const auto& [name, record] : m_data->objs) {
        if (!record || (randomable_only && !record->randomable) || (without_items && record->item))
            continue;
        if (keep(*record))
            list.push_back(record);
    }
    return list;
}

ObjsDataManager::ObjDataList ObjsDataManager::objs_data_list(bool randomable_only, bool without_items) const
{
    return select(randomable_only, without_items, [](const ObjData&) { return true; });
}

// Compares the id with the object's own list of names only, so an object is listed even when that
// presentation has no record in the tables.
ObjsDataManager::ObjDataList ObjsDataManager::objs_data_with_presentation(BasicStrDup<char> id, bool randomable_only,
                                                                          bool without_items) const
{
    return select(randomable_only, without_items,
                  [&](const ObjData& record) { return has_presentation(*this, record, id); });
}

// Here the presentation records are needed, so the query gets this manager and ignores names that
// are not registered.
ObjsDataManager::ObjDataList ObjsDataManager::objs_data_with_keys(const KeysHolder& keys, bool randomable_only,
                                                                  bool without_items) const
{
    return select(randomable_only, without_items,
                  [&](const ObjData& record) { return has_presentation_with_key(*this, record, keys); });
}

ObjsDataManager::ObjDataList ObjsDataManager::objs_data_with_title_key(const std::string& title_key,
                                                                       bool randomable_only, bool without_items) const
{
    return select(randomable_only, without_items,
                  [&](const ObjData& record) { return has_presentation_with_title_key(*this, record, title_key); });
}

// Passes false for both filters, so items and records that are not randomable are included. A kind
// that no record has gives an empty list.
ObjsDataManager::ObjDataList ObjsDataManager::objs_data_of_kind(int kind) const
{
    return select(false, false, [kind](const ObjData& record) { return record.kind == kind; });
}

PakInterfaceBase* pak_interface()
{
    return registered_pak_interface();
}

}  // namespace kovra::game::logic
