#pragma once
// The mini-game "painter", a placeholder: the host can create it and show it; it draws its
// background and reacts to no input. It has no rules, so it is never complete.

#include "minigames/common/image_cache.h"
#include "minigames/common/mini_game_base.h"
#include "base/base_fwd.h"

#include <memory>
#include <string>

namespace kovra::mini_game_painter {

struct MiniGamePainterSettings : corvel::MiniGameSettingsBase {
    MiniGamePainterSettings(const corvel::XmlAttributesReader& reader, const std::string& base_path, MousePosition mouse);

    std::string graphics_dir;

    // No extension: the image loader finds the file.
    [[nodiscard]] std::string background_path() const { return graphics_dir + "/background"; }
};

class MiniGamePainter final : public corvel::MiniGameBase {
public:
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    // Releases the settings; the pictures stay cached.
    void clear() override { m_settings.reset(); }
    void draw(Tulo::Graphics* g) override;
    // The host polls every update; a game without rules answers "not complete" (reported once)
    // rather than end the program.
    [[nodiscard]] bool is_complete() override;

protected:
    void on_update(float dt) override;

private:
    minigames::ImageCache m_images;
    minigames::ReportOnce m_reports;
    std::shared_ptr<MiniGamePainterSettings> m_settings;
};

}  // namespace kovra::mini_game_painter
