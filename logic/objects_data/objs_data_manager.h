#pragma once
// The one place where a level finds the definitions of its objects: object data by object
// name, presentations and shadows by presentation id, light-source presentations by id. A
// manager is a handle: copies share one table set, which the object data reader fills and
// the game, the task generators and the view then only read (no lock).

#include "base/text/str_dup.h"
#include "base/base_fwd.h"
#include "logic/objects_data/pooled_name_table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {

// The kind of image that represents an object: its contour (0), its icon (1), a part of it (2);
// the play parameters name the same kinds (logic/level/play_params.h).
enum class ImageType : std::int32_t;
using RepresentationType = ImageType;

class KeysHolder;
class LightSourcePresentationData;
class ObjData;
class PresentationData;
class ShadowData;

class ObjsDataManager {
public:
    // Keyed by pooled name, in the names' alphabetical order: the same in every run, so that
    // what a seeded draw picks from a table does not depend on the pool.
    template <class Record>
    using Table = PooledNameTable<Record>;
    struct Data {
        Table<ObjData> objs;
        Table<PresentationData> presentations;
        Table<ShadowData> shadows;  // by presentation id
        Table<LightSourcePresentationData> light_source_presentations;
        // Whether the image of that name and kind can be had; set once by the object data reader.
        std::function<bool(const char*, RepresentationType)> representation_loader;
    };
    using ObjDataList = std::vector<std::shared_ptr<ObjData>>;

    ObjsDataManager();  // a new, empty table set
    explicit ObjsDataManager(std::shared_ptr<Data> data);

    [[nodiscard]] const std::shared_ptr<Data>& data() const { return m_data; }

    // Lookups: false or an empty pointer for a name that is not registered.
    [[nodiscard]] bool obj_data_exists(BasicStrDup<char> name) const;
    [[nodiscard]] std::shared_ptr<ObjData> obj_data(BasicStrDup<char> name) const;
    [[nodiscard]] bool presentation_exists(BasicStrDup<char> id) const;
    [[nodiscard]] std::shared_ptr<PresentationData> presentation_data(BasicStrDup<char> id) const;
    [[nodiscard]] bool shadow_exists(BasicStrDup<char> id) const;
    [[nodiscard]] std::shared_ptr<ShadowData> shadow_data(BasicStrDup<char> id) const;
    [[nodiscard]] std::shared_ptr<LightSourcePresentationData> light_source_presentation_data(BasicStrDup<char> id) const;
    // The same records without a pointer copy, for look-ups made per object in every frame; null
    // for a name that is not registered. Valid while the record stays registered.
    [[nodiscard]] const ObjData* find_obj_data(BasicStrDup<char> name) const;
    [[nodiscard]] const PresentationData* find_presentation_data(BasicStrDup<char> id) const;
    [[nodiscard]] const ShadowData* find_shadow_data(BasicStrDup<char> id) const;
    [[nodiscard]] const LightSourcePresentationData* find_light_source_presentation_data(BasicStrDup<char> id) const;
    // The ids of the shadows in table order.
    [[nodiscard]] std::vector<std::string> shadow_names() const;
    // The title key of a registered presentation; empty for one that is not.
    [[nodiscard]] std::string title_key_of_presentation(BasicStrDup<char> id) const;

    // Object data in table order; randomable_only leaves out records that are not randomable,
    // without_items those that are items.
    [[nodiscard]] ObjDataList objs_data_list(bool randomable_only, bool without_items) const;
    // ... that have the presentation among their own (registered or not).
    [[nodiscard]] ObjDataList objs_data_with_presentation(BasicStrDup<char> id, bool randomable_only,
                                                          bool without_items) const;
    // ... that have a registered presentation holding every one of the keys.
    [[nodiscard]] ObjDataList objs_data_with_keys(const KeysHolder& keys, bool randomable_only, bool without_items) const;
    // ... that have a registered presentation with the title key.
    [[nodiscard]] ObjDataList objs_data_with_title_key(const std::string& title_key, bool randomable_only,
                                                       bool without_items) const;
    // Every record of the kind (0 static, 1 dynamic, 2 animated, 3 compound), no filters.
    [[nodiscard]] ObjDataList objs_data_of_kind(int kind) const;

private:
    template <class Keep>
    ObjDataList select(bool randomable_only, bool without_items, Keep keep) const;

    std::shared_ptr<Data> m_data;  // never null
};

// The process's pack-file layer, null when none is registered (level loading then reads loose
// files).
[[nodiscard]] PakInterfaceBase* pak_interface();

}  // namespace kovra::game::logic
