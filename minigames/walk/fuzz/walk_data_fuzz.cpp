// Feeds arbitrary bytes to both of the walk game's readers of its data files, through the pack
// layer as the game reads them: the walls ("obstacles.dat", which are then grown into obstacles
// and walked against) and the enemy paths ("enemies.dat"), so that a real file of either is a
// seed for both. Damaged input must be refused with an error naming the file, never crash, leak
// or allocate what it merely claims.

#include "minigames/walk/walk_collisions.h"
#include "minigames/walk/walk_enemy_path.h"

#include "base/fuzz/input_pak.h"
#include "base/fuzz/quiet_logs.h"

#include <cstdint>

namespace {

constexpr const char* k_folder = "fuzz";

void walk_the_walls(std::uint8_t choice)
{
    kovra::walk::WalkCollisions walls;
    walls.set_graphics_dir(k_folder);
    if (!walls.load())
        return;
    walls.create_obstacles(4.0f + choice % 16);
    const kovra::walk::Point from{10.0f, 10.0f};
    for (const kovra::walk::Point to : {kovra::walk::Point{300.0f, 200.0f}, kovra::walk::Point{-50.0f, 120.0f},
                                        kovra::walk::Point{10.0f, 400.0f}}) {
        (void)walls.position_dst(nullptr, from, to);
        (void)walls.collision_exists({from, to});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kovra::fuzz::InputPak& pak = kovra::fuzz::serve_input("fuzz/obstacles.dat", data, size);
    walk_the_walls(static_cast<std::uint8_t>(size));
    kovra::walk::WalkEnemyPaths paths;
    (void)kovra::walk::read_enemies_file(pak.name(), paths);
    return 0;
}
