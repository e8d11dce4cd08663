#pragma once
// Loads the definitions of the level objects into one shared table set: the common object
// files once at start-up (again when the editor reloads), and each level's own objects,
// shadows and light-source files. Names met again refresh the registered records in place, so
// every holder of a record sees the new data. It also keeps the masks of the objects (stored
// together in "data/logic/objects/mask_data.dat"), the scale factors of presentations and the
// contour images, hands out the images that represent objects (icons, parts, contours, shadows)
// and writes a level's objects and shadows files for the level editor.
//
// This is the game data core's reader, kept in the core's namespace, but it lives beside the
// level object model: it builds that model's records and registry, and the core layer may not
// include the logic layer.

#include "base/text/str_dup.h"
#include "core/skin/argb_image.h"
#include "logic/objects_data/obj_data_state.h"
#include "logic/objects_data/objs_data_manager.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kovra::game::logic {
class ObjData;
class PresentationData;
class ShadowData;
struct LevelDataFiles;
}  // namespace kovra::game::logic

namespace kovra::game::core {

class MaskData;

// Names of the level's objects, presentations and shadows, in alphabetical order.
using NameSet = std::set<BasicStrDup<char>, StrDupTextLess>;
using ObjDataList = std::vector<std::shared_ptr<logic::ObjData>>;
using PresentationDataList = std::vector<std::shared_ptr<logic::PresentationData>>;
using ShadowDataList = std::vector<std::shared_ptr<logic::ShadowData>>;

class ObjsDataReader {
public:
    ObjsDataReader();
    ~ObjsDataReader();
    ObjsDataReader(const ObjsDataReader&) = delete;
    ObjsDataReader& operator=(const ObjsDataReader&) = delete;

    // The table set every level's ObjsDataManager shares; never replaced.
    [[nodiscard]] std::shared_ptr<logic::ObjsDataManager::Data> data() const { return m_data; }

    // Forgets the contour images, then reads "scalings.dat" (first, so that every presentation
    // is scaled), "Static.xml", "Animated.xml", "Compound.xml", "shadows.xml" and
    // "light_sources.xml" of the objects folder ("data/@objects_folder") and, with_masks, the
    // mask data file. A missing file is reported; an animated or compound file that cannot be
    // opened ends the reading with std::runtime_error("Cannot open<path>"); a damaged
    // "scalings.dat" or mask data file with a kovra::io::Failure naming the file.
    void read_common_objs(bool with_masks);
    // A level's own files; a file that cannot be opened contributes nothing.
    void read_objs_files(const std::string& objs_file, const std::string& shadows_file,
                         const std::string& light_sources_file);
    void read_objs_files(const logic::LevelDataFiles& files);

    void read_scalings();
    void read_common_static_objs();
    void read_common_animated_objs();
    void read_common_compound_objs();
    void read_common_shadows();
    void read_light_sources(const std::string& path);

    // Static objects "obj0", "obj1", ... up to the first without "/name/@value"; their
    // presentations are read and scaled but not registered.
    void read_static_objs(const corvel::XmlAttributesReader& table, ObjDataList& objs,
                          PresentationDataList& presentations) const;
    // Null when the key names no object.
    [[nodiscard]] std::shared_ptr<logic::ObjData> read_static_obj(const corvel::XmlAttributesReader& table,
                                                                  const std::string& key,
                                                                  PresentationDataList& presentations) const;
    // Reads, registers and scales one presentation; its id, or the empty name when nothing was read.
    BasicStrDup<char> read_presentation(const corvel::XmlAttributesReader& table, const std::string& key);
    // Reads and scales one presentation without registering it; null when nothing was read.
    [[nodiscard]] std::shared_ptr<logic::PresentationData> load_presentation(const corvel::XmlAttributesReader& table,
                                                                             const std::string& key) const;

