#pragma once
// The mini-game "combination_lock": a row of drums, each showing one symbol. A click turns a
// drum on by one symbol; the host's test button calls check, and when every drum shows the
// character at its place of the combination text the opening animation plays. The game is
// complete once it has finished.

#include "minigames/common/mini_game_base.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::combination_lock {

class CombinationLockRoller;
struct CombinationLockSettings;

class CombinationLock : public corvel::MiniGameBase {
public:
    CombinationLock();
    ~CombinationLock() override;

    // Builds one drum per roller position from CombinationLockSettings (other settings are
    // reported and build nothing).
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    // Drops the settings and the picture cache and clears the complete flag; the drums stay.
    void clear() override;
    void draw(Tulo::Graphics* g) override;
    // The combination was accepted and the opening animation has ended.
    [[nodiscard]] bool is_complete() override;

    // The host's test button: accepts the combination when it is set and starts the opening.
    void check();
    // A check has accepted the combination (the opening may still be playing).
    [[nodiscard]] bool is_accepted() const;
    // Every drum at rest showing the combination's character at its place.
    [[nodiscard]] bool is_combination_set() const;
    // The combination in the current language (empty when the text is missing).
    [[nodiscard]] std::u16string combination() const;

    [[nodiscard]] const CombinationLockSettings& settings() const;
    // The picture at the path, loaded once for the game (null when it does not load).
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path);
    [[nodiscard]] const std::vector<std::shared_ptr<CombinationLockRoller>>& rollers() const;

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::combination_lock
