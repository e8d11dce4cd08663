#pragma once
// The loaded marking of one level: its windows and planes, the places where objects may stand
// and the dynamic objects, read from the level's description and marking files. The game
// builds the level from it; the level editor changes it and saves the marking file.

#include "base/math/vector2.h"
#include "logic/level/person_params.h"
#include "logic/level/play_params.h"
#include "logic/objects/place.h"
#include "logic/objects_data/dyn_obj_info.h"
#include "logic/objects_data/level_data_files.h"
#include "base/base_fwd.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace kovra::game::logic {

class LevelContext;
class ObjsDataManager;
struct GenerationResult;

// A picture window of a level, in level pixels.
struct WindowRect {
    math::Vector2i position;
    math::Vector2i dimensions;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

class LevelMarking {
public:
    using Places = std::list<Place>;
    using DynObjInfos = std::vector<DynObjInfo>;

    // The dynamic-object state standing on a place: the object's id (empty when none) and
    // the state's index.
    struct DynObjStateRef {
        std::string id;
        std::size_t state_index = 0;
    };

    // The marking file of a level: the description file's "level/@level_marking_file_path"
    // when it has one, else the level path + ".dat" (also when the description is missing).
    [[nodiscard]] static std::string marking_file_path(const std::string& level_file_path_without_ext);
    // The object, shadow and light-source files of a level: the description's keys when it has
    // them, else the level path + "_objs.xml", "_shadows.xml", "_light_sources.xml".
    [[nodiscard]] static LevelDataFiles level_data_files(const std::string& level_file_path_without_ext);
    // The dimensions of window 0 of a description file, without loading the level; (0, 0),
    // reported as "Could not load window size", when the file or the window's keys are missing.
    [[nodiscard]] static math::Vector2i read_window(const std::string& description_file_path);
    // The plane dimensions "level/plane" + N + "/@dimensions", N from 0 to the first missing.
    [[nodiscard]] static std::vector<math::Vector2i> read_planes(const corvel::XmlAttributesReader& level);

    // Loads the level at the path (without extension) for the game: the description, the
    // marking file when there is one, the dynamic objects and, with run_checks, the checks and
    // repairs of the marking. Throws when the description cannot be read, when its play
    // parameters are invalid and when the marking file is damaged, naming the file.
    void load(LevelContext& game, const std::string& level_file_path_without_ext, bool run_checks);
    // The general part of the description file: play parameters, windows, planes, persons,
    // playlist and ambient sounds (emptied when they name no file), prize and default results.
    void load_level_xml(LevelContext& game, const std::string& description_file_path);
    // Rebuilds the description list of dynamic objects: one record per window and "level/dyn_obj"
    // + N, registering their object data with the game. Binds the places of the states' "child"
    // objects to their dynamic object.
    void read_dyn_objs(LevelContext& game, const std::string& description_file_path);
    // The play parameters of a new game: the first of the "debug/@play_mode_prefer" mode when
    // it is set and offered, else one drawn at random. Throws when the level offers none.
    [[nodiscard]] const PlayParams& play_params_rand() const;
    // Lets the generator of the game's play parameters fill the free places and build the task
    // list, which gets the play parameters' necessary action.
    [[nodiscard]] GenerationResult make_tasks_list(const LevelContext& game) const;

    // Empties the level's lists and texts and the next place id; the two saved lists, the
    // prize and the default results stay until the next load sets them.
    void clear();

    // Writes the marking file body: the places, the working and the description lists of
    // dynamic objects and the next place id, as version 4.
    void write_marking(io::OStream& out) const;
    // Reads a marking file body of any version into the places, the saved lists and (from
    // version 4) the next place id, then makes the place ids unique; the file's version. A
    // stream that throws leaves the marking as it was.
    std::uint8_t read_marking(io::IStream& in);
    // The editor's save: writes the marking file of the level path, header included, in place
    // of the old one. Throws kovra::io::Failure, naming the file, when it cannot be written;
    // the old file then stays as it was.
    void save_marking() const;
    // The editor hands back its edited places.
    void set_places(const Places& places);

    // Reads the level's marking file when it exists (through the pack layer), and answers
    // whether it did. A damaged file throws kovra::io::Failure naming it; so does a file of a
    // version up to the current one with bytes after its content (damage that still read).
    bool read_marking_file_if_exists();
    // The working list of dynamic objects after the marking file and the description were
    // read: the saved one when the file exists and the description has not changed since it
    // was saved, else the description's (levels renumbered when a state has no place).
    void choose_dyn_obj_infos(bool marking_file_exists);

    // Makes every place id unique: a repeated id gets the next free one (reported), and the
    // next place id ends on a free id.
    void fix_duplicate_ids();
    // Places naming an object that has no object data become empty places.
    void forget_missing_objs(const ObjsDataManager& objs_data);
    // When positions of one plane share a drawing level (found at the first state of a dynamic
    // object or the first position of a free place), renumbers the whole plane 0 to n-1 in level
    // order and reports it.
    void check_levels();
    // Reports how many places are empty.
    void report_empty_places() const;
    // Reports every place position that lies outside its window.
    void report_places_outside_window() const;
    // Whether every play-parameter record's generator accepts the places (each one is asked).
    [[nodiscard]] bool can_auto_mark(const LevelContext& game) const;