    // A level's dynamic object at the key, named by key + "/name/@value": the registered record
    // of that name (emptied of its states and extra presentations) or a new DynamicObjData
    // reads itself there. The name; the empty text, with nothing changed, when the key names
    // no object.
    std::string read_dynamic_obj(const corvel::XmlAttributesReader& table, const std::string& key);
    // Reads and registers the presentation at the key and lists its id (even an empty one,
    // reported as "!presentation_name.empty()") with the dynamic object's data; data of another
    // kind is reported as "dyn_obj_data" and lists nothing. The id.
    std::string add_obj_presentation(const std::string& obj_name, const corvel::XmlAttributesReader& table,
                                     const std::string& key);
    // The same two at level start, from the level description file at level_path: what the
    // game's callbacks register_dyn_obj_data and register_state_presentation do. A file that
    // cannot be read reads as one without keys.
    std::string register_dyn_obj_data(const std::string& level_path, const std::string& element_path);
    std::string register_state_presentation(const std::string& obj_name, const std::string& level_path,
                                            const std::string& presentation_path);

    // Register by name: a registered record takes the new one's fields and stays the record.
    void add_obj_data(const std::shared_ptr<logic::ObjData>& obj_data);
    void add_presentation_data(const std::shared_ptr<logic::PresentationData>& presentation);
    void add_shadow_data(const std::shared_ptr<logic::ShadowData>& shadow);
    // The same for the level editor, also noting the name among the level's names.
    void add_level_obj_data(const std::shared_ptr<logic::ObjData>& obj_data);
    void add_level_presentation_data(const std::shared_ptr<logic::PresentationData>& presentation);
    void add_level_shadow_data(const std::shared_ptr<logic::ShadowData>& shadow);

    // Writes the registered presentation of that id into the node; false, reported as
    // "it != presentations.end()", when there is none. The records' write-presentation callback.
    bool write_presentation(corvel::xml::Node& node, BasicStrDup<char> id) const;
    [[nodiscard]] logic::WritePresentationFunc write_presentation_callback() const;

    [[nodiscard]] std::shared_ptr<logic::ObjData> obj_data(BasicStrDup<char> name) const;
    [[nodiscard]] std::shared_ptr<logic::PresentationData> presentation_data(BasicStrDup<char> name) const;

    // Counters that only grow; the level editor compares them to see what changed.
    [[nodiscard]] std::uint32_t objs_added_count() const { return m_level_names.objs_added; }
    [[nodiscard]] std::uint32_t presentations_added_count() const { return m_level_names.presentations_added; }
    [[nodiscard]] std::uint32_t level_objs_change_count() const { return m_level_names.level_objs_changes; }
    // Names read by the last read_objs_files (and added by the editor since).
    [[nodiscard]] const NameSet& level_obj_names() const { return m_level_names.obj_names; }
    [[nodiscard]] const NameSet& level_presentation_names() const { return m_level_names.presentation_names; }
    [[nodiscard]] const NameSet& level_shadow_names() const { return m_level_names.shadow_names; }
    // The registered records of those names in name order; a name without one is left out,
    // reported as "obj_data_", "presentation_data_" or "shadow_data_".
    [[nodiscard]] ObjDataList level_objs_data() const;
    [[nodiscard]] PresentationDataList level_presentations_data() const;
    [[nodiscard]] ShadowDataList level_shadows_data() const;
    // Writes the level's objects (with the level's presentations) or shadows as "root/obj0",
    // "root/obj1", ... to the file, the form read_objs_files reads back. False, reported as
    // "saved", when the file could not be written; the old file is then unchanged.
    bool save_objs(const std::string& path) const;
    bool save_shadows(const std::string& path) const;

    // Scale factor per presentation id, applied to junction points as presentations are read.
    [[nodiscard]] const std::map<std::string, float>& scalings() const { return m_scalings; }

