/*
 * Converts between packed ARGB and four separate ints, and compares colours by those ints.
 */
#include "framework/image/color.h"

namespace Tulo {

namespace {

constexpr std::int32_t byte_at(std::int32_t packed, int shift)
{
    // The unsigned cast makes the shift bring in zeros for negative values.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(packed) >> shift) & 0xFFu);
}

}  // namespace

// Built by a constexpr constructor from constants, so it is ready before any dynamic
// initialisation uses it.
const Color Color::White(255, 255, 255, 255);

Color::Color(std::int32_t argb)
    : m_red(byte_at(argb, 16)), m_green(byte_at(argb, 8)), m_blue(byte_at(argb, 0)), m_alpha(byte_at(argb, 24))
{
    // 0x00FF0000 thus becomes opaque red, so a colour of alpha 0 does not survive ToInt and back.
    if (m_alpha == 0)
        m_alpha = 255;
}

Color::Color(std::int32_t rgb, std::int32_t alpha)
    : m_red(byte_at(rgb, 16)), m_green(byte_at(rgb, 8)), m_blue(byte_at(rgb, 0)), m_alpha(alpha)
{
}

// Reads three consecutive ints; the alpha comes from the member's default.
Color::Color(const std::int32_t* rgb) : m_red(rgb[0]), m_green(rgb[1]), m_blue(rgb[2]) {}

std::int32_t Color::ToInt() const
{
    // Unsigned shifts: the same bits as the machine's, without signed-shift pitfalls.
    const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
    return static_cast<std::int32_t>((u(m_alpha) << 24) | (u(m_red) << 16) | (u(m_green) << 8) | u(m_blue));
}

bool operator==(const Color& a, const Color& b)
{
    return a.GetRed() == b.GetRed() && a.GetGreen() == b.GetGreen() && a.GetBlue() == b.GetBlue() &&
           a.GetAlpha() == b.GetAlpha();
}

bool operator!=(const Color& a, const Color& b) { return !(a == b); }

}  // namespace Tulo
