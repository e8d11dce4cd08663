/*
 * Chooses between two DrawImage forms by comparing the scale with exactly 1: one takes a source
 * rectangle cut to the smaller of spot and image, the other a target size rounded to whole pixels.
 */
#include "corvel/controls/image_spot.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include <algorithm>
#include <cmath>

namespace kovra::corvel {

math::Dimensions2i ImageSpot::image_size() const
{
    return m_image ? math::Dimensions2i(m_image->GetWidth(), m_image->GetHeight()) : math::Dimensions2i();
}

void ImageSpot::draw(Tulo::Graphics* g)
{
    if (!m_image)
        return;
    const math::Point2i at = position();
    const math::Dimensions2i size = dimensions();
    if (m_scale == 1.0f) {
        // A 50 x 50 spot with an 80 x 30 image draws the image's left 50 x 30 pixels.
        g->DrawImage(m_image, at.x(), at.y(),
                     Tulo::Rect{0, 0, std::min(size.width(), m_image->GetWidth()),
                                std::min(size.height(), m_image->GetHeight())});
        return;
    }
    // Adding 0.5 before the cut rounds halves up: 25 at scale 0.5 is 12.5 and becomes 13.
    const auto scaled = [this](int length) { return static_cast<int>(std::trunc(length * m_scale + 0.5f)); };
    g->DrawImage(m_image, at.x(), at.y(), scaled(size.width()), scaled(size.height()));
}

}  // namespace kovra::corvel
