#pragma once
// A widget that fills itself red and paints a blue rectangle inside: a picture whose place on
// the screen a test reads back pixel by pixel.

#include "framework/image/graphics.h"
#include "framework/image/rect.h"
#include "framework/widgets/widget.h"

namespace Tulo::testing {

class TwoColourWidget : public Widget {
public:
    static constexpr Rect kDefaultInner{30, 20, 50, 40};
    explicit TwoColourWidget(Rect inner = kDefaultInner) : mInner(inner) {}

    void Paint(Graphics* g) override
    {
        g->SetColor(Color(200, 40, 20));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Color(20, 40, 200));
        g->FillRect(mInner.x, mInner.y, mInner.width, mInner.height);
    }

private:
    Rect mInner;
};

}  // namespace Tulo::testing
