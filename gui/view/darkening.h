#pragma once
// A named darkening of the level lighting: a picture the lighting lays over the scene with an
// intensity (0: no effect). The rain drawer owns and drives it; the lighting holds it weakly and
// recalculates when it changed.

#include <string>

namespace kovra::game::gui::lighting {

class Darkening {
public:
    // Intensity 1, marked changed.
    explicit Darkening(std::string image_path) : m_image_path(std::move(image_path)) {}

    [[nodiscard]] const std::string& image_path() const { return m_image_path; }
    [[nodiscard]] float intensity() const { return m_intensity; }
    // Marks the darkening changed only when the value differs (exact comparison).
    void set_intensity(float intensity)
    {
        if (intensity != m_intensity) {
            m_intensity = intensity;
            m_changed = true;
        }
    }
    [[nodiscard]] bool changed() const { return m_changed; }
    // The lighting calls it once it has applied the darkening, with what of the intensity it laid
    // (its own measure; -2 before the first time).
    void clear_changed(int applied_effect = -2)
    {
        m_changed = false;
        m_applied_effect = applied_effect;
    }
    [[nodiscard]] int applied_effect() const { return m_applied_effect; }

private:
    bool m_changed = true;
    std::string m_image_path;
    float m_intensity = 1.0f;
    int m_applied_effect = -2;
};

}  // namespace kovra::game::gui::lighting
