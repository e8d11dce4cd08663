// brush_record --properties FILE --script FILE --out FILE: replays a brush editor session from its
// script and writes the brush data file the editor saved.

#include "gui/tools/brush_record.h"

#include "base/command_line.h"
#include "base/exception.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    std::string properties, script_file, out;
    kovra::CommandLine line("usage: brush_record --properties FILE --script FILE --out FILE\n");
    line.value("--properties", properties).value("--script", script_file).value("--out", out);
    if (!line.parse(argc, argv))
        return 1;
    if (properties.empty() || script_file.empty() || out.empty()) {
        line.print_usage();
        return 1;
    }

    std::ifstream script(script_file);
    if (!script) {
        std::fprintf(stderr, "brush_record: cannot read the script \"%s\"\n", script_file.c_str());
        return 1;
    }
    namespace fs = std::filesystem;
    // The work folder lies beside the target, so the final rename stays within one parent folder.
    // For an output a/b.dat it is a/.brush_record_b.dat.
    const fs::path target = fs::absolute(out);
    const fs::path work = target.parent_path() / (".brush_record_" + target.filename().string());
    std::error_code error;
    // A run that failed may have left this folder behind. An old brush_data.dat in it could pass
    // for a new one, and copy_file refuses to overwrite an existing properties.xml. The next call
    // overwrites this call's error code.
    fs::remove_all(work, error);
    fs::create_directories(work / "data", error);
    if (error || !fs::copy_file(properties, work / "data/properties.xml", error)) {
        std::fprintf(stderr, "brush_record: cannot prepare \"%s\": %s\n", work.c_str(), error.message().c_str());
        return 1;
    }
    try {
        kovra::game::gui::demo::replay_brush_editor(work, script);
    } catch (const kovra::Exception& failure) {
        std::fprintf(stderr, "brush_record: %s\n", failure.what());
        return 1;
    }
    // The move also tells whether the script saved at all: without a save there is no file to
    // rename, and the error is reported. An existing target is replaced.
    fs::rename(work / "brush_data.dat", target, error);
    if (error) {
        std::fprintf(stderr, "brush_record: the editor saved no brush data (%s)\n", error.message().c_str());
        return 1;
    }
    // Reached only on success; a failure status here is ignored because the result is already in
    // place.
    fs::remove_all(work, error);
    return 0;
}
