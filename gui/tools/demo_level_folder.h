#pragma once
// A working folder in which a demo level can be played headless: the repository's level and
// object texts copied, the level's marking written from its text, the build's pictures linked,
// the application settings the level needs, and, while no skin of the game is installed, the few
// common-skin values the game view reads. The folder is the current directory while the object
// lives; it is removed afterwards and the previous directory restored.

#include <filesystem>
#include <memory>
#include <string>

namespace kovra::game::gui::demo {

class DemoLevelFolder {
public:
    // Throws kovra::Exception naming what is missing (the level's text, the built pictures).
    DemoLevelFolder(const std::filesystem::path& source_data, const std::filesystem::path& built_data,
                    const std::string& level, const std::string& play_mode = "");
    ~DemoLevelFolder();
    DemoLevelFolder(const DemoLevelFolder&) = delete;
    DemoLevelFolder& operator=(const DemoLevelFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& folder() const;
    // "data/logic/levels/<level>", relative to the folder.
    [[nodiscard]] const std::string& level_path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kovra::game::gui::demo
