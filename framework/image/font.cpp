/*
 * Supplies the defaults a font kind inherits: both advances end in the virtual TextWidth, so
 * overriding that changes them too.
 */
#include "framework/image/font.h"

namespace Tulo {

int Font::TextWidth(const std::u16string&)
{
    return 0;
}

int Font::CharAdvance(char16_t c)
{
    return TextWidth(std::u16string(1, c));
}

int Font::CharAdvanceAfter(char16_t c, char16_t)
{
    return CharAdvance(c);
}

void Font::DrawText(Graphics*, int, int, const std::u16string&, const Color&, const Rect&) {}

}  // namespace Tulo
