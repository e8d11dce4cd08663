#pragma once
// The skinned screen the program shows after its logos: the demo skin's test screen centred on
// the common skin's screen colour, with sparks rising from its icon, and a button that starts
// the demo level.

#include "corvel/controls/control.h"
#include "corvel/screens/basic_screen.h"
#include "corvel/shell/particle_emitter.h"

#include <functional>
#include <memory>
#include <string>

namespace Tulo {
class Image;
}

namespace kovra::corvel {
class ImageTextPushButton;
class ScreenSystem;
class SkinDemoScreen;
}

namespace kovra::game {

class ShellDemoMenu : public corvel::BasicScreen {
public:
    // width x height: the application's area; step: seconds per clock step. The sparks come
    // from the particle file with the sprite picture (no sparks when either is missing).
    ShellDemoMenu(corvel::ScreenSystem* system, int width, int height, float step, const std::string& particles,
                  const std::string& sprite);
    ~ShellDemoMenu() override;

    void on_calculate() override;
    [[nodiscard]] const corvel::ParticleEmitter* sparks() const { return m_sparks.get(); }
    // What the "Play level" button does.
    void set_on_play_level(std::function<void()> callback);
    [[nodiscard]] corvel::ImageTextPushButton& play_level_button() const { return *m_play_level; }

private:
    class Backdrop;
    class SparkLayer;

    float m_step;
    std::unique_ptr<Backdrop> m_backdrop;
    std::unique_ptr<corvel::SkinDemoScreen> m_screen;
    std::shared_ptr<Tulo::Image> m_sprite;
    std::unique_ptr<corvel::ParticleEmitter> m_sparks;
    std::unique_ptr<SparkLayer> m_spark_layer;
    std::unique_ptr<corvel::ImageTextPushButton> m_play_level;
};

}  // namespace kovra::game
