#pragma once
// Questions asked of one object's data through the registry: its first presentation, its
// first takeable one, the one with a title key or with keys. They walk the object's
// presentation names in order and skip names that are not registered (only has_presentation
// counts those). The forms taking an object name answer false or empty, silently, for a name
// that is not registered.

#include "base/text/str_dup.h"

#include <memory>
#include <string>

namespace kovra::game::logic {

class KeysHolder;
class ObjData;
class ObjsDataManager;
class PresentationData;

[[nodiscard]] bool has_presentation(const ObjsDataManager& manager, const ObjData& obj_data, BasicStrDup<char> id);
// Reports "!presentations_names.empty()" and gives the empty name for an object without any.
[[nodiscard]] BasicStrDup<char> first_presentation_name(const ObjsDataManager& manager, const ObjData& obj_data);
[[nodiscard]] std::shared_ptr<PresentationData> first_presentation_data(const ObjsDataManager& manager,
                                                                        const ObjData& obj_data);
[[nodiscard]] std::string first_title_key(const ObjsDataManager& manager, const ObjData& obj_data);
[[nodiscard]] std::shared_ptr<PresentationData> first_takeable_presentation_data(const ObjsDataManager& manager,
                                                                                 const ObjData& obj_data);
[[nodiscard]] bool has_takeable_presentation(const ObjsDataManager& manager, const ObjData& obj_data);
// Reports "!presentation_data->title_key.empty()" when the first takeable one has no title key.
[[nodiscard]] std::string takeable_title_key(const ObjsDataManager& manager, const ObjData& obj_data);
[[nodiscard]] BasicStrDup<char> presentation_name_with_title_key(const ObjsDataManager& manager, const ObjData& obj_data,
                                                                 const std::string& title_key);
[[nodiscard]] bool has_presentation_with_title_key(const ObjsDataManager& manager, const ObjData& obj_data,
                                                   const std::string& title_key);
// The first registered presentation holding every key (an empty set: the first registered one).
[[nodiscard]] BasicStrDup<char> presentation_name_with_key(const ObjsDataManager& manager, const ObjData& obj_data,
                                                           const KeysHolder& keys);
[[nodiscard]] bool has_presentation_with_key(const ObjsDataManager& manager, const ObjData& obj_data,
                                             const KeysHolder& keys);

// The same, by object name.
[[nodiscard]] bool has_presentation(const ObjsDataManager& manager, BasicStrDup<char> obj_name, BasicStrDup<char> id);
[[nodiscard]] BasicStrDup<char> first_presentation_name(const ObjsDataManager& manager, BasicStrDup<char> obj_name);
[[nodiscard]] std::shared_ptr<PresentationData> first_presentation_data(const ObjsDataManager& manager,
                                                                        BasicStrDup<char> obj_name);
[[nodiscard]] std::string first_title_key(const ObjsDataManager& manager, BasicStrDup<char> obj_name);
[[nodiscard]] bool has_takeable_presentation(const ObjsDataManager& manager, BasicStrDup<char> obj_name);
[[nodiscard]] BasicStrDup<char> presentation_name_with_title_key(const ObjsDataManager& manager,
                                                                 BasicStrDup<char> obj_name, const std::string& title_key);
[[nodiscard]] bool has_presentation_with_title_key(const ObjsDataManager& manager, BasicStrDup<char> obj_name,
                                                   const std::string& title_key);
[[nodiscard]] BasicStrDup<char> presentation_name_with_key(const ObjsDataManager& manager, BasicStrDup<char> obj_name,
                                                           const KeysHolder& keys);
[[nodiscard]] bool has_presentation_with_key(const ObjsDataManager& manager, BasicStrDup<char> obj_name,
                                             const KeysHolder& keys);

}  // namespace kovra::game::logic
