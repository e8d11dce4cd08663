#pragma once
// The "pick_lock" mini-game: a key in a keyhole is turned to an angle, then pushed to a depth,
// once per pick iteration; a door handle beside the lock clicks forward at each completed move,
// rattles when the key strays toward a foul and falls back after one. Complete when every
// iteration is done and the handle rests.

#include "minigames/common/game_media.h"
#include "minigames/common/mini_game_base.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::pick_lock {

class PickLockDoorHandle;
class PickLockKey;
class PickLockPlane;
struct PickLockSettings;

class PickLock : public corvel::MiniGameBase {
public:
    explicit PickLock(minigames::GameMedia media = minigames::GameMedia::skin(nullptr));
    ~PickLock() override;

    // Settings of another game leave the game empty (reported): it draws nothing and never ends.
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    // Releases the settings; the key and the door handle stay until the next create.
    void clear() override;
    void draw(Tulo::Graphics* graphics) override;
    [[nodiscard]] bool is_complete() override;

    // What the key and the door handle reach through the game.
    [[nodiscard]] const PickLockSettings& settings() const;
    // The lock face the key's shadow falls on, which the host's developer buttons turn; null
    // without settings.
    [[nodiscard]] PickLockPlane* pick_lock_plane();
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path);
    [[nodiscard]] PickLockKey* key() const;
    [[nodiscard]] PickLockDoorHandle* door_handle() const;
    // A completed move: the click sound and the handle's success click.
    void on_key_success();
    // A foul: the handle falls back.
    void on_key_foul();
    void play_sound(const std::string& path);

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;
    void on_lbutton_up() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::pick_lock
