/*
 * Builds a level's folder from the configured levels folder and its id, and writes and reads the
 * record that ties a save to its level. The fields have no tags, so save and load must keep one
 * order: a zero byte, name, base path, id. load fills locals and assigns the members last, so a
 * failed stream or a refused id leaves the object as it was.
 */
#include "gui/level/level_files.h"

#include "base/error_info.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "core/campaign/campaign_config.h"
#include "core/player/save_folders.h"

#include <algorithm>
#include <string_view>

namespace kovra::game {

namespace {

// Below the working folder: relative, no drive prefix, no ".." among its parts.
bool level_files_stay_below_working_folder(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // "a/../b" is refused at its second part, while "a..b" is a single part and passes. The last
    // part ends at size(), which puts start past it and ends the loop.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string level_base_path(const std::string& id)
{
    return core::levels_dir.value() + "/" + id;
}

LevelFiles::LevelFiles(const std::string& id) : m_id(id), m_base_path(level_base_path(id)) {}

LevelFiles::LevelFiles(const std::string& name, const std::string& id) : LevelFiles(id)
{
    set_name(name);
}

void LevelFiles::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_string(out, m_name.str());
    io::write_string(out, m_base_path);
    io::write_string(out, m_id);
}

void LevelFiles::load(io::IStream& in)
{
    std::uint8_t version = 0;
    std::string name, base_path, id;
    io::read_pod<1>(in, version);
    io::read_string(in, name);
    io::read_string(in, base_path);
    io::read_string(in, id);
    if (!in)
        return;
    if (!core::is_level_file_id(id)) {
        in.fail_with(TextualErrorInfo(("a level id that names no level: \"" + id + "\"").c_str()));
        return;
    }
    const std::string configured = level_base_path(id);
    // The configured folder is accepted even when it is absolute; only a differing saved folder
    // has to pass the check.
    if (base_path != configured && !level_files_stay_below_working_folder(base_path)) {
        error_log << "The saved level folder \"" << base_path << "\" lies outside the data; \"" << configured
                  << "\" is used" << std::endl;
        base_path = configured;
    }
    m_name = BasicStrDup<char>(name);
    m_id = std::move(id);
    m_base_path = std::move(base_path);
}

}  // namespace kovra::game
