#pragma once
// The skinned screen the program shows after its logos: the demo skin's test screen centred on
// the common skin's screen colour, with sparks rising from its icon.

#include "corvel/controls/control.h"
#include "corvel/screens/basic_screen.h"
#include "corvel/shell/particle_emitter.h"

#include <memory>
#include <string>

namespace Tulo {
class Image;
}

namespace kovra::corvel {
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

private:
    class Backdrop;
    class SparkLayer;

    float m_step;
    std::unique_ptr<Backdrop> m_backdrop;
    std::unique_ptr<corvel::SkinDemoScreen> m_screen;
    std::shared_ptr<Tulo::Image> m_sprite;
    std::unique_ptr<corvel::ParticleEmitter> m_sparks;
    std::unique_ptr<SparkLayer> m_spark_layer;
};

}  // namespace kovra::game
