// Reading a level's description file: its general part, the side files it names, the size of
// its first window and the choice of the play parameters of a new game.

#include "logic/level/level_description.h"

#include "base/files/pak_interface.h"
#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node_reader.h"
#include "core/game_lib_strings.h"
#include "logic/level/level_context.h"
#include "logic/level/level_marking.h"
#include "logic/level/level_marking_config.h"
#include "logic/level/play_mode.h"
#include "logic/level/play_params.h"
#include "logic/objects_data/objs_data_manager.h"
#include "platform/random.h"

#include <locale>
#include <sstream>

namespace kovra::game::logic {

namespace {

constexpr const char* source_file = ".\\logic\\LevelMarking";

bool file_exists(const std::string& path)
{
    return kovra::pak_interface().file_exists(path.c_str());
}

// The value of the key when present, else the fall-back.
std::string value_or_default(const corvel::XmlAttributesReader& level, const std::string& key, std::string fallback)
{
    // A key that exists wins even with an empty text, a case load_level_xml allows for with the
    // playlist.
    return level.exists(key) ? level.value(key) : fallback;
}

std::string window_key(std::size_t n, const char* attribute)
{
    // For example, window 0 and "position" give "level/window0/@position".
    return "level/window" + std::to_string(n) + "/@" + attribute;
}

std::string float_text(float value)
{
    std::ostringstream text;
    // Fixes the decimal point and leaves out digit grouping whatever the global locale is. The
    // default precision keeps six significant digits, so 1234.5678 becomes 1234.57.
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

}  // namespace

std::string file_name_of_path(std::string_view path)
{
    // Accepts both kinds of slash and cuts at the last one. The extension stays, and a path that
    // ends in a slash gives an empty name.
    const std::size_t separator = path.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string point_to_str(math::Point2f point)
{
    return float_text(point.x()) + "; " + float_text(point.y());
}

std::string LevelMarking::marking_file_path(const std::string& level_file_path_without_ext)
{
    const corvel::XmlAttributesReader level(level_file_path_without_ext + ".xml");
    return value_or_default(level, "level/@level_marking_file_path", level_file_path_without_ext + ".dat");
}

LevelDataFiles LevelMarking::level_data_files(const std::string& level_file_path_without_ext)
{
    const corvel::XmlAttributesReader level(level_file_path_without_ext + ".xml");
    const std::string& base = level_file_path_without_ext;
    // Each path is chosen on its own, so a level may name one side file and leave the others to
    // the names derived from its own path.
    return {value_or_default(level, "level/@objs_data_file_path", base + "_objs.xml"),
            value_or_default(level, "level/@shadows_data_file_path", base + "_shadows.xml"),
            value_or_default(level, "level/@light_sources_data_file_path", base + "_light_sources.xml")};
}

math::Vector2i LevelMarking::read_window(const std::string& description_file_path)
{
    const corvel::XmlAttributesReader level(description_file_path);
    const std::string position = window_key(0, "position");
    const std::string dimensions = window_key(0, "dimensions");
    // The position is required although only the dimensions are returned. A failure is reported
    // and answered with {0, 0}, which callers have to expect.
    if (!level.loaded() || !level.exists(position) || !level.exists(dimensions)) {
        report_expectation("Could not load window size");
        return {0, 0};
    }
    (void)lib::str_to_vector2i(level.value(position));  // parsed for its report only
    return lib::str_to_vector2i(level.value(dimensions));
}

std::vector<math::Vector2i> LevelMarking::read_planes(const corvel::XmlAttributesReader& level)
{
    std::vector<math::Vector2i> planes;
    // The numbering must start at 0 and have no gaps, since the first missing number ends the
    // list.
    for (std::size_t n = 0;; ++n) {
        const std::string key = "level/plane" + std::to_string(n) + "/@dimensions";
        if (!level.exists(key))
            return planes;
        planes.push_back(lib::str_to_vector2i(level.value(key)));
    }
}

// Replaces what an earlier load left: each list is cleared or assigned before it is filled.
// Problems after the file has been opened are mostly reported while loading goes on with empty
// lists, empty texts or zeros.
void LevelMarking::load_level_xml(LevelContext& game, const std::string& description_file_path)
{
    const corvel::XmlAttributesReader level(description_file_path);
    // Checked before any member is changed, so a description that cannot be opened leaves the
    // earlier data as it was.
    if (!level.loaded()) {
        const std::string message = "Could not open: " + description_file_path;
        throw_runtime_error({source_file, 0, "kovra::game::logic::LevelMarking::load_level_xml"}, message.c_str());
    }

    const ObjsDataManager no_objs_data;
    const ObjsDataManager& objs_data = KOVRA_EXPECT(game.objs_data_manager()) ? *game.objs_data_manager() : no_objs_data;
    // The unnumbered record first, then "play_params0", "play_params1", ... up to the first gap.
    m_play_params.clear();
    // At -1 a missing record does not end the loop, as the unnumbered record is optional; from 0
    // on it does. With "play_params", "play_params0" and "play_params2" present, two records are
    // kept.
    for (int i = -1;; ++i) {
        const std::string path = i < 0 ? "level/play_params" : "level/play_params" + std::to_string(i);
        PlayParams params;
        if (params.load_xml(objs_data, description_file_path, level, path))
            m_play_params.push_back(std::move(params));
        else if (i >= 0)
            break;
    }
    // An empty list does not stop loading; play_params_rand is where it becomes an exception.
    KOVRA_EXPECT(!m_play_params.empty());

    m_windows.clear();
    for (std::size_t n = 0;; ++n) {
        const std::string position = window_key(n, "position");
        const std::string dimensions = window_key(n, "dimensions");
        // A window needs both attributes, so one with only a position ends the list and hides
        // those after it.
        if (!level.exists(position) || !level.exists(dimensions))
            break;
        m_windows.push_back({lib::str_to_vector2i(level.value(position)), lib::str_to_vector2i(level.value(dimensions))});
    }
    m_planes = read_planes(level);

    m_persons.clear();
    // Persons are read through nodes as well as attributes, hence a second reader on the same
    // file.
    const corvel::xml::XmlNodeReader nodes(description_file_path);
    for (std::size_t n = 0;; ++n) {
        PersonParams person;
        if (!person.load_xml(level, nodes, "level/persons/person_" + std::to_string(n)))
            break;
        m_persons.push_back(std::move(person));
    }

    // The name comes from the member and not from description_file_path, so the member has to be
    // set before this call. "levels/mill" gives "data/music/mill.txt" and
    // "data/sound/game/amb/mill.xml".
    const std::string level_name = file_name_of_path(m_level_file_path_without_ext);
    m_playlist = value_or_default(level, "level/music/@playlist", "data/music/" + level_name + ".txt");
    m_sounds_list = "data/sound/game/amb/" + level_name + ".xml";
    // The setting silences the reports alone; the clearing below happens either way. The reports
    // have to come first, because a cleared path counts as intended silence and would not be
    // reported.
    if (!skip_checking_playlists.value()) {
        if (!m_playlist.empty() && !file_exists(m_playlist))
            report_expectation("m_playlist.empty() || p_FileExists(m_playlist.c_str())");
        if (!m_sounds_list.empty() && !file_exists(m_sounds_list))
            report_expectation("m_sounds_list.empty() || p_FileExists(m_sounds_list.c_str())");
    }
    // An empty text tells the game that there is no playlist or no ambient sound.
    if (!file_exists(m_playlist))
        m_playlist.clear();
    if (!file_exists(m_sounds_list))
        m_sounds_list.clear();

    // A missing number is reported here, then read as 0 below.
    for (const char* key : {"level/@prize", "level/results-default/@result_default",
                            "level/results-default/@result_default_delta"})
        if (!level.exists(key))
            report_expectation(("level_reader.exists(\"" + std::string(key) + "\")").c_str());
    m_prize = level.get_int("level/@prize", 0);
    m_result_default = level.get_int("level/results-default/@result_default", 0);
    m_result_default_delta = level.get_int("level/results-default/@result_default_delta", 0);
}

// The result refers to an element of m_play_params, so it must not be used after load_level_xml
// has run again.
const PlayParams& LevelMarking::play_params_rand() const
{
    // A preferred mode picks the first record with that mode. If no record has it, the choice
    // falls through to the random one.
    if (const std::string& preferred = play_mode_prefer.value(); !preferred.empty()) {
        const PlayMode mode = play_mode_from_str(preferred);
        for (const PlayParams& params : m_play_params)
            if (params.play_mode == mode)
                return params;
    }
    // Has to come before the remainder below, which would divide by zero for an empty list.
    if (m_play_params.empty())
        throw_runtime_error({source_file, 0, "kovra::game::logic::LevelMarking::play_params_rand"},
                            "LevelMarking::m_play_params.empty()");
    // The cast to an unsigned type keeps the remainder from being negative. A random 7 with three
    // records gives index 1.
    return m_play_params[static_cast<std::size_t>(platform::rand()) % m_play_params.size()];
}

}  // namespace kovra::game::logic
