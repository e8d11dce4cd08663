// The game's start-up: the program started headless from a fresh user folder until its first
// drawn frame (configuration, window and display, product settings, language, skins, the group
// "Init" with its pictures, fonts and sounds, the common object data), beside a plain read of the
// same start-up files' bytes. The logos and the loading picture's minimum time that follow are
// timed by design and not measured. Goal: well under a second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The files the start-up reads, below the build's data folder.
std::vector<fs::path> startup_files()
{
    const fs::path data = KOVRA_BUILD_DATA_DIR;
    std::vector<fs::path> files;
    for (const char* name : {"properties.xml", "publisher.xml", "language_id.xml", "properties_en.xml", "skin_en.xml",
                             "en.xml", "resources.xml", "common_skin.xml", "music/playlist.txt"})
        files.push_back(data / name);
    for (const char* folder : {"images", "fonts", "sounds", "logic/objects"})
        for (const auto& entry : fs::recursive_directory_iterator(data / folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    return files;
}

void BM_ProgramStartToFirstFrame(benchmark::State& state)
{
    // A folder of this process's own: one game runs per user folder (see program_frame_bench.cpp).
    const fs::path folder = fs::temp_directory_path() / ("kovra_bench_startup_" + std::to_string(::getpid()));
    const fs::path home = folder / "home";
    // The program writes its logs beside its data folder: a link to the build's data in a folder
    // of the run's own keeps them out of the build folder.
    fs::create_directories(folder);
    fs::create_directory_symlink(KOVRA_BUILD_DATA_DIR, folder / "data");
    const std::string command = "KOVRA_DATA_HOME='" + home.string() + "' '" + KOVRA_PROGRAM + "' --data '" +
                                (folder / "data").string() + "' --headless --frames 1 > /dev/null 2>&1";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(home);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the program did not start");
            break;
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_ProgramStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadStartupFilesRaw(benchmark::State& state)
{
    const std::vector<fs::path> files = startup_files();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            bytes += content.size();
            benchmark::DoNotOptimize(content.data());
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadStartupFilesRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
