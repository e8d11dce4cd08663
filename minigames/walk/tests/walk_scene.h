/*
 * Stands in for the running walk, so that persons can be tested with settings, pictures and input
 * held in memory. A test writes the public fields, and the WalkWorld overrides hand the same
 * fields to any person bound to the scene. The constructor fills in settings and small pictures,
 * so a test replaces only what matters to it.
 */
#pragma once
// A small walk scene for the persons' tests: settings, pictures by path, walls, a hero, the
// mouse and the keys, all set by the test.

#include "minigames/walk/walk_world.h"

#include "framework/image/memory_image.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace kovra::walk::testing {

inline std::shared_ptr<Tulo::MemoryImage> picture(int w, int h)
{
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->SetSize(w, h);
    return image;
}

struct Scene final : WalkWorld {
    Scene()
    {
        settings.graphics_dir = "walk";
        settings.hero_speed_params = {100.0f, 0.0f, 0.0f, 10.0f};
        settings.enemy_speed_params = {200.0f, 0.0f, 0.0f, 20.0f};
        settings.turn_to_hero_radius = 50.0f;
        settings.turn_to_hero_speed = 2.0f;
        settings.hero_start_position = {10.0f, 10.0f};
        settings.hero_start_angle = 0.5f;
        images["walk/hero"] = picture(10, 10);
        images["walk/enemy"] = picture(10, 10);
        images["walk/vision_sector"] = picture(6, 5);  // range 5, cos of the half-angle 4/5
    }
    [[nodiscard]] int mode() const override { return current_mode; }
    [[nodiscard]] const WalkPersonSettings& person_settings() const override { return settings; }
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path) override
    {
        // A path that was not registered gives null, so erasing an entry imitates a missing
        // picture.
        const auto found = images.find(path);
        return found == images.end() ? nullptr : found->second;
    }
    [[nodiscard]] WalkCollisions& collisions() override { return walls; }
    [[nodiscard]] WalkPerson* hero() override { return the_hero; }
    [[nodiscard]] math::Point2i mouse() const override { return mouse_at; }
    // Nothing is posted; the count lets a test check how often a person asked.
    void post_action_23() override { ++actions_23; }
    [[nodiscard]] bool is_key_down(std::uint32_t key) const override { return keys.count(key) != 0; }

    int current_mode = play;
    WalkPersonSettings settings;
    std::map<std::string, std::shared_ptr<Tulo::Image>> images;
    WalkCollisions walls;
    // Not owned: the test keeps the person alive while it is set here. Null means a walk without a
    // hero.
    WalkPerson* the_hero = nullptr;
    math::Point2i mouse_at;
    int actions_23 = 0;
    std::set<std::uint32_t> keys;
};

}  // namespace kovra::walk::testing
