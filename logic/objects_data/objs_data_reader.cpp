/*
 * Fills the shared object tables from the common files and from a level's files, and writes level
 * objects, shadows and masks back. Static objects and shadows are first read into separate lists
 * and then registered; animated, compound and dynamic objects are read straight into their table
 * entries. A record that is already registered is updated in place, so pointers held elsewhere
 * stay valid and see the new contents. Names that belong to the level are kept apart in
 * m_level_names, and saving writes only those. Scalings must be loaded before any presentation is
 * read, since each presentation is scaled while it is being read.
 */
#include "logic/objects_data/objs_data_reader.h"

#include "base/exception.h"
#include "base/io/mem_buf.h"
#include "base/io/pak_ifstream.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/files/pak_interface.h"
#include "base/files/replace_file.h"
#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node_reader.h"
#include "core/core_config.h"
#include "core/skin/skin_images.h"
#include "logic/objects_data/animated_obj_data.h"
#include "logic/objects_data/compound_obj_data.h"
#include "logic/objects_data/dynamic_obj_data.h"
#include "logic/objects_data/image_type.h"
#include "logic/objects_data/level_data_files.h"
#include "logic/objects_data/light_source_presentation_data.h"
#include "logic/objects_data/mask_data.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/shadow_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/settings/game_rule_config.h"

#include <stdexcept>
#include <string_view>

