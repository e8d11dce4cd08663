#pragma once
// The table of the demo mini-games' scripted solves (scripted_solves.txt beside this file): which
// script solves which game, how many update steps it needs after the script and the seed it was
// recorded with. The build turns it into the demo programs' tests; the campaign's end-to-end
// play looks up the solve of each mini-game it meets.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::minigames::testing {

struct ScriptedSolve {
    std::string type;
    std::string id;
    std::filesystem::path script;  // absolute
    int frames = 1;
    unsigned seed = 1;
};

// The rows of the table in the minigames source folder; rows that do not read are left out.
inline std::vector<ScriptedSolve> read_scripted_solves(const std::filesystem::path& minigames_source)
{
    std::vector<ScriptedSolve> solves;
    std::ifstream in(minigames_source / "testing" / "scripted_solves.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line.substr(0, line.find('#')));
        ScriptedSolve solve;
        std::string script;
        if (row >> solve.type >> solve.id >> script >> solve.frames >> solve.seed) {
            solve.script = minigames_source / solve.type / "tests" / script;
            solves.push_back(std::move(solve));
        }
    }
    return solves;
}

inline std::optional<ScriptedSolve> find_scripted_solve(const std::vector<ScriptedSolve>& solves,
                                                        const std::string& type, const std::string& id)
{
    for (const ScriptedSolve& solve : solves)
        if (solve.type == type && solve.id == id)
            return solve;
    return std::nullopt;
}

// The script's text; empty when it cannot be read.
inline std::string read_script(const std::filesystem::path& script)
{
    std::ifstream in(script);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kovra::minigames::testing
