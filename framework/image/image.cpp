#include "framework/image/image.h"

namespace Tulo {

Image::Image(const Image& other)
    : mFilePath(other.mFilePath),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mNumRows(other.mNumRows),
      mNumCols(other.mNumCols),
      mAnimInfo(other.mAnimInfo ? std::make_unique<AnimInfo>(*other.mAnimInfo) : nullptr)
{
}

Image::~Image() = default;

bool Image::FillPolygon(const Point*, int, const Rect*, const Color&, DrawMode, int, int, int)
{
    return false;
}

void Image::FillRect(const Rect&, const Color&, DrawMode) {}

void Image::DrawRect(const Rect& rect, const Color& color, DrawMode drawMode)
{
    const auto [x, y, w, h] = rect;
    FillRect({x, y, w + 1, 1}, color, drawMode);
    FillRect({x, y + h, w + 1, 1}, color, drawMode);
    FillRect({x, y + 1, 1, h - 1}, color, drawMode);
    FillRect({x + w, y + 1, 1, h - 1}, color, drawMode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, DrawMode) {}

void Image::DrawSmoothLine(double, double, double, double, const Color&, DrawMode) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, DrawMode drawMode)
{
    for (int i = 0; i < count; ++i)
        FillRect({spans[i].x, spans[i].y, spans[i].width, 1}, color, drawMode);
}

void Image::FillSpansWeighted(const Span*, int, const Color&, DrawMode, const std::uint8_t*, int, int, int, int) {}

void Image::Blit(Image*, int, int, const Rect&, const Color&, DrawMode) {}

void Image::BlitFloat(Image*, float, float, const Rect&, const Rect&, const Color&, DrawMode) {}

void Image::BlitRotated(Image*, float, float, const Rect&, const Rect&, const Color&, DrawMode, double, float, float) {}

void Image::BlitStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, DrawMode, bool) {}

void Image::BlitMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, DrawMode, const Rect&, bool) {}

void Image::DrawTrianglesTex(Image*, const TriVertex*, int, const Rect&, const Color&, DrawMode, float, float, bool) {}

void Image::BlitMirrored(Image*, int, int, const Rect&, const Color&, DrawMode) {}

void Image::BlitStretchedMirrored(Image*, const Rect&, const Rect&, const Rect&, const Color&, DrawMode, bool) {}

Rect Image::GetCelRect(int n) const
{
    const int columns = mNumCols > 0 ? mNumCols : 1;
    return GetCelRect(n % columns, n / columns);
}

Rect Image::GetCelRect(int column, int row) const
{
    const int w = GetCelWidth();
    const int h = GetCelHeight();
    return {column * w, row * h, w, h};
}

void Image::CopyAttributes(const Image* other)
{
    mNumCols = other->mNumCols;
    mNumRows = other->mNumRows;
    mAnimInfo = other->mAnimInfo ? std::make_unique<AnimInfo>(*other->mAnimInfo) : nullptr;
}

}  // namespace Tulo