    // The image that represents the object: an icon or a part from the images folder
    // ("data/@objects_images_folder") + "/Representations/Icons/" or ".../Parts/" + the name
    // without a three-letter extension, through the skin's images (no_cache: the skin keeps no
    // copy); a contour from the contour images, or a new 1 x 1 image when there is none. Null
    // when the file cannot be read or the name would lead out of the images folder.
    [[nodiscard]] std::shared_ptr<PixelImage> image_representation(const char* name, logic::RepresentationType type,
                                                                   bool no_cache) const;
    // The representation loader of the table set: true for a contour at once, otherwise whether
    // the image could be had (without keeping it in the skin's cache).
    [[nodiscard]] bool load_representation(const char* name, logic::RepresentationType type) const;
    // Contour images by presentation id, emptied by read_common_objs.
    [[nodiscard]] std::map<std::string, std::shared_ptr<ArgbImage>>& contours() { return m_contours; }

    // Reads the mask data file: every mask is registered (it enters its own object data and
    // presentation) and kept under its name. No file: no masks. A damaged file throws a
    // kovra::io::Failure naming it, and the masks held stay as they were.
    void read_mask_data();
    // Writes every mask to the mask data file (the old one is replaced only once the new one is
    // whole). False, logged with the reason, when it could not be written.
    bool write_mask_data() const;
    void add_mask_data(const std::shared_ptr<MaskData>& mask);
    // Forgets the mask of that name with the object data and presentation it registered, so
    // that its name is free again.
    void remove_mask_data(const std::string& name);
    [[nodiscard]] std::shared_ptr<MaskData> mask_data(const std::string& name) const;
    [[nodiscard]] const std::map<std::string, std::shared_ptr<MaskData>>& masks() const { return m_masks; }
    // "mask_" + base + "_" + N for the first N whose name no object data or presentation has.
    [[nodiscard]] std::string free_mask_name(const std::string& base) const;
    // Every mask cut to its painted area (play) or widened to its picture (the level editor).
    void update_masks_for_play();
    void update_masks_for_editing();

private:
    struct LevelNames {
        std::uint32_t objs_added = 0;
        std::uint32_t presentations_added = 0;
        NameSet obj_names;
        std::uint32_t level_objs_changes = 0;
        NameSet presentation_names;
        NameSet shadow_names;
    };

    void scale(logic::PresentationData& presentation) const;
    // read_presentation as the records' read-presentation callback.
    [[nodiscard]] logic::ReadPresentationFunc read_presentation_callback();

    std::shared_ptr<logic::ObjsDataManager::Data> m_data;
    std::map<std::string, std::shared_ptr<ArgbImage>> m_contours;
    std::map<std::string, std::shared_ptr<MaskData>> m_masks;
    std::map<std::string, float> m_scalings;
    LevelNames m_level_names;
};

// The presentation reader that loads without registering: a presentation the loader gives is
// appended to `out` and its id returned; none gives the empty name.
BasicStrDup<char> collect_presentation(
    const corvel::XmlAttributesReader& table, const std::string& key,
    const std::function<std::shared_ptr<logic::PresentationData>(const corvel::XmlAttributesReader&,
                                                                 const std::string&)>& loader,
    PresentationDataList& out);

// Shadows "obj0", "obj1", ... up to the first without "/@file_name", appended to `out`.
void read_shadows_data(const corvel::XmlAttributesReader& table, ShadowDataList& out);

// The file of the mask data, not under the configured objects folder.
inline constexpr const char* kMaskDataPath = "data/logic/objects/mask_data.dat";

// Writes the masks as the mask data file holds them (the stream header, a byte 0, then the map
// of masks by name) to the path; the old file is replaced only once the new one is whole. False,
// logged with the reason, when it could not be written.
bool write_mask_data_file(const std::string& path, const std::map<std::string, std::shared_ptr<MaskData>>& masks);

// A shadow's image: the images folder + "/shadows/" + name through the skin's images; null when
// it cannot be read or the name would lead out of the images folder.
[[nodiscard]] std::shared_ptr<PixelImage> load_shadow_image(const std::string& name, bool no_cache);
// The images folder + "/" + name.
[[nodiscard]] std::string obj_image_path(const std::string& name);

}  // namespace kovra::game::core
