/*
 * Fades an image in or out by changing its alpha over time. The parameters are read from a skin
 * path first and copied by the constructors, so later changes to them do not reach a running fade.
 * From then on update moves the alpha and draw shows it, cut to a whole number. The appearance
 * uses the draw_image functions and the disappearance the blit_image ones.
 */
#include "gui/lib/alpha_fades.h"

#include "core/skin/skin_attributes.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "gui/lib/drawing_functions.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

// Checks both attributes before writing either, so a path with just one of them leaves params as
// they were.
bool read_fade(const core::SkinAttributes& skin, const std::string& path, float default_dst, AlphaFadeParams& params)
{
    if (!skin.attribute_exist(path, "alpha_dst") || !skin.attribute_exist(path, "alpha_speed"))
        return false;
    params.alpha_dst = skin.float_value(path, "alpha_dst", default_dst);
    params.alpha_speed = skin.float_value(path, "alpha_speed", 255.0f);
    return true;
}

}  // namespace

bool AppearanceByAlphaParams::read(const core::SkinAttributes& skin, const std::string& path)
{
    return read_fade(skin, path, 255.0f, *this);
}

bool DisappearanceByAlphaParams::read(const core::SkinAttributes& skin, const std::string& path)
{
    return read_fade(skin, path, 0.0f, *this);
}

AppearanceByAlpha::AppearanceByAlpha(std::shared_ptr<Tulo::Image> image, float alpha,
                                     const AppearanceByAlphaParams& params)
    : m_image(std::move(image)), m_alpha(alpha), m_alpha_dst(params.alpha_dst), m_alpha_speed(params.alpha_speed)
{
}

void AppearanceByAlpha::update(float dt)
{
    // Bounded by 255 and not by the target: from 200 at speed 100, one second gives 255, even with
    // a target of 220.
    m_alpha = std::min(m_alpha + m_alpha_speed * dt, 255.0f);
}

void AppearanceByAlpha::draw(Tulo::Graphics& g, math::Point2<int> position)
{
    // Without an image nothing is drawn, but update still counts, so the fade finishes all the
    // same.
    if (m_image)
        lib::draw_image_alpha(g, *m_image, position, static_cast<int>(m_alpha));
}

void AppearanceByAlpha::draw(Tulo::Graphics& g, math::Point2<float> position)
{
    if (m_image)
        lib::draw_image_alpha_f(g, *m_image, position, static_cast<int>(m_alpha));
}

DisappearanceByAlpha::DisappearanceByAlpha(std::shared_ptr<Tulo::Image> image, float alpha,
                                           const DisappearanceByAlphaParams& params)
    : m_image(std::move(image)), m_alpha(alpha), m_alpha_dst(params.alpha_dst), m_alpha_speed(params.alpha_speed)
{
}

void DisappearanceByAlpha::update(float dt)
{
    // Stops at 0: from 30 at speed 100, half a second would give -20, which draw would pass on as
    // a negative alpha.
    m_alpha = std::max(m_alpha - m_alpha_speed * dt, 0.0f);
}

void DisappearanceByAlpha::draw(Tulo::Graphics& g, math::Point2<int> position)
{
    if (m_image)
        lib::blit_image_alpha(g, *m_image, position, static_cast<int>(m_alpha));
}

void DisappearanceByAlpha::draw(Tulo::Graphics& g, math::Point2<float> position)
{
    if (m_image)
        lib::blit_image_alpha_f(g, *m_image, position, static_cast<int>(m_alpha));
}

}  // namespace kovra::game::gui
