#pragma once
// The skins of one language started from an assembled data folder in the shell's order
// (language file, layout properties, main skin, common skin), for the programs that draw skinned
// things without the whole shell (demos, tools, tests). While it lives the current folder is the
// data folder's parent, as the game runs beside its data; the previous one comes back after.
// The data's files are loaded without their file names, so nothing here rewrites them, unless
// the layout editor is switched on: then the layout properties files are saved when changed.

#include <filesystem>
#include <memory>
#include <string>

namespace kovra::corvel {

class SkinStartup {
public:
    // data_folder: the build's "data"; an empty language means the one "language_id.xml" names.
    // Null with the reason in error when the folder or the language is missing.
    [[nodiscard]] static std::unique_ptr<SkinStartup> open(const std::string& data_folder, const std::string& language,
                                                           std::string& error);
    ~SkinStartup();
    SkinStartup(const SkinStartup&) = delete;
    SkinStartup& operator=(const SkinStartup&) = delete;

    [[nodiscard]] const std::string& language() const;
    // The data folder as the skins name it, relative to the current folder ("data/").
    [[nodiscard]] const std::string& data_folder() const;

private:
    struct State;
    explicit SkinStartup(std::unique_ptr<State> state);
    std::unique_ptr<State> m;
};

}  // namespace kovra::corvel
