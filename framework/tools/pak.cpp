// pak: packs a folder into a pack file, or lists a pack.
//   pak create <folder> <file.pak>
//   pak list <file.pak>

#include "framework/pak/pak_format.h"
#include "framework/pak/pak_interface.h"
#include "framework/pak/pak_writer.h"
#include "base/command_line.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {


int create(const std::string& folder, const std::string& target)
{
    Tulo::PakWriter writer;
    if (!writer.AddFolder(folder)) {
        std::fprintf(stderr, "pak: cannot pack \"%s\" (unreadable, or a name longer than 255 bytes)\n", folder.c_str());
        return 1;
    }
    const std::string temporary = target + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string bytes = writer.Build();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::fprintf(stderr, "pak: cannot write \"%s\"\n", temporary.c_str());
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "pak: cannot write \"%s\": %s\n", target.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}

// Lists every entry by walking the folders with searches, as the game sees them.
void list_folder(Tulo::PakInterface& pak, const std::string& folder)
{
    Tulo::PakFindData data;
    Tulo::PakFindHandle* search = pak.FindFirstEntry((folder + "*").c_str(), &data);
    if (!search)
        return;
    do {
        if (data.fileName.empty() || data.fileName == "." || data.fileName == "..")
            continue;  // an empty folder name leads to the pack file's own entry
        if (data.attributes & Tulo::kFileAttributeDirectory)
            list_folder(pak, folder + data.fileName + "\\");
        else
            std::printf("%10u  %s%s\n", data.fileSizeLow, folder.c_str(), data.fileName.c_str());
    } while (pak.FindNextEntry(search, &data));
    pak.CloseEntryFind(search);
}

int list(const std::string& file)
{
    const std::filesystem::path path = std::filesystem::absolute(file);
    // An empty data folder of its own keeps loose files out of the listing.
    const std::filesystem::path nowhere = std::filesystem::temp_directory_path() / "pak-list-no-loose-files";
    Tulo::PakInterface pak(nowhere.string());
    if (!pak.AddPack(path.string())) {
        std::fprintf(stderr, "pak: \"%s\" is not a readable pack file\n", file.c_str());
        return 1;
    }
    list_folder(pak, "");
    // Entries the game would not see are damage the pack's maker should hear of.
    for (const std::string& refused : pak.RefusedEntries())
        std::fprintf(stderr, "pak: entry left out: %s\n", refused.c_str());
    return pak.RefusedEntries().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string command;
    std::vector<std::string> files;
    kovra::CommandLine line("usage: pak create <folder> <file.pak>\n       pak list <file.pak>\n");
    line.positional("COMMAND", command).rest(files);
    if (!line.parse(argc, argv))
        return 2;
    if (command == "create" && files.size() == 2)
        return create(files[0], files[1]);
    if (command == "list" && files.size() == 1)
        return list(files[0]);
    line.print_usage();
    return 2;

}