    // The place holding the named object; the last one when several do (each further match
    // reported), or the end of the places.
    [[nodiscard]] Places::iterator find_place_by_obj_name(const BasicStrDup<char>& obj_name);
    // The first dynamic-object state standing on the place id, in record and state order.
    [[nodiscard]] DynObjStateRef find_dyn_obj_state_by_place(std::uint32_t place_id) const;
    [[nodiscard]] bool is_place_bound(std::uint32_t place_id) const;
    // Some state of the working list stands on no place.
    [[nodiscard]] bool has_unbound_dyn_obj_state() const;
    [[nodiscard]] static bool dyn_obj_lists_equal(const DynObjInfos& a, const DynObjInfos& b);
    // The working record of that id, or null.
    [[nodiscard]] DynObjInfo* find_dyn_obj_info(const std::string& id);
    // The next free place id, taken.
    std::uint32_t take_next_place_id() { return m_next_place_id++; }
    // Per plane: the dynamic objects' positions get the levels 0 to n-1 in their order, and
    // the free places' positions are shifted to n and above, keeping their order.
    void normalize_levels();

    [[nodiscard]] const std::string& level_file_path_without_ext() const { return m_level_file_path_without_ext; }
    void set_level_file_path_without_ext(std::string path) { m_level_file_path_without_ext = std::move(path); }
    [[nodiscard]] const std::vector<PlayParams>& play_params() const { return m_play_params; }
    [[nodiscard]] std::vector<PlayParams>& play_params() { return m_play_params; }
    // The level's persons in the order they come (the level description's person_0, 1, ...).
    [[nodiscard]] const std::vector<PersonParams>& persons() const { return m_persons; }
    [[nodiscard]] const std::vector<WindowRect>& windows() const { return m_windows; }
    void set_windows(std::vector<WindowRect> windows) { m_windows = std::move(windows); }
    [[nodiscard]] const std::vector<math::Vector2i>& planes() const { return m_planes; }
    void set_planes(std::vector<math::Vector2i> planes) { m_planes = std::move(planes); }
    [[nodiscard]] const Places& places() const { return m_places; }
    [[nodiscard]] Places& places() { return m_places; }
    [[nodiscard]] const DynObjInfos& dyn_obj_infos() const { return m_dyn_obj_infos; }
    [[nodiscard]] DynObjInfos& dyn_obj_infos() { return m_dyn_obj_infos; }
    [[nodiscard]] const DynObjInfos& xml_dyn_obj_infos() const { return m_xml_dyn_obj_infos; }
    [[nodiscard]] DynObjInfos& xml_dyn_obj_infos() { return m_xml_dyn_obj_infos; }
    [[nodiscard]] const DynObjInfos& saved_dyn_obj_infos() const { return m_saved_dyn_obj_infos; }
    [[nodiscard]] const DynObjInfos& saved_xml_dyn_obj_infos() const { return m_saved_xml_dyn_obj_infos; }
    void set_persons(std::vector<PersonParams> persons) { m_persons = std::move(persons); }
    [[nodiscard]] const std::string& playlist() const { return m_playlist; }
    [[nodiscard]] const std::string& sounds_list() const { return m_sounds_list; }
    [[nodiscard]] std::int32_t prize() const { return m_prize; }
    [[nodiscard]] std::int32_t result_default() const { return m_result_default; }
    [[nodiscard]] std::int32_t result_default_delta() const { return m_result_default_delta; }
    [[nodiscard]] std::uint32_t next_place_id() const { return m_next_place_id; }
    void set_next_place_id(std::uint32_t id) { m_next_place_id = id; }

private:
    // The load after clear(): description, marking file, dynamic objects, checks, score groups.
    void load_all(LevelContext& game, bool run_checks);
    // The checks of a load with run_checks, in their order.
    void run_marking_checks(const LevelContext& game, const ObjsDataManager& objs_data);

    std::string m_level_file_path_without_ext;
    std::vector<PlayParams> m_play_params;
    std::vector<WindowRect> m_windows;
    std::vector<math::Vector2i> m_planes;  // the size of each plane
    Places m_places;
    DynObjInfos m_dyn_obj_infos;            // the working list: the game's, saved first
    DynObjInfos m_xml_dyn_obj_infos;        // built from the description; saved second
    DynObjInfos m_saved_dyn_obj_infos;      // the working list of the marking file
    DynObjInfos m_saved_xml_dyn_obj_infos;  // the description list of the marking file
    std::string m_playlist;
    std::string m_sounds_list;
    std::int32_t m_prize = 0;
    std::int32_t m_result_default = 0;
    std::int32_t m_result_default_delta = 0;
    std::uint32_t m_next_place_id = 0;
    std::vector<PersonParams> m_persons;
};

}  // namespace kovra::game::logic
