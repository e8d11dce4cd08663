// Program entry: the game in an SDL2 window, or headless for a number of clock steps.
//   kovra [--headless] [--frames N] [--shot out.png] [--shot-at STEP out.png] [--script FILE]
//         [--data FOLDER] [--play DEMOFILE] [--record DEMOFILE] [--level NAME [--mode N]]
//         [--minigame NAME] [--watchdog SECONDS] [--audio out.wav] [--lang LANGUAGE] [--texts FILE]
//   kovra --help | --version
// --help prints this usage to stdout; --version the version the main menu shows, read from the
// data folder's "properties.xml" as the menu reads it. Both end at once with status 0.
// --script replays input, headless on the virtual clock, in a window on the real one (counted from
// the program's first look for input). --watchdog ends a run whose loop draws no frame for that
// many seconds, with a report and the loop's call stack in the log.
// --level plays a level of the demo data once the main menu shows, for the player logged in last
// (a new one in an empty user folder); --mode picks its play mode (0 by_title ... 4 by_keys).
// --minigame starts one mini-game on its host once the main menu shows: NAME is TYPE:ID (an id of
// "mini_games.xml") or an id that a level action of the campaign runs.
// --audio writes what the sound output mixed during a headless run as a wave file (44100 Hz,
// stereo, 16-bit; the first 95 seconds).
// --lang plays in another language of the data ("en", "ru": its texts, skin and layout properties)
// than the one "language_id.xml" names.
// --texts writes every text the fonts draw, as they draw it, one line each (the update count, the
// pen's position, the font, the text: framework/app/text_record.h), headless or in a window.
// The game runs in its data folder's parent, which the start-up files are named from.

#include "main/frame_watchdog.h"
#include "main/game_app.h"
#include "main/level_start.h"
#include "main/product_files.h"

#include "base/command_line.h"
#include "base/debug/crash_handler.h"
#include "base/process_paths.h"
#include "base/debug/profiler.h"
#include "base/files/replace_file.h"
#include "base/log/report.h"
#include "core/player/player_file.h"
#include "framework/crash/crash_report_handler.h"
#include "framework/sound/cached_wave.h"
#include "framework/tools/demo_services.h"
#include "framework/tools/widget_demo_app.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_window_system.h"
#include "framework/util/text_utils.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kHeadlessFrames = 1200;  // nobody can close a headless window

constexpr const char* kUsage =
    "usage: kovra [--headless] [--frames N] [--shot out.png] [--shot-at STEP out.png] [--script FILE]\n"
    "             [--data FOLDER] [--play DEMOFILE] [--record DEMOFILE] [--level NAME [--mode N]]\n"
    "             [--minigame NAME] [--watchdog SECONDS] [--audio out.wav] [--lang LANGUAGE] [--texts FILE]\n"
    "       kovra --help | --version\n";

// The whole word is the number, in range.
template <typename Number>
bool read_whole_number(const std::string& word, Number& value)
{
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
    return status == std::errc() && end == word.data() + word.size() && !word.empty();
}

struct EntryOptions {
    kovra::game::GameAppOptions app;
    std::string data_folder;
    std::string shot;
    std::string script;
    std::string play;
    std::string record;
    std::string audio;
    std::string texts;
    std::uint32_t watchdog_seconds = 0;  // 0: no watchdog
    bool help = false;
    bool version = false;
};

// "data" beside the program, else the build's "data" one folder up, else the installed one
// (bin/kovra beside share/kovra/data, cmake/install.cmake); empty when none exists. A link is
// taken as it stands, not followed: the game runs where its data folder is named, as with --data.
std::string find_data_folder(const std::string& program_folder)
{
    namespace fs = std::filesystem;
    for (const char* candidate : {"data", "../data", "../share/kovra/data"}) {
        const fs::path folder = (fs::path(program_folder) / candidate).lexically_normal();
        std::error_code error;
        if (fs::is_directory(folder, error))
            return folder.string();
    }
    return {};
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "kovra: %s\n", message.c_str());
    return 1;
}

