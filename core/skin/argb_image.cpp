/*
 * Builds a zero-filled image; m_bits is sized from the clamped members, so they must stay declared
 * before it.
 */
#include "core/skin/argb_image.h"

#include <algorithm>

namespace kovra::game::core {

ArgbImage::ArgbImage(int width, int height)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_bits(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0u)
{
}

}  // namespace kovra::game::core
