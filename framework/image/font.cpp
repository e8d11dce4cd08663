#include "framework/image/font.h"

namespace Tulo {

void Font::DrawString(Graphics*, int, int, const std::u16string&, const Color&, const Rect&) {}

int Font::StringWidth(const std::u16string&)
{
    return 0;
}

int Font::CharWidthKern(char16_t, char16_t)
{
    return 0;
}

int Font::GetAscent()
{
    return 0;
}

int Font::GetAscentPadding()
{
    return 0;
}

int Font::GetDescent()
{
    return 0;
}

int Font::GetLineSpacing()
{
    return 0;
}

}  // namespace Tulo
