#pragma once
// A found entry crossed out: its lines of text are struck through one after another, top line
// first and left to right, with a pen riding on the stroke's tip; then the crossed text and the
// pen fade out. The task list's entries and the bonus panel's items leave this way.

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "gui/lib/element_disappearance.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {

struct DisappearanceByCrossParams {
    float cross_time = 1.0f;   // seconds for the whole crossing
    float alpha_dst = 0.0f;    // the text's alpha at which the fade ends
    float alpha_speed = 255.0f;
    float instrument_alpha_dst = 0.0f;
    float instrument_alpha_speed = 255.0f;
    math::Point2<int> instrument_shift;  // the pen's offset from the stroke's tip

    // False, with nothing read, unless the skin has "cross_time", "alpha_dst" and "alpha_speed"
    // at the path; the pen's fade defaults to the text's, its shift to "0;0".
    bool read(corvel::Skin& skin, const std::string& path);
};

class DisappearanceByCross final : public ElementDisappearance {
public:
    using Images = std::vector<std::shared_ptr<Tulo::Image>>;

    // cell: the element's cell, inside which the lines are centred. A missing cross image is
    // reported ("cross_image"): the lines then only fade.
    DisappearanceByCross(math::Dimensions2i cell, Images lines, std::shared_ptr<Tulo::Image> cross_image,
                         std::shared_ptr<Tulo::Image> instrument_image, const DisappearanceByCrossParams& params);

    void update(float dt) override;
    void draw(Tulo::Graphics& g, math::Point2<int> position) override;
    void draw(Tulo::Graphics& g, math::Point2<float> position) override;
    // The pen at the tip the last draw reached; needs that draw in the same frame.
    void draw_instrument(Tulo::Graphics& g, math::Point2<float> position, bool whole_pixels) override;
    [[nodiscard]] bool is_finished() const override;

    [[nodiscard]] int state() const { return m_state; }
    [[nodiscard]] float progress() const { return m_progress; }
    [[nodiscard]] float alpha() const { return m_alpha; }
    [[nodiscard]] math::Point2<float> instrument_position() const { return m_instrument_position; }
    // How many pixels of line k the cross covers now (0 before its turn).
    [[nodiscard]] int crossed_width(std::size_t k) const;

private:
    int m_state = 0;  // 0 crossing, 1 fading
    math::Dimensions2i m_cell;
    Images m_lines;
    std::shared_ptr<Tulo::Image> m_cross_image;
    std::shared_ptr<Tulo::Image> m_instrument_image;
    float m_progress = 0.0f;
    float m_alpha = 255.0f;
    float m_instrument_alpha = 255.0f;
    DisappearanceByCrossParams m_params;
    math::Point2<float> m_instrument_position;
};

}  // namespace kovra::game::gui
