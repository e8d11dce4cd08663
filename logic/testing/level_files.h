#pragma once
// A folder of level files for the level loading tests: descriptions written from XML text
// (wrapped in the document's root element), marking files written from a LevelMarking, and the
// working folder moved into the folder while relative data paths are looked up.

#include "base/config/config_store.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "logic/level/level_marking.h"
#include "platform/testing/temp_dir.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kovra::game::logic::testing {

// A play-parameter record that any object data serves: by keys, without groups (an empty task).
inline constexpr const char* keys_play_params =
    R"(<play_params play_mode="by_keys" not_everpresent_objects_percentage="100">)"
    R"(<necessary_objects num="0" output_group="0"/></play_params>)";
// Prize and default results, which every level is expected to have.
inline constexpr const char* level_results =
    R"(<results-default result_default="200" result_default_delta="20"/>)";

struct LevelFiles {
    // The level's path without extension.
    [[nodiscard]] std::string level_path(std::string_view name = "lev03") const { return (dir / name).string(); }
    // Writes name + ".xml": <level attributes>body</level>; returns the level path.
    std::string describe(std::string_view level_attributes, std::string_view body, std::string_view name = "lev03") const
    {
        const std::string text = "<root><level " + std::string(level_attributes) + ">" + std::string(body) + "</level></root>";
        dir.write(std::string(name) + ".xml", text);
        return level_path(name);
    }
    // Writes the marking's places and lists as the level's marking file (name + ".dat").
    void write_marking(const LevelMarking& marking, std::string_view name = "lev03") const
    {
        io::MemBuf buffer;
        {
            io::OStream out(&buffer);
            out.write_header();
            marking.write_marking(out);
        }
        dir.write(std::string(name) + ".dat", std::string_view(buffer.data(), buffer.size()));
    }

    platform::testing::TempDir dir;
};

// The configuration a level of the demo data is played with in a test: the common objects in
// "data/logic/objects", no playlist checks, and the play mode the level is to choose (empty: the
// level's own random choice). Everything else is back at its default.
inline void configure_level_play(const std::string& play_mode)
{
    corvel::ConfigStore& store = corvel::application_config();
    (void)store.load("");
    store.set("data/@objects_folder", std::string("data/logic/objects"));
    store.set("debug/@skip_checking_playlists", std::string("1"));
    if (!play_mode.empty())
        store.set("debug/@play_mode_prefer", play_mode);
    (void)store.load_values();
}

// The working folder for the guard's life.
class CurrentDir {
public:
    explicit CurrentDir(const std::filesystem::path& path) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~CurrentDir() { std::filesystem::current_path(m_previous); }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;

private:
    std::filesystem::path m_previous;
};

}  // namespace kovra::game::logic::testing
