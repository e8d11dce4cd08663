#include "gui/lib/alpha_fades.h"

#include "core/skin_attributes.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "gui/lib/drawing_functions.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

bool read_fade(const core::SkinAttributes& skin, const std::string& path, float default_dst, AlphaFadeParams& params)
{
    if (!skin.attribute_exist(path, "alpha_dst") || !skin.attribute_exist(path, "alpha_speed"))
        return false;
    params.alpha_dst = skin.float_value(path, "alpha_dst", default_dst);
    params.alpha_speed = skin.float_value(path, "alpha_speed", 255.0f);
    return true;
}

Tulo::Rect whole(const Tulo::Image& image)
{
    return {0, 0, image.GetWidth(), image.GetHeight()};
}

// The image blitted at (x, y) into the destination, cut to the destination's bounds first.
void blit_inside(Tulo::Image& destination, Tulo::Image& image, int x, int y, const Tulo::Color& color)
{
    Tulo::Rect source = whole(image);
    const Tulo::Rect placed = Tulo::Intersect({x, y, source.width, source.height}, whole(destination));
    if (placed.width <= 0 || placed.height <= 0)
        return;
    source = {placed.x - x, placed.y - y, placed.width, placed.height};
    destination.Blit(&image, placed.x, placed.y, source, color, 0);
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
    m_alpha = std::min(m_alpha + m_alpha_speed * dt, 255.0f);
}

void AppearanceByAlpha::draw(Tulo::Graphics& g, math::Point2<int> position)
{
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
    m_alpha = std::max(m_alpha - m_alpha_speed * dt, 0.0f);
}

void DisappearanceByAlpha::draw(Tulo::Graphics& g, math::Point2<int> position)
{
    if (m_image)
        blit_inside(*g.mDestImage, *m_image, position.x(), position.y(),
                    Tulo::Color(255, 255, 255, static_cast<int>(m_alpha)));
}

void DisappearanceByAlpha::draw(Tulo::Graphics& g, math::Point2<float> position)
{
    if (m_image)
        g.mDestImage->BlitFloat(m_image.get(), position.x(), position.y(), whole(*m_image), whole(*g.mDestImage),
                                Tulo::Color(255, 255, 255, static_cast<int>(m_alpha)), 0);
}

}  // namespace kovra::game::gui
