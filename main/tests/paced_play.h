#pragma once
// A person's play of the program: the real kovra on the build's data in a game folder of its own,
// headless, input as window messages at screen positions with the pauses a person takes to read
// and think, pictures taken at named moments. The headless clock is virtual, so a minute's pause
// costs little. Times are seconds of the script, counted from the program's first look for input.
// With KOVRA_PERSON_PICTURES naming a folder, each run's pictures are copied there, named after
// the run, to be looked at.

#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include "framework/image/memory_image.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::game::testing {

// One clock step of the program (the configuration's "app/@dt" of 0.032 s, rounded up to the
// millisecond, plus one).
inline constexpr double kSecondsPerStep = 0.033;

class PacedPlay {
public:
    PacedPlay& wait(double seconds)
    {
        m_script << "wait " << static_cast<long>(seconds * 1000.0) << '\n';
        m_now += seconds;
        return *this;
    }
    PacedPlay& click(int x, int y) { return input("click " + std::to_string(x) + ' ' + std::to_string(y)); }
    PacedPlay& move(int x, int y) { return input("move " + std::to_string(x) + ' ' + std::to_string(y)); }
    // The left button pressed, or let go, where the pointer is (a drag holds it between).
    PacedPlay& press(int x, int y) { return input("press " + std::to_string(x) + ' ' + std::to_string(y), 0.02); }
    PacedPlay& release(int x, int y) { return input("release " + std::to_string(x) + ' ' + std::to_string(y), 0.02); }
    PacedPlay& key(int code) { return input("key " + std::to_string(code)); }
    PacedPlay& type(const std::string& text) { return input("type " + text); }
    // A picture of the screen as it is now: before the next input, after what a wait let happen.
    PacedPlay& shot(const std::string& name)
    {
        m_shots[name] = static_cast<std::uint64_t>(m_now / kSecondsPerStep);
        return *this;
    }
    [[nodiscard]] double now() const { return m_now; }

    struct Run {
        std::string output;
        std::string log;
        std::vector<std::string> troubles;  // the log's, less those expected
        std::map<std::string, std::shared_ptr<Tulo::MemoryImage>> pictures;

        // How many lines of the log hold the text.
        [[nodiscard]] int count(const std::string& text) const
        {
            int n = 0;
            std::istringstream lines(log);
            for (std::string line; std::getline(lines, line);)
                n += line.find(text) != std::string::npos ? 1 : 0;
            return n;
        }
        [[nodiscard]] Tulo::MemoryImage& picture(const std::string& name) const { return *pictures.at(name); }
    };

    // Runs the program with the arguments (shell words) on the script, a few seconds past its end;
    // the pictures are kept in the game folder as NAME.png (and as LABEL_NAME.png in the folder
    // KOVRA_PERSON_PICTURES names).
    [[nodiscard]] Run run(const GameFolder& game, const std::string& arguments, const std::string& label,
                          const std::vector<std::string>& expected_troubles = {}) const
    {
        namespace fs = std::filesystem;
        const fs::path script = game.path() / "person.script";
        std::ofstream(script) << m_script.str();
        std::string command = "--headless --script '" + script.string() + "' --frames " +
                              std::to_string(static_cast<std::uint64_t>((m_now + 3.0) / kSecondsPerStep)) + ' ' +
                              arguments;
        for (const auto& [name, step] : m_shots)
            command += " --shot-at " + std::to_string(step) + " '" + (game.path() / (name + ".png")).string() + "'";
        Run run;
        const ProgramRun program = game.run(command);
        run.output = program.output;
        // Every paced play ends well: any other status (a sanitizer's report among them) fails.
        EXPECT_EQ(program.exit_code, 0) << arguments << "\n" << program.output;
        run.log = game.log();
        run.troubles = log_troubles(run.log, expected_troubles);
        const char* keep = std::getenv("KOVRA_PERSON_PICTURES");
        std::string prefix = label;
        for (char& ch : prefix)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        for (const auto& [name, step] : m_shots) {
            const fs::path png = game.path() / (name + ".png");
            run.pictures[name] = png_picture(png);
            std::error_code ignored;
            if (keep)
                fs::copy_file(png, fs::path(keep) / (prefix + "_" + name + ".png"), fs::copy_options::overwrite_existing,
                              ignored);
        }
        return run;
    }

private:
    // seconds: the messages of the line, 20 ms apart (a click is three).
    PacedPlay& input(const std::string& line, double seconds = 0.06)
    {
        m_script << line << '\n';
        m_now += seconds;
        return *this;
    }

    std::ostringstream m_script;
    double m_now = 0.0;
    std::map<std::string, std::uint64_t> m_shots;
};

}  // namespace kovra::game::testing
