#pragma once
// Names one level of the campaign on disk: its id, its folder (the configured levels folder and
// the id) and an optional display name. A level's saved game keeps one, so that the save knows
// which level it belongs to.

#include "base/text/str_dup.h"
#include "base/base_fwd.h"

#include <string>

namespace kovra::game {

class LevelFiles {
public:
    LevelFiles() = default;
    // The base path is "levels/@dir" (configuration), "/", the id.
    explicit LevelFiles(const std::string& id);
    LevelFiles(const std::string& name, const std::string& id);

    [[nodiscard]] BasicStrDup<char> name() const { return m_name; }
    // A campaign level carries a name; a level played from the editor has none.
    [[nodiscard]] bool has_name() const { return !m_name.empty(); }
    void set_name(const std::string& name) { m_name = BasicStrDup<char>(name); }
    [[nodiscard]] const std::string& id() const { return m_id; }
    // The id the level's saved game and restart snapshot go by: a campaign level's name is its id
    // in the campaign ("0;1"), which the campaign and the map look saves up by; a level without
    // a name goes by its own id.
    [[nodiscard]] std::string save_id() const { return has_name() ? m_name.str() : m_id; }
    [[nodiscard]] const std::string& base_path() const { return m_base_path; }

    // u8 0, then the name, the base path and the id, each a u32 length and its characters.
    void save(io::OStream& out) const;
    // Reads what save wrote. The stored base path is kept, so a save still finds the folder it
    // was written for after "levels/@dir" changed, but only while it stays below the working
    // folder (relative, without "..") or is the configured folder's; otherwise it is rebuilt
    // from the id. An id that may not name a level's files fails the stream.
    void load(io::IStream& in);

    // Equal levels lie in the same folder, whatever their names.
    friend bool operator==(const LevelFiles& a, const LevelFiles& b) { return a.m_base_path == b.m_base_path; }
    friend bool operator!=(const LevelFiles& a, const LevelFiles& b) { return !(a == b); }

private:
    BasicStrDup<char> m_name;
    std::string m_id;
    std::string m_base_path;
};

// The configured levels folder, "/", the id.
[[nodiscard]] std::string level_base_path(const std::string& id);

}  // namespace kovra::game