// What the headless sound output mixed, as a wave file.
bool write_audio(Tulo::DemoServices& host, const std::string& path)
{
    platform::HeadlessAudio* audio = host.HeadlessSound();
    if (!audio)
        return false;
    const std::vector<std::int16_t>& samples = audio->output();
    const std::string wave = Tulo::EncodePlainWave(platform::WaveFormat::pcm(2, 44100, 16),
                                                   reinterpret_cast<const std::uint8_t*>(samples.data()),
                                                   static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t)));
    return kovra::replace_file(path, wave);
}

int run(int argc, char** argv)
{
    EntryOptions options;
    kovra::CommandLine line(kUsage);
    line.flag("--headless", options.app.headless)
        .value("--frames", options.app.frames)
        .value("--shot", options.shot)
        .custom("--shot-at", 2,
                [&options](const std::vector<std::string>& words) {
                    std::uint64_t step = 0;
                    if (!read_whole_number(words[0], step))
                        return false;
                    options.app.shots.emplace_back(step, words[1]);
                    return true;
                })
        .value("--script", options.script)
        .value("--data", options.data_folder)
        .value("--play", options.play)
        .value("--record", options.record)
        .value("--level", options.app.level)
        .custom("--mode", 1,
                [&options](const std::vector<std::string>& words) {
                    int mode = 0;
                    if (!read_whole_number(words[0], mode) || !kovra::game::play_mode_name(mode))
                        return false;
                    options.app.play_mode = mode;
                    return true;
                })
        .value("--minigame", options.app.mini_game)
        .value("--audio", options.audio)
        .value("--texts", options.texts)
        .custom("--lang", 1,
                [&options](const std::vector<std::string>& words) {
                    // A language names its files: lower-case letters only.
                    const std::string& language = words[0];
                    if (language.empty() || language.size() > 8 ||
                        !std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                        return false;
                    options.app.language = language;
                    return true;
                })
        .value("--watchdog", options.watchdog_seconds, 1, 3600)
        .flag("--help", options.help)
        .flag("--version", options.version);
    std::ostringstream refused;
    if (!line.parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), refused)) {
        std::fprintf(stderr, "kovra: %s", refused.str().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::sort(options.app.shots.begin(), options.app.shots.end());

    namespace fs = std::filesystem;
    const std::string program = kovra::module_file_path();
    const std::string program_folder = program.substr(0, program.find_last_of('/') + 1);
    if (options.data_folder.empty())
        options.data_folder = find_data_folder(program_folder);
    if (options.data_folder.empty() || !fs::is_directory(options.data_folder))
        return fail("no data folder at \"" +
                    (options.data_folder.empty() ? program_folder + "data" : options.data_folder) +
                    "\": build the demo data with tools/build.sh, or name the folder with --data");
    const fs::path data = fs::absolute(options.data_folder).lexically_normal();
    const fs::path folder = data.has_filename() ? data : data.parent_path();
    if (Tulo::LowerCase(folder.filename().string()) != "data")
        return fail("the data folder \"" + folder.string() + "\" must be named \"data\"");

    std::optional<Tulo::WidgetScript> script;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in)
            return fail("cannot read the script \"" + options.script + "\"");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        script = Tulo::ParseWidgetScript(text.str(), error);
        if (!script)
            return fail("script \"" + options.script + "\": " + error);
    }
    // Pictures and files named relative to where the program was started stay there.
    for (auto& [step, path] : options.app.shots)
        path = fs::absolute(path).string();
    if (!options.shot.empty())
        options.shot = fs::absolute(options.shot).string();
    for (std::string* path : {&options.play, &options.record, &options.audio, &options.texts})
        if (!path->empty())
            *path = fs::absolute(*path).string();
    // So do the user's folders: read after the move below, a relative one would name a folder
    // beside the program's data, which another run's lock and a player's files never meet.
    for (const char* variable : {"KOVRA_DATA_HOME", "KOVRA_CONFIG_HOME"})
        if (const char* value = std::getenv(variable); value && value[0] != '\0' && value[0] != '/')
            ::setenv(variable, fs::absolute(value).c_str(), 1);
    fs::current_path(folder.parent_path());
    if (options.version) {
        std::printf("kovra %s\n", kovra::game::product_version().c_str());
        return 0;
    }

    Tulo::DemoServices host(options.app.headless);
    if (host.HeadlessWindows()) {
        if (!options.app.headless)
            std::fputs("kovra: no window can be opened here; running headless\n", stderr);
        options.app.headless = true;
        if (options.app.frames == 0)
            options.app.frames = kHeadlessFrames;
    }
    options.app.scripted = script.has_value();

    int result = 0;
    // Saves that fail are told as they happen, the program's last ones included; the run then
    // ends failed.
    const kovra::game::core::SaveFailureReport failed_saves;
    {
        kovra::game::GameApp app(host.Services(), host.Display(), options.app);
        const Tulo::CrashReportScope crash_report(app);
        app.Product().mWorkingFolder = folder.parent_path().string();
        // The demo options reach the framework as its own command line, which it reads after the
        // settings: a recording must not hold those reads, since playback makes them before it
        // has loaded the file.
        const auto demo_line = [](const char* mode, const std::string& file) {
            return std::string("kovra ") + mode + " -demofile=\"" + file + "\"";
        };
        if (!options.play.empty()) {
            app.Settings().GiveCommandLine(demo_line("-play", options.play));
        } else if (!options.record.empty()) {
            app.Settings().GiveCommandLine(demo_line("-record", options.record));
        }
        // Recorded from the first text on, the logos' and the loading picture's included.
        if (!options.texts.empty() && !app.RecordDrawnTexts(options.texts))
            return fail("cannot write the texts \"" + options.texts + "\"");
        app.Initialise();
        app.set_window_icon();
        if (script) {
            for (const auto& [at, input] : script->events)
                host.Script(input.to(app.Window().MainWindow()), at);
        }
        {
            std::optional<kovra::game::FrameWatchdog> watchdog;
            if (options.watchdog_seconds > 0)
                watchdog.emplace([&app] { return app.frames_presented(); },
                                 std::chrono::seconds(options.watchdog_seconds), kovra::game::abort_thread_on_hang());
            app.RunLoop();
        }
        app.drop_text_spot_entries();

        std::string shown;
        for (const std::string& what : app.shown())
            shown += (shown.empty() ? "" : ", ") + what;
        std::printf("kovra: %s run of %llu steps ended%s (shown: %s)\n", options.app.headless ? "headless" : "window",
                    static_cast<unsigned long long>(app.step_count()),
                    app.exit_requested() ? " after the player confirmed the close" : "", shown.c_str());
        if (!app.start_problem().empty())
            result = fail(app.start_problem());
        if (const std::string damage = app.Demo().DamageMessage(); !damage.empty())
            result = fail(damage);
        for (const std::string& path : app.failed_shots()) {
            std::fprintf(stderr, "kovra: cannot write the picture \"%s\"\n", path.c_str());
            result = 1;
        }
        if (!options.audio.empty() && !write_audio(host, options.audio))
            result = fail("cannot write the sound \"" + options.audio + "\"" +
                          (host.HeadlessSound() ? "" : ": only a headless run keeps it"));
        if (!app.DrawnTextsKept())
            result = fail("cannot write the texts \"" + options.texts + "\"");
        if (!options.shot.empty()) {
            if (app.DisplayModes().SaveScreenPng(options.shot))
                std::printf("kovra: wrote %s\n", options.shot.c_str());
            else
                result = fail("cannot write the picture \"" + options.shot + "\"");
        }
    }
    for (const std::string& problem : failed_saves.failures())
        result = fail(problem);
    kovra::profiler_write_report(1.0f);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    kovra::install_unhandled_exception_filter();
    // A fault's report: the call stack in the log, then crash.txt, the demo being recorded and
    // the error box.
    (void)Tulo::CrashHandler::Install();
    const kovra::ProfileScope scope("Main");
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        // The start-up's fatal errors name their file: said here too, for a run without a box.
        std::fprintf(stderr, "kovra: %s\n", e.what());
        kovra::report_exception_box(e, kovra::report_type_ok);
    } catch (...) {
        kovra::report_error("unknown exception", "kovra", kovra::report_type_ok);
    }
    return 1;
}
