// Makes a walk level's data files by replaying a recorded editing session (see
// walk_edit_script.h) on the game made from the settings table:
//   walk_edit --table FILE --id ID --root FOLDER --script FILE
// The game's graphics folder is taken relative to FOLDER; its "obstacles.dat" and
// "enemies.dat" are made empty first, so the session starts from an empty level. Exit status 0 when
// the session ran and its save succeeded, 1 otherwise (with the reason on the error output).

#include "minigames/walk/walk.h"
#include "minigames/walk/walk_collisions.h"
#include "minigames/walk/walk_edit_script.h"
#include "minigames/walk/walk_enemy_path.h"

#include "minigames/registry/mini_game_registry.h"

#include "base/command_line.h"
#include "base/config/config_store.h"
#include "base/xml/xml_attributes_reader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    std::string table_file;
    std::string id;
    std::string root;
    std::string script_file;
    kovra::CommandLine line("usage: walk_edit --table FILE --id ID --root FOLDER --script FILE\n");
    line.value("--table", table_file).value("--id", id).value("--root", root).value("--script", script_file);
    if (!line.parse(argc, argv))
        return 1;
    if (table_file.empty() || id.empty() || root.empty() || script_file.empty()) {
        line.print_usage();
        return 1;
    }

    std::ifstream in(script_file);
    if (!in) {
        std::fprintf(stderr, "walk_edit: cannot read the script \"%s\"\n", script_file.c_str());
        return 1;
    }
    const std::string script(std::istreambuf_iterator<char>(in), {});
    kovra::corvel::XmlAttributesReader table;
    if (!table.load(table_file)) {
        std::fprintf(stderr, "walk_edit: Could not load: %s\n", table_file.c_str());
        return 1;
    }
    (void)kovra::corvel::application_config().load("");
    (void)kovra::corvel::application_config().load_values();

    std::error_code failed;
    std::filesystem::create_directories(root, failed);
    std::filesystem::current_path(root, failed);
    if (failed) {
        std::fprintf(stderr, "walk_edit: cannot work in \"%s\"\n", root.c_str());
        return 1;
    }
    const std::string graphics_dir = table.value(id + "/@graphics_dir");
    std::filesystem::create_directories(graphics_dir, failed);
    std::filesystem::remove(graphics_dir + "/obstacles.dat", failed);
    std::filesystem::remove(graphics_dir + "/enemies.dat", failed);
    // An empty level to start from, written as the game writes its files, so that the game finds
    // both (a missing one is an error of the data).
    kovra::walk::WalkCollisions no_walls;
    no_walls.set_graphics_dir(graphics_dir);
    if (!no_walls.save() || !kovra::walk::write_enemies_file(kovra::walk::enemies_file_path(graphics_dir), {})) {
        std::fprintf(stderr, "walk_edit: cannot write an empty level into \"%s\"\n", graphics_dir.c_str());
        return 1;
    }

    std::unique_ptr<kovra::walk::WalkEditScript> session;
    kovra::minigames::MiniGameServices services;
    services.mouse_position = [&session] { return session ? session->mouse() : kovra::math::Point2i{}; };
    services.settings_file = table_file;
    auto made = kovra::minigames::create_mini_game("walk", table, id, services);
    auto* game = dynamic_cast<kovra::walk::Walk*>(made.get());
    if (!game) {
        std::fprintf(stderr, "walk_edit: the walk game \"%s\" could not be made from %s\n", id.c_str(),
                     table_file.c_str());
        return 1;
    }
    session = std::make_unique<kovra::walk::WalkEditScript>(*game);
    std::string error;
    if (!session->run(script, error)) {
        std::fprintf(stderr, "walk_edit: %s: %s\n", script_file.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