namespace kovra::game::core {

namespace {

const BasicStrDup<char>& empty_name()
{
    static const BasicStrDup<char> empty;
    return empty;
}

bool p_FileExists(const std::string& path)
{
    return pak_interface().file_exists(path.c_str());
}

// Entries are numbered from 0 without gaps: the readers stop at the first missing number. With
// obj0, obj1 and obj3 in a file, obj3 is not read.
std::string entry_key(int n)
{
    return "obj" + std::to_string(n);
}

// Finds or makes the table entry of the name; an empty entry gets a new record.
template <class Record, class Table>
std::shared_ptr<typename Table::mapped_type::element_type> entry_of(Table& table, BasicStrDup<char> name)
{
    // The index operator inserts a null entry for a new name, which is filled at once so that no
    // null stays in the table.
    auto& entry = table[name];
    if (!entry)
        entry = std::make_shared<Record>();
    return entry;
}

// The record of that name to read in place: a new one, or the registered one emptied of its
// states. Reading appends states, so a record read again (a reload, or a name met in two files)
// would otherwise hold its states twice.
template <class Record>
std::shared_ptr<logic::ObjData> record_to_read(logic::ObjsDataManager::Table<logic::ObjData>& objs,
                                               BasicStrDup<char> name)
{
    // A registered record keeps its own type even when Record is another one. Callers that need
    // the members of a derived type must therefore check with dynamic_cast.
    auto& entry = objs[name];
    if (!entry)
        entry = std::make_shared<Record>();
    else
        entry->states.clear();
    return entry;
}

// Registration: a registered record takes the fresh one's contents and stays the record.
template <class Table, class Record>
void register_record(Table& table, BasicStrDup<char> name, const std::shared_ptr<Record>& fresh)
{
    // Assigning through the pointer changes the contents for everyone who holds the registered
    // record. When fresh is that same record there is nothing to copy.
    auto& entry = table[name];
    if (!entry)
        entry = fresh;
    else if (entry != fresh)
        *entry = *fresh;
}

// The fields every kind shares. The kind stays the registered record's own: it tells users
// which record type they hold, and a record of one type claiming another would be misread.
void copy_common_fields(const logic::ObjData& from, logic::ObjData& to)
{
    to.name = from.name;
    to.group = from.group;
    to.item = from.item;
    to.randomable = from.randomable;
    to.states = from.states;
}

// Only reports; the caller goes on with the next presentation, so one bad entry does not end the
// reading of the file.
void report_presentation_missing(const BasicStrDup<char>& pres_name)
{
    KOVRA_EXPECT(!pres_name.empty());
}

// Reads an object stream file of the objects data through read_body; any failure of the
// stream, or of what the body finds, becomes a kovra::io::Failure that names the file.
void read_data_file(const std::string& path, const std::function<void(io::IStream&)>& read_body)
{
    // Failures thrown inside the block are caught here too and thrown again with the path in
    // front, for example: Cannot read "objects/scalings.dat": cannot be opened.
    try {
        corvel::PakIFStream in(path.c_str());
        if (!in.is_open())
            throw io::Failure("cannot be opened");
        read_body(in);
        // A body may simply stop when the stream fails, as the mask loop does. This check turns
        // such a quiet stop into a failure, so a partly read file is not taken as complete.
        if (!in)
            throw io::Failure("i/o error");
    } catch (const std::exception& failure) {
        throw io::Failure(("Cannot read \"" + path + "\": " + failure.what()).c_str());
    }
}

// A name from the object files that stays below the images folder: no absolute path, no "..".
bool stays_in_images_folder(std::string_view name)
{
    // The colon test rejects names with a drive letter, such as C:cup, which do not start with a
    // slash.
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Checks the name part by part. For a/../b the parts are a and then "..", which is refused,
    // while a name such as a..b passes because only a whole part counts. The loop may run with
    // start equal to the size, as after a trailing slash; substr allows that and gives an empty
    // part.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// A missing image store is reported and gives null, the same result that callers must already
// handle for a refused name.
std::shared_ptr<PixelImage> skin_image(const std::string& path, bool no_cache)
{
    SkinImages* images = skin_images();
    if (!KOVRA_EXPECT(images))
        return nullptr;
    return images->get_image(path, no_cache);
}

// Node "obj" + i below a new tree's root: the form of the level's object files.
template <class Records, class Write>
bool write_level_file(const std::string& path, const Records& records, Write write)
{
    corvel::xml::XmlNodeReader tree;
    const auto root = std::make_shared<corvel::xml::Node>("root");
    tree.nodes().push_back(root);
    // Numbers the records again from 0 in list order, so the file has no gaps and the readers find
    // every entry. The numbers in the file that was read before are not kept.
    for (std::size_t i = 0; i < records.size(); ++i)
        write(*records[i], *root, entry_key(static_cast<int>(i)));
    const bool saved = tree.write_document(path);
    KOVRA_EXPECT(saved);
    return saved;
}

// The registered records of the names in name order; a name without one is reported.
template <class Record>
std::vector<std::shared_ptr<Record>> records_of(const NameSet& names, const logic::ObjsDataManager::Table<Record>& table,
                                                const char* missing)
{
    std::vector<std::shared_ptr<Record>> records;
    for (const BasicStrDup<char>& name : names) {
        const auto found = table.find(name);
        if (found == table.end() || !found->second) {
            // The name is left out of the result, so the records that follow it move up and the
            // list holds no null pointers.
            report_expectation(missing);
            continue;
        }
        records.push_back(found->second);
    }
    return records;
}

constexpr std::size_t kMinMaskEntrySize = 8;  // key length, the mask's reference word

}  // namespace

ObjsDataReader::ObjsDataReader() : m_data(std::make_shared<logic::ObjsDataManager::Data>())
{
    // The loader keeps a plain pointer to this reader inside data that others may share, which
    // ties its use to the reader's lifetime.
    m_data->representation_loader = [this](const char* name, logic::RepresentationType type) {
        return load_representation(name, type);
    };
}

ObjsDataReader::~ObjsDataReader()
{
    // The table set may outlive the reader; its loader must not call into a reader that is gone.
    m_data->representation_loader = nullptr;
    // Masks are saved on exit only when the cheating setting is on. The result can be dropped
    // because write_mask_data_file has already logged a failure.
    if (logic::cheating.value())
        (void)write_mask_data();
}

// Scalings come first because scale looks them up for each presentation read afterwards. Nothing
// read here enters the level's name sets, so common objects are not written by save_objs.
void ObjsDataReader::read_common_objs(bool with_masks)
{
    m_contours.clear();
    read_scalings();
    read_common_static_objs();
    read_common_animated_objs();
    read_common_compound_objs();
    read_common_shadows();
    read_light_sources(objects_folder.value() + "/light_sources.xml");
    if (with_masks)
        read_mask_data();
}

void ObjsDataReader::read_scalings()
{
    const std::string path = objects_folder.value() + "/" + "scalings.dat";
    if (!p_FileExists(path)) {
        // Without the file there is no scaling at all; values from an earlier read must not
        // linger.
        m_scalings.clear();
        return;
    }
    // Reads into a local map and moves it over at the end. If the file turns out to be broken, the
    // exception leaves the earlier scalings in place.
    std::map<std::string, float> scalings;
    read_data_file(path, [&](io::IStream& in) {
        std::uint8_t version = 0;
        io::read_pod<1>(in, version);
        io::read_container(
            in, scalings,
            [](io::IStream& i) {
                std::pair<std::string, float> entry;
                io::read_string(i, entry.first);
                io::read_pod<4>(i, entry.second);
                return entry;
            },
            8);
    });
    m_scalings = std::move(scalings);
}

void ObjsDataReader::read_mask_data()
{
    if (!p_FileExists(kMaskDataPath)) {
        m_masks.clear();
        return;
    }
    // Collects all masks before m_masks or the tables are touched, so a file that fails halfway
    // registers none of its masks.
    std::map<std::string, std::shared_ptr<MaskData>> read;
    read_data_file(kMaskDataPath, [&](io::IStream& in) {
        std::uint8_t version = 0;
        io::read_pod<1>(in, version);
        std::uint32_t count = 0;
        in.read_count(count, kMinMaskEntrySize);
        for (std::uint32_t i = 0; i < count && in; ++i) {
            std::string key;
            io::read_string(in, key);
            std::shared_ptr<MaskData> mask;
            io::read_shared(in, mask);
            // Tested before the null check, so that a file that ends early is reported as a stream
            // error by read_data_file and not as a bad mask.
            if (!in)
                break;
            // A null mask on a good stream is refused here because the loop below, like the update
            // methods, calls each mask without a check.
            if (!mask)
                throw io::Failure(("mask \"" + key + "\" cannot be read").c_str());
            read[key] = std::move(mask);
        }
    });
    m_masks.clear();
    // Each mask registers itself through this reader and is then filed under its own name, not
    // under the key from the file. If two masks have the same name, the one with the later key
    // stays in m_masks.
    for (const auto& [key, mask] : read) {
        mask->register_in(*this);
        m_masks[mask->name()] = mask;
    }
}

bool ObjsDataReader::write_mask_data() const
{
    return write_mask_data_file(kMaskDataPath, m_masks);
}

// Builds the whole file in memory first and replaces the one on disk only after that worked. A
// failure while writing the masks thus returns before the existing file is touched. Either failure
// is logged with the path and answered with false, not thrown.
bool write_mask_data_file(const std::string& path, const std::map<std::string, std::shared_ptr<MaskData>>& masks)
{
    io::MemBuf buffer;
    try {
        io::OStream out(&buffer);
        out.set_name(path);
        out.set_exceptions(io::Stream::default_exceptions);
        out.write_header();
        // The version byte, the count and the pairs of key and mask must keep this order, since
        // read_mask_data takes them back in the same sequence.
        io::write_pod<1>(out, std::uint8_t{0});
        out.write_count(masks.size());
        for (const auto& [key, mask] : masks) {
            io::write_string(out, key);
            io::write_shared(out, mask);
        }
    } catch (const std::exception& failure) {
        error_log << "Cannot save \"" << path << "\": " << failure.what() << std::endl;
        return false;
    }
    if (!replace_file(path, std::string_view(buffer.data(), buffer.size()))) {
        error_log << "Cannot save \"" << path << "\": the file cannot be written" << std::endl;
        return false;
    }
    return true;
}

// Files the mask under its name, replacing an earlier one of that name. The object and
// presentation tables are not changed here.
void ObjsDataReader::add_mask_data(const std::shared_ptr<MaskData>& mask)
{
    if (KOVRA_EXPECT(mask))
        m_masks[mask->name()] = mask;
}

void ObjsDataReader::remove_mask_data(const std::string& name)
{
    // Stops when no mask had the name. Otherwise the two erases below could remove an ordinary
    // object or presentation that happens to be called the same.
    if (m_masks.erase(name) == 0)
        return;
    const BasicStrDup<char> pooled(name);
    m_data->objs.erase(pooled);
    m_data->presentations.erase(pooled);
}

std::shared_ptr<MaskData> ObjsDataReader::mask_data(const std::string& name) const
{
    const auto found = m_masks.find(name);
    return found == m_masks.end() ? nullptr : found->second;
}

// Tries numbers from 0 up until neither table has the name: for base cup with mask_cup_0 taken, it
// returns mask_cup_1. The name is not reserved, so a second call before registration gives the
// same one.
std::string ObjsDataReader::free_mask_name(const std::string& base) const
{
    for (std::uint64_t n = 0;; ++n) {
        const std::string candidate = "mask_" + base + "_" + std::to_string(n);
        const BasicStrDup<char> name(candidate);
        if (!m_data->objs.contains(name) && !m_data->presentations.contains(name))
            return candidate;
    }
}

void ObjsDataReader::update_masks_for_play()
{
    for (const auto& [name, mask] : m_masks)
        mask->update_for_play();
}

void ObjsDataReader::update_masks_for_editing()
{
    for (const auto& [name, mask] : m_masks)
        mask->update_for_editing();
}

// Contours come from m_contours and icons and parts from the skin images. A contour request does
// not return null: an unknown one gives an image of 1 by 1 pixels. The other kinds return null for
// a name that is empty, null or leads out of the images folder.
std::shared_ptr<PixelImage> ObjsDataReader::image_representation(const char* name, logic::RepresentationType type,
                                                                 bool no_cache) const
{
    const std::string text = name ? name : "";
    if (type == logic::RepresentationType::contour) {
        error_log << "ObjsDataReader::image_representation(" << text << ", representation_contour" << std::endl;
        const auto found = m_contours.find(text);
        if (found != m_contours.end() && found->second)
            return found->second;
        return std::make_shared<ArgbImage>(1, 1);
    }
    const char* prefix = type == logic::RepresentationType::icon   ? "Representations/Icons/"
                         : type == logic::RepresentationType::part ? "Representations/Parts/"
                                                                   : nullptr;
    if (!prefix || !stays_in_images_folder(text))
        return nullptr;
    std::string path = prefix + text;
    // Drops an ending of a dot and three characters, so cup.png is looked up as cup. Longer
    // endings, as in cup.jpeg, stay because the dot is not the fourth character from the end.
    if (path.size() >= 4 && path[path.size() - 4] == '.')
        path.resize(path.size() - 4);
    return skin_image(obj_image_path(path), no_cache);
}

// A contour is answered at once because its request always yields at least the small blank image.
// For the other kinds the image is really fetched, with no_cache set.
bool ObjsDataReader::load_representation(const char* name, logic::RepresentationType type) const
{
    if (type == logic::RepresentationType::contour)
        return true;
    return image_representation(name, type, true) != nullptr;
}

// Objects are registered before their presentations, and both only after the whole table has been
// read. A file that does not load is reported if missing and then skipped, while the animated and
// compound readers throw.
void ObjsDataReader::read_common_static_objs()
{
    const std::string file_path = objects_folder.value() + "/Static.xml";
    KOVRA_EXPECT(p_FileExists(file_path.c_str()));
    corvel::XmlAttributesReader table;
    if (!table.load(file_path))
        return;
    ObjDataList objs;
    PresentationDataList presentations;
    read_static_objs(table, objs, presentations);
    for (const auto& obj : objs)
        add_obj_data(obj);
    for (const auto& presentation : presentations)
        add_presentation_data(presentation);
}

void ObjsDataReader::read_common_animated_objs()
{
    const std::string file_path = objects_folder.value() + "/Animated.xml";
    KOVRA_EXPECT(p_FileExists(file_path.c_str()));
    corvel::XmlAttributesReader table;
    if (!table.load(file_path))
        throw_runtime_error({".\\Core\\ObjsDataReader", 465, "kovra::game::core::ObjsDataReader::read_common_animated_objs"},
                            ("Cannot open" + file_path).c_str());
    for (int n = 0;; ++n) {
        const std::string key = entry_key(n);
        if (!table.exists(key + "/name/@value"))
            break;
        const auto obj = record_to_read<logic::AnimatedObjData>(m_data->objs, table.value(key + "/name/@value"));
        obj->read_xml(table, key, read_presentation_callback());
        const auto* animated = dynamic_cast<const logic::AnimatedObjData*>(obj.get());
        // The count is 0 when the name was already registered with another record type, so no
        // state presentations are read for it.
        const std::size_t count = animated ? animated->animated_states.states.size() : 0;
        for (std::size_t j = 0; j < count; ++j) {
            const std::string state_key = key + "/AnimatedObj/state" + std::to_string(j);
            report_presentation_missing(read_presentation(table, state_key + "/presentation"));
            // The animation of a state is optional. Checking for its file name first keeps a state
            // without one from being reported as a missing presentation.
            if (table.exists(state_key + "/animation" + "/@file_name"))
                report_presentation_missing(read_presentation(table, state_key + "/animation"));
        }
    }
}

void ObjsDataReader::read_common_compound_objs()
{
    const std::string file_path = objects_folder.value() + "/Compound.xml";
    KOVRA_EXPECT(p_FileExists(file_path.c_str()));
    corvel::XmlAttributesReader table;
    if (!table.load(file_path))
        throw_runtime_error({".\\Core\\ObjsDataReader", 515, "kovra::game::core::ObjsDataReader::read_common_compound_objs"},
                            ("Cannot open" + file_path).c_str());
    for (int n = 0;; ++n) {
        const std::string key = entry_key(n);
        if (!table.exists(key + "/name/@value"))
            break;
        const auto obj = record_to_read<logic::CompoundObjData>(m_data->objs, table.value(key + "/name/@value"));
        obj->read_xml(table, key, read_presentation_callback());
        // A compound object has one presentation of its own and one for each step. The steps are
        // known only after read_xml above, so their count is taken from the record.
        report_presentation_missing(read_presentation(table, key + "/CompoundObj/presentation"));
        const auto* compound = dynamic_cast<const logic::CompoundObjData*>(obj.get());
        const std::size_t count = compound ? compound->steps.size() : 0;
        for (std::size_t j = 0; j < count; ++j)
            report_presentation_missing(
                read_presentation(table, key + "/CompoundObj/state" + std::to_string(j) + "/presentation"));
    }
}

// Returns the name as the record holds it after reading, or empty when the element has no name.
// The caller can pass that name on to add_obj_presentation.
std::string ObjsDataReader::read_dynamic_obj(const corvel::XmlAttributesReader& table, const std::string& key)
{
    const std::string name_key = key + "/name/@value";
    if (!table.exists(name_key))
        return {};
    const auto obj = record_to_read<logic::DynamicObjData>(m_data->objs, BasicStrDup<char>(table.value(name_key)));
    // A level read again lists its state presentations again.
    if (auto* dynamic = dynamic_cast<logic::DynamicObjData*>(obj.get()))
        dynamic->extra_presentations.clear();
    obj->read_xml(table, key, read_presentation_callback());
    return obj->name.str();
}

// The object must be registered as a dynamic one before this is called. Reading the object again
// clears its extra presentations, so the object comes first and its state presentations after it.
std::string ObjsDataReader::add_obj_presentation(const std::string& obj_name, const corvel::XmlAttributesReader& table,
                                                 const std::string& key)
{
    const BasicStrDup<char> presentation_name = read_presentation(table, key);
    KOVRA_EXPECT(!presentation_name.empty());
    // The raw pointer outlives the temporary shared pointer because the table still owns the
    // record. An unknown name gives null here and is reported just below, as is a record of
    // another type.
    auto* dyn_obj_data = dynamic_cast<logic::DynamicObjData*>(obj_data(BasicStrDup<char>(obj_name)).get());
    if (KOVRA_EXPECT(dyn_obj_data))
        dyn_obj_data->add_presentation(presentation_name);
    return presentation_name.str();
}

std::string ObjsDataReader::register_dyn_obj_data(const std::string& level_path, const std::string& element_path)
{
    const corvel::XmlAttributesReader table(level_path);  // an unreadable file reads as no keys
    return read_dynamic_obj(table, element_path);
}

// Opens the level file anew on each call; the presentation itself goes into the shared table and
// its name into the object's list.
std::string ObjsDataReader::register_state_presentation(const std::string& obj_name, const std::string& level_path,
                                                        const std::string& presentation_path)
{
    const corvel::XmlAttributesReader table(level_path);
    return add_obj_presentation(obj_name, table, presentation_path);
}

void ObjsDataReader::read_common_shadows()
{
    const std::string shadows_file_path = objects_folder.value() + "/shadows.xml";
    KOVRA_EXPECT(p_FileExists(shadows_file_path.c_str()));
    corvel::XmlAttributesReader table;
    if (!table.load(shadows_file_path))
        return;
    ShadowDataList shadows;
    read_shadows_data(table, shadows);
    for (const auto& shadow : shadows)
        add_shadow_data(shadow);
}

void ObjsDataReader::read_light_sources(const std::string& path)
{
    const corvel::XmlAttributesReader table(path);  // a file that cannot be opened reads as no entries
    for (int n = 0;; ++n) {
        // A new scratch record for each entry keeps fields of the previous light source from
        // carrying over. Its contents are then copied into the registered record, so a repeated id
        // updates that record.
        logic::LightSourcePresentationData scratch;
        if (!scratch.read_xml(table, entry_key(n)))
            break;
        *entry_of<logic::LightSourcePresentationData>(m_data->light_source_presentations, scratch.id) = scratch;
    }
}

void ObjsDataReader::read_objs_files(const logic::LevelDataFiles& files)
{
    read_objs_files(files.objs_data_file_path, files.shadows_data_file_path, files.light_sources_data_file_path);
}

// Forgets which names belonged to the last level, then reads the new one. The records themselves
// stay in the tables and are updated if the new files name them again. A file that does not load
// leaves its name set empty. Light sources have no such set, so they are registered without being
// marked as the level's own.
void ObjsDataReader::read_objs_files(const std::string& objs_file, const std::string& shadows_file,
                                     const std::string& light_sources_file)
{
    m_level_names.obj_names.clear();
    // The counter moves on clearing too, not just on each insert, so a level without objects is
    // still seen as a change.
    ++m_level_names.level_objs_changes;
    m_level_names.presentation_names.clear();
    m_level_names.shadow_names.clear();

    if (corvel::XmlAttributesReader table; table.load(objs_file)) {
        ObjDataList objs;
        PresentationDataList presentations;
        read_static_objs(table, objs, presentations);
        for (const auto& obj : objs) {
            m_level_names.obj_names.insert(obj->name);
            ++m_level_names.level_objs_changes;
            add_obj_data(obj);
        }
        for (const auto& presentation : presentations) {
            m_level_names.presentation_names.insert(presentation->id);
            add_presentation_data(presentation);
        }
    }

    corvel::XmlAttributesReader shadows_table;
    if (shadows_table.load(shadows_file)) {
        ShadowDataList shadows;
        read_shadows_data(shadows_table, shadows);
        for (const auto& shadow : shadows) {
            m_level_names.shadow_names.insert(BasicStrDup<char>(shadow->file_name));
            add_shadow_data(shadow);
        }
    }
    read_light_sources(light_sources_file);
}

void ObjsDataReader::read_static_objs(const corvel::XmlAttributesReader& table, ObjDataList& objs,
                                      PresentationDataList& presentations) const
{
    for (int n = 0;; ++n) {
        // A separate list for each object, joined to the result only after the object was read.
        PresentationDataList list;
        auto obj = read_static_obj(table, entry_key(n), list);
        if (!obj)
            break;
        objs.push_back(std::move(obj));
        presentations.insert(presentations.end(), list.begin(), list.end());
    }
}

// Builds a record that is not yet in any table; the caller decides how to register it. Its
// presentations are likewise only collected. An empty name or an object without states is
// reported, but the record is still returned; null means only that the entry does not exist.
std::shared_ptr<logic::ObjData> ObjsDataReader::read_static_obj(const corvel::XmlAttributesReader& table,
                                                                const std::string& key,
                                                                PresentationDataList& presentations) const
{
    if (!table.exists(key + "/name/@value"))
        return nullptr;
    auto obj_data = std::make_shared<logic::StaticObjData>();
    const auto loader = [this](const corvel::XmlAttributesReader& t, const std::string& k) {
        return load_presentation(t, k);
    };
    obj_data->read_xml(table, key, [&](const corvel::XmlAttributesReader& t, const std::string& k) {
        return collect_presentation(t, k, loader, presentations);
    });
    KOVRA_EXPECT(!obj_data->name.empty());
    KOVRA_EXPECT(!obj_data->states.empty());
    return obj_data;
}

// Reads and registers in one step, unlike load_presentation, which returns a record outside the
// tables. An entry that cannot be read gives the empty name and changes nothing.
BasicStrDup<char> ObjsDataReader::read_presentation(const corvel::XmlAttributesReader& table, const std::string& key)
{
    auto fresh = std::make_shared<logic::PresentationData>();
    if (!fresh->read_xml(table, key))
        return empty_name();
    auto& entry = m_data->presentations[fresh->id];
    if (!entry)
        entry = fresh;
    else
        *entry = *fresh;
    // The record was just overwritten with the unscaled values from the file, so reading it again
    // scales once and not twice. With a factor of 0.5, a junction point of 40, 20 becomes 20, 10
    // each time.
    scale(*entry);
    return entry->id;
}

std::shared_ptr<logic::PresentationData> ObjsDataReader::load_presentation(const corvel::XmlAttributesReader& table,
                                                                           const std::string& key) const
{
    auto presentation = std::make_shared<logic::PresentationData>();
    if (!presentation->read_xml(table, key))
        return nullptr;
    scale(*presentation);
    return presentation;
}

// The callback holds a pointer to this reader and registers what it reads, so it must not be
// called after the reader is gone.
logic::ReadPresentationFunc ObjsDataReader::read_presentation_callback()
{
    return [this](const corvel::XmlAttributesReader& table, const std::string& key) {
        return read_presentation(table, key);
    };
}

// Changes only the junction point. A presentation without an entry in m_scalings keeps the values
// it was read with.
void ObjsDataReader::scale(logic::PresentationData& presentation) const
{
    const auto found = m_scalings.find(presentation.id.str());
    if (found == m_scalings.end())
        return;
    presentation.junction_point = {presentation.junction_point.x() * found->second,
                                   presentation.junction_point.y() * found->second};
}

void ObjsDataReader::add_obj_data(const std::shared_ptr<logic::ObjData>& obj_data)
{
    // Counts calls, not new names: a record that replaces the contents of a registered one is
    // counted as well.
    ++m_level_names.objs_added;
    auto& entry = m_data->objs[obj_data->name];
    // The first record under a name is taken as it is and sets the type for good. Later ones pass
    // only the shared fields, because the two may be of different derived types and plain
    // assignment would not carry their own members.
    if (!entry)
        entry = obj_data;
    else if (entry != obj_data)
        copy_common_fields(*obj_data, *entry);
}

void ObjsDataReader::add_presentation_data(const std::shared_ptr<logic::PresentationData>& presentation)
{
    ++m_level_names.presentations_added;
    register_record(m_data->presentations, presentation->id, presentation);
}

void ObjsDataReader::add_shadow_data(const std::shared_ptr<logic::ShadowData>& shadow)
{
    register_record(m_data->shadows, BasicStrDup<char>(shadow->file_name), shadow);
}

// Marks the object as the level's own and then registers it, so save_objs will write it.
// add_obj_data alone leaves it out of the saved file.
void ObjsDataReader::add_level_obj_data(const std::shared_ptr<logic::ObjData>& obj_data)
{
    m_level_names.obj_names.insert(obj_data->name);
    ++m_level_names.level_objs_changes;
    add_obj_data(obj_data);
}

void ObjsDataReader::add_level_presentation_data(const std::shared_ptr<logic::PresentationData>& presentation)
{
    m_level_names.presentation_names.insert(presentation->id);
    add_presentation_data(presentation);
}

void ObjsDataReader::add_level_shadow_data(const std::shared_ptr<logic::ShadowData>& shadow)
{
    m_level_names.shadow_names.insert(BasicStrDup<char>(shadow->file_name));
    add_shadow_data(shadow);
}

// Finds any registered presentation, whether from the level or the common files. An unknown id is
// reported, and the node is left as it was.
bool ObjsDataReader::write_presentation(corvel::xml::Node& node, BasicStrDup<char> id) const
{
    const auto& presentations = m_data->presentations;
    const auto it = presentations.find(id);
    if (!KOVRA_EXPECT(it != presentations.end()))
        return false;
    it->second->write_xml(node);
    return true;
}

ObjDataList ObjsDataReader::level_objs_data() const
{
    return records_of(m_level_names.obj_names, m_data->objs, "obj_data_");
}

PresentationDataList ObjsDataReader::level_presentations_data() const
{
    return records_of(m_level_names.presentation_names, m_data->presentations, "presentation_data_");
}

ShadowDataList ObjsDataReader::level_shadows_data() const
{
    return records_of(m_level_names.shadow_names, m_data->shadows, "shadow_data_");
}

bool ObjsDataReader::save_objs(const std::string& path) const
{
    const ObjDataList objs = level_objs_data();
    // Holds only the level's presentations, indexed by id because the callback below is asked for
    // them one at a time.
    std::map<BasicStrDup<char>, std::shared_ptr<logic::PresentationData>, StrDupTextLess> presentations;
    for (const auto& presentation : level_presentations_data())
        presentations[presentation->id] = presentation;
    const logic::WritePresentationFunc write_presentation = [&](corvel::xml::Node& node, BasicStrDup<char> id) {
        // Searches the level's set and not the whole table. An object that uses a presentation
        // from the common files therefore gets a report and false here, although
        // write_presentation would find it.
        const auto it = presentations.find(id);
        if (!KOVRA_EXPECT(it != presentations.end()))
            return false;
        it->second->write_xml(node);
        return true;
    };
    return write_level_file(path, objs, [&](const logic::ObjData& obj, corvel::xml::Node& root, const std::string& key) {
        obj.write_xml(root, key, write_presentation);
    });
}

// Shadows need no callback, since each record writes its own entry.
bool ObjsDataReader::save_shadows(const std::string& path) const
{
    return write_level_file(path, level_shadows_data(),
                            [](const logic::ShadowData& shadow, corvel::xml::Node& root, const std::string& key) {
                                shadow.write_xml(root, key);
                            });
}

logic::WritePresentationFunc ObjsDataReader::write_presentation_callback() const
{
    return [this](corvel::xml::Node& node, BasicStrDup<char> id) { return write_presentation(node, id); };
}

// Makes a short-lived manager over the same tables, so the look-up follows the manager's rules:
// null for an unknown name and no entry added.
std::shared_ptr<logic::ObjData> ObjsDataReader::obj_data(BasicStrDup<char> name) const
{
    return logic::ObjsDataManager(m_data).obj_data(name);
}

std::shared_ptr<logic::PresentationData> ObjsDataReader::presentation_data(BasicStrDup<char> name) const
{
    return logic::ObjsDataManager(m_data).presentation_data(name);
}

// Gives read_xml the name it needs while the record itself goes to out, which keeps reading apart
// from registration. When the loader returns null, out is unchanged and the name is empty.
BasicStrDup<char> collect_presentation(
    const corvel::XmlAttributesReader& table, const std::string& key,
    const std::function<std::shared_ptr<logic::PresentationData>(const corvel::XmlAttributesReader&,
                                                                 const std::string&)>& loader,
    PresentationDataList& out)
{
    auto presentation = loader(table, key);
    if (!presentation)
        return empty_name();
    out.push_back(presentation);
    return presentation->id;
}

// The name is checked before the folder is put in front, because the joined path would hide a
// leading slash or a drive letter.
std::shared_ptr<PixelImage> load_shadow_image(const std::string& name, bool no_cache)
{
    if (!stays_in_images_folder(name))
        return nullptr;
    return skin_image(objects_images_folder.value() + "/shadows/" + name, no_cache);
}

std::string obj_image_path(const std::string& name)
{
    return objects_images_folder.value() + "/" + name;
}

// Appends to out without clearing it. The file name attribute marks an entry as present, so the
// first number without one ends the list.
void read_shadows_data(const corvel::XmlAttributesReader& table, ShadowDataList& out)
{
    for (int n = 0;; ++n) {
        const std::string key = entry_key(n);
        if (!table.exists(key + "/@file_name"))
            break;
        auto shadow = std::make_shared<logic::ShadowData>();
        shadow->read_xml(table, key);
        out.push_back(std::move(shadow));
    }
}

}  // namespace kovra::game::core
