#pragma once
// The two element effects that fade one image by its alpha: an appearance rising towards a
// target and a disappearance falling towards one, at a speed in alpha units per second. Their
// parameters come from a skin path's "alpha_dst" and "alpha_speed".

#include "gui/lib/element_disappearance.h"
#include "core/core_fwd.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

struct AlphaFadeParams {
    float alpha_dst = 0.0f;    // the alpha at which the fade is finished
    float alpha_speed = 0.0f;  // alpha units per second
};

struct AppearanceByAlphaParams : AlphaFadeParams {
    // Both "alpha_dst" and "alpha_speed" under the path, or false with nothing changed.
    bool read(const core::SkinAttributes& skin, const std::string& path);
};

struct DisappearanceByAlphaParams : AlphaFadeParams {
    bool read(const core::SkinAttributes& skin, const std::string& path);
};

// Alpha rises by speed * dt up to 255 (the target does not stop it); finished once it reaches the
// target. Drawn through the context, tinted white with the alpha.
class AppearanceByAlpha final : public ElementDisappearance {
public:
    AppearanceByAlpha(std::shared_ptr<Tulo::Image> image, float alpha, const AppearanceByAlphaParams& params);
    void update(float dt) override;
    void draw(Tulo::Graphics& g, math::Point2<int> position) override;
    void draw(Tulo::Graphics& g, math::Point2<float> position) override;
    [[nodiscard]] bool is_finished() const override { return m_alpha >= m_alpha_dst; }
    [[nodiscard]] float alpha() const { return m_alpha; }

private:
    std::shared_ptr<Tulo::Image> m_image;
    float m_alpha;
    float m_alpha_dst;
    float m_alpha_speed;
};

// Alpha falls by speed * dt down to 0; finished once it reaches the target. Blitted straight into
// the context's destination image (no translation or clip of the context; always kept inside the
// destination).
class DisappearanceByAlpha final : public ElementDisappearance {
public:
    DisappearanceByAlpha(std::shared_ptr<Tulo::Image> image, float alpha, const DisappearanceByAlphaParams& params);
    void update(float dt) override;
    void draw(Tulo::Graphics& g, math::Point2<int> position) override;
    void draw(Tulo::Graphics& g, math::Point2<float> position) override;
    [[nodiscard]] bool is_finished() const override { return m_alpha <= m_alpha_dst; }
    [[nodiscard]] float alpha() const { return m_alpha; }

private:
    std::shared_ptr<Tulo::Image> m_image;
    float m_alpha;
    float m_alpha_dst;
    float m_alpha_speed;
};

}  // namespace kovra::game::gui
