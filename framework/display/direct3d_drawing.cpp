// The hardware drawing operations: blits (plain, mirrored, stretched, rotated, transformed),
// lines, filled rectangles and polygons, and textured triangles, drawn piece by piece over an
// image's textures.

#include "framework/display/direct3d_interface.h"
#include "framework/display/direct3d_texture_data.h"
#include "framework/image/draw_primitives.h"
#include "framework/image/memory_image.h"
#include "framework/display/polygon_clip.h"

#include "platform/display_software_device.h"
#include "platform/software_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Tulo {

namespace {

// Triangles gathered before one draw call in BltTriangles, whose fixed buffer holds three vertices
// for each of them.
constexpr int kTriangleBatch = 100;

std::uint32_t Packed(const Color& color)
{
    return static_cast<std::uint32_t>(color.ToInt());
}

// Untextured draws leave out u and v, which then stay at zero.
platform::TLVertex Vertex(float x, float y, std::uint32_t colour, float u = 0.0f, float v = 0.0f)
{
    platform::TLVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.diffuse = colour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// Reused by every triangle draw: one bucket per texture piece.
std::vector<std::vector<platform::TLVertex>>& PieceBuckets()
{
    // Being static, the buckets keep their memory from one draw to the next. BltTriangles must
    // empty them before use, since the last draw's vertices are still inside.
    static std::vector<std::vector<platform::TLVertex>> buckets;
    return buckets;
}

}  // namespace

// Walks the texture pieces that cover the source rectangle, row band by row band, and hands
// each to draw with its offset from the rectangle's corner, its size and its texture corners.
template <class DrawPiece>
void TextureData::ForEachPiece(const Rect& srcRect, DrawPiece draw)
{
    float offsetY = 0;
    for (int sy = srcRect.y, heightLeft = srcRect.height; heightLeft > 0;) {
        float offsetX = 0;
        int bandHeight = heightLeft;
        for (int sx = srcRect.x, widthLeft = srcRect.width; widthLeft > 0;) {
            // The width and height go in as all that is left and come back as what the piece found
            // covers. If 100 are left and 60 come back, the next piece starts 60 further right and
            // is asked for 40.
            int w = widthLeft;
            int h = heightLeft;
            TexturePiece piece;
            piece.texture = GetTexture(sx, sy, w, h, piece.u0, piece.v0, piece.u1, piece.v1);
            // Ends the whole walk, not just the row. A piece of no size would leave widthLeft or
            // heightLeft unchanged, and the loops would never finish. Pieces already handed to
            // draw stay drawn.
            if (!piece.texture || w <= 0 || h <= 0)
                return;
            piece.x = offsetX;
            piece.y = offsetY;
            piece.width = static_cast<float>(w);
            piece.height = static_cast<float>(h);
            draw(piece);
            // The last piece of the row sets the step down to the next band, so the pieces of one
            // row must all cover the same height.
            bandHeight = h;
            offsetX += piece.width;
            sx += w;
            widthLeft -= w;
        }
        offsetY += static_cast<float>(bandHeight);
        sy += bandHeight;
        heightLeft -= bandHeight;
    }
}

// Draws the rectangle unscaled with its top left corner at x, y. The colour goes into every vertex
// and so tints the texture.
void TextureData::Blt(platform::Direct3DDevice* device, float x, float y, const Rect& srcRect, std::uint32_t colour)
{
    ForEachPiece(srcRect, [&](const TexturePiece& piece) {
        // Direct3D 7 puts pixel centres at whole coordinates, so the quad moves back by half a
        // pixel to line texels up with pixels. A piece 4 wide at x = 10 spans 9.5 to 13.5, which
        // is pixels 10 to 13.
        const float left = x + piece.x - 0.5f;
        const float top = y + piece.y - 0.5f;
        // Strip order: top left, bottom left, top right, bottom right. The two triangles share the
        // edge from bottom left to top right; another order would leave a gap or overlap.
        const std::array<platform::TLVertex, 4> quad = {
            Vertex(left, top, colour, piece.u0, piece.v0), Vertex(left, top + piece.height, colour, piece.u0, piece.v1),
            Vertex(left + piece.width, top, colour, piece.u1, piece.v0),
            Vertex(left + piece.width, top + piece.height, colour, piece.u1, piece.v1)};
        CheckD3DError(device->set_texture(piece.texture), "SetTexture gTexture");
        CheckD3DError(device->draw_primitive(platform::PrimitiveType::triangle_strip, quad.data(), 4), "DrawPrimitive (Tri) 1");
    });
}

// Each piece's corners go through the matrix first and are moved by x, y afterwards, so that
// offset is neither turned nor scaled. With centre set, the middle of the source rectangle is the
// matrix's origin and lands on x, y if the matrix has no translation; otherwise the origin is its
// top left corner. A null clip means no clipping.
void TextureData::BltTransformed(platform::Direct3DDevice* device, const Matrix3& transform, const Rect& srcRect, std::uint32_t colour,
                                 const Rect* clip, float x, float y, bool centre)
{
    const float startX = centre ? -static_cast<float>(srcRect.width) / 2 : 0.0f;
    const float startY = centre ? -static_cast<float>(srcRect.height) / 2 : 0.0f;
    // The half pixel shift applies only when drawing from the corner. A centred source 5 wide
    // already starts at -2.5.
    const float adjust = centre ? 0.0f : 0.5f;
    ForEachPiece(srcRect, [&](const TexturePiece& piece) {
        auto corner = [&](float lx, float ly, float u, float v) {
            const Vector2 p = transform * Vector2{lx, ly};
            return Vertex(p.x + x - adjust, p.y + y - adjust, colour, u, v);
        };
        // Corners are placed within the whole rectangle, not within the piece, so neighbouring
        // pieces get the same transformed edge and join up.
        const float cx = startX + piece.x;
        const float cy = startY + piece.y;
        const platform::TLVertex topLeft = corner(cx, cy, piece.u0, piece.v0);
        const platform::TLVertex bottomLeft = corner(cx, cy + piece.height, piece.u0, piece.v1);
        const platform::TLVertex topRight = corner(cx + piece.width, cy, piece.u1, piece.v0);
        const platform::TLVertex bottomRight = corner(cx + piece.width, cy + piece.height, piece.u1, piece.v1);
        // One corner outside is enough to send the piece through the clipper. Right and bottom
        // edges are exclusive: with a clip from 0 to 100, a corner at 100 is outside. With all
        // four corners inside, the whole quad is inside too, because both shapes are convex.
        bool clipped = false;
        if (clip) {
            for (const auto& v : {topLeft, bottomLeft, topRight, bottomRight})
                if (v.x < static_cast<float>(clip->x) || v.x >= static_cast<float>(clip->x + clip->width)
                    || v.y < static_cast<float>(clip->y) || v.y >= static_cast<float>(clip->y + clip->height))
                    clipped = true;
        }
        CheckD3DError(device->set_texture(piece.texture), "SetTexture gTexture");
        if (!clipped) {
            const std::array<platform::TLVertex, 4> quad = {topLeft, bottomLeft, topRight, bottomRight};
            CheckD3DError(device->draw_primitive(platform::PrimitiveType::triangle_strip, quad.data(), 4), "DrawPrimitive (Tri) 3");
        } else {
            VertexList polygon;
            // The polygon runs around the outline, so the last two corners are swapped compared
            // with the strip order. Strip order would make an outline that crosses itself.
            for (const auto& v : {topLeft, bottomLeft, bottomRight, topRight})
                polygon.PushBack(v);
            DrawPolyClipped(device, *clip, polygon);
        }
    });
}

// Draws triangles whose corners carry their own texture coordinates, scaled here by mMaxTotalU and
// mMaxTotalV so that one unit is one full texture piece. An image that fits in one piece is drawn
// in batches; otherwise each triangle is cut along the piece borders and its parts are gathered by
// texture.
void TextureData::BltTriangles(platform::Direct3DDevice* device, const TriVertex (*triangles)[3], int count, std::uint32_t colour,
                               float tx, float ty)
{
    auto vertexOf = [&](const TriVertex& corner) {
        // A corner colour of 0 stands for the colour of the call, so a corner cannot ask for the
        // value 0 itself.
        return Vertex(corner.x + tx, corner.y + ty, corner.color != 0 ? corner.color : colour, corner.u * mMaxTotalU,
                      corner.v * mMaxTotalV);
    };
    device->set_texture_address(platform::TextureAddress::clamp);
    if (mMaxTotalU <= 1.0f && mMaxTotalV <= 1.0f) {
        CheckD3DError(device->set_texture(mTextures.front().mTexture), "SetTexture gTexture");
        std::array<platform::TLVertex, 3 * kTriangleBatch> batch;
        int held = 0;
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < 3; ++k)
                batch[static_cast<std::size_t>(3 * held + k)] = vertexOf(triangles[i][k]);
            // Draws when the buffer is full or the last triangle is in, so no batch is empty: 250
            // triangles go out as 100, 100 and 50, and 200 as two full batches.
            if (++held == kTriangleBatch || i == count - 1) {
                CheckD3DError(device->draw_primitive(platform::PrimitiveType::triangle_list, batch.data(), 3 * held), "DrawPrimitive (TriList)");
                held = 0;
            }
        }
        return;
    }

    auto& buckets = PieceBuckets();
    // Clearing comes before resizing, so buckets that survive the resize are empty but keep their
    // memory.
    for (auto& bucket : buckets)
        bucket.clear();
    buckets.resize(mTextures.size());
    // One unit of u or v is the size of the first piece. Pieces in the last column or row may have
    // another size and are rescaled from it below.
    const float firstWidth = static_cast<float>(mTextures.front().mWidth);
    const float firstHeight = static_cast<float>(mTextures.front().mHeight);
    for (int i = 0; i < count; ++i) {
        const std::array<platform::TLVertex, 3> corners = {vertexOf(triangles[i][0]), vertexOf(triangles[i][1]), vertexOf(triangles[i][2])};
        float minU = corners[0].u, maxU = corners[0].u, minV = corners[0].v, maxV = corners[0].v;
        for (const auto& c : corners) {
            minU = std::min(minU, c.u);
            maxU = std::max(maxU, c.u);
            minV = std::min(minV, c.v);
            maxV = std::max(maxV, c.v);
        }
        // Finds the columns and rows the triangle's coordinates span, limited to the grid. With u
        // from 0.5 to 2.0 and three columns, floor gives 0 and ceil minus one gives 1, so column
        // 2, which is only touched at its edge, is left out.
        const int col0 = std::max(0, static_cast<int>(std::floor(minU)));
        const int col1 = std::min(mTexPieceCols - 1, static_cast<int>(std::ceil(maxU)) - 1);
        const int row0 = std::max(0, static_cast<int>(std::floor(minV)));
        const int row1 = std::min(mTexPieceRows - 1, static_cast<int>(std::ceil(maxV)) - 1);
        for (int row = row0; row <= row1; ++row) {
            for (int col = col0; col <= col1; ++col) {
                const std::size_t index = static_cast<std::size_t>(row) * mTexPieceCols + col;
                const TextureDataPiece& piece = mTextures[index];
                VertexList polygon;
                // The corners are taken by value because every piece needs them afresh, moved into
                // its own coordinates.
                for (platform::TLVertex v : corners) {
                    // Subtracting the column and row makes the piece's own corner the origin. This
                    // has to precede the rescaling, which must act only on the distance inside the
                    // piece.
                    v.u -= static_cast<float>(col);
                    v.v -= static_cast<float>(row);
                    if (row == mTexPieceRows - 1)
                        v.v *= firstHeight / static_cast<float>(piece.mHeight);
                    // For a first piece 256 wide and a last one 64 wide, a corner 32 texels into
                    // the last is at 0.125 after the subtraction. Times 256 / 64 it becomes 0.5,
                    // the middle of the narrow texture.
                    if (col == mTexPieceCols - 1)
                        v.u *= firstWidth / static_cast<float>(piece.mWidth);
                    polygon.PushBack(v);
                }
                // Cuts the triangle down to the part whose coordinates lie within this piece, from
                // 0 to 1 both ways. The neighbouring pieces draw the rest.
                ClipToUnitSquare(polygon);
                // Splits the clipped polygon into a fan around its first vertex. Five vertices
                // give (0,1,2), (0,2,3) and (0,3,4); fewer than three give nothing.
                for (int k = 1; k + 1 < polygon.size(); ++k) {
                    buckets[index].push_back(polygon[0]);
                    buckets[index].push_back(polygon[k]);
                    buckets[index].push_back(polygon[k + 1]);
                }
            }
        }
    }
    // One texture change and one draw per piece in use. The triangles therefore go out grouped by
    // piece, and their given order holds only inside a piece.
    for (std::size_t index = 0; index < buckets.size(); ++index) {
        if (buckets[index].empty())
            continue;
        CheckD3DError(device->set_texture(mTextures[index].mTexture), "SetTexture gTexture");
        CheckD3DError(device->draw_primitive(platform::PrimitiveType::triangle_list, buckets[index].data(),
                                             static_cast<int>(buckets[index].size())),
                      "DrawPrimitive (Tri) 4");
    }
}

// Common start of the image draws; on false the caller must draw nothing. The tests run left to
// right, so a device that cannot draw makes no texture. Blend mode and filter come after PreDraw,
// which resets both when it begins a scene. On true, image->mTexture is set and can be used.
bool D3DInterface::StartImageDraw(MemoryImage* image, DrawMode drawMode, bool linear)
{
    if (!image || !PreDraw() || !CreateImageTexture(image))
        return false;
    SetBlendMode(drawMode);
    SetLinearFilter(mDevice, linear);
    return true;
}

void D3DInterface::Blt(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color, DrawMode drawMode, bool linear)
{
    if (StartImageDraw(image, drawMode, linear))
        image->mTexture->Blt(mDevice, x, y, srcRect, Packed(color));
}

void D3DInterface::BltTransformed(MemoryImage* image, const Rect* clip, const Color& color, DrawMode drawMode, const Rect& srcRect,
                                  const Matrix3& transform, bool linear, float x, float y, bool centre)
{
    if (StartImageDraw(image, drawMode, linear))
        image->mTexture->BltTransformed(mDevice, transform, srcRect, Packed(color), clip, x, y, centre);
}

// Carries the position in the matrix, which gives a plain blit the clipping of BltTransformed. The
// filter is linear, as x and y may fall between pixels.
void D3DInterface::BltClipF(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect* clip, const Color& color, DrawMode drawMode)
{
    Matrix3 transform;
    transform.Translate(x, y);
    BltTransformed(image, clip, color, drawMode, srcRect, transform, true, 0.0f, 0.0f, false);
}

void D3DInterface::BltMirror(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color, DrawMode drawMode, bool linear)
{
    Matrix3 transform;
    // The steps take effect in the order they are called. For a source 10 wide, the left edge goes
    // from 0 to -10, is flipped to 10 and lands on x + 10, while the right edge goes from 10 to 0
    // and lands on x. The picture is mirrored but still fills x to x + 10.
    transform.Translate(-static_cast<float>(srcRect.width), 0.0f);
    transform.Scale(-1.0f, 1.0f);
    transform.Translate(x, y);
    BltTransformed(image, nullptr, color, drawMode, srcRect, transform, linear, 0.0f, 0.0f, false);
}

void D3DInterface::StretchBlt(MemoryImage* image, const Rect& destRect, const Rect& srcRect, const Rect* clip, const Color& color,
                              DrawMode drawMode, bool fastStretch, bool mirror)
{
    // An empty source has nothing to stretch and would divide by zero below.
    if (srcRect.width == 0 || srcRect.height == 0)
        return;
    const float sx = static_cast<float>(destRect.width) / static_cast<float>(srcRect.width);
    const float sy = static_cast<float>(destRect.height) / static_cast<float>(srcRect.height);
    Matrix3 transform;
    // Mirroring moves the source left by its own width before the negative scale. From 10 wide to
    // 30 wide at x = 100, sx is 3: the left edge goes 0, -10, 30, 130 and the right edge ends at
    // 100.
    if (mirror) {
        transform.Translate(-static_cast<float>(srcRect.width), 0.0f);
        transform.Scale(-sx, sy);
    } else {
        transform.Scale(sx, sy);
    }
    transform.Translate(static_cast<float>(destRect.x), static_cast<float>(destRect.y));
    // A fast stretch turns linear filtering off.
    BltTransformed(image, clip, color, drawMode, srcRect, transform, !fastStretch, 0.0f, 0.0f, false);
}

void D3DInterface::BltRotated(MemoryImage* image, float x, float y, const Rect* clip, const Color& color, DrawMode drawMode, double angle,
                              float centreX, float centreY, const Rect& srcRect)
{
    Matrix3 transform;
    // The pivot, measured from the corner of the source rectangle, is moved to the origin, turned
    // there and moved back along with x, y. It therefore lands on x + centreX, y + centreY
    // whatever the angle.
    transform.Translate(-centreX, -centreY);
    transform.Rotate(static_cast<float>(angle));
    transform.Translate(x + centreX, y + centreY);
    BltTransformed(image, clip, color, drawMode, srcRect, transform, true, 0.0f, 0.0f, false);
}

void D3DInterface::DrawLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode)
{
    if (!PreDraw())
        return;
    SetBlendMode(drawMode);
    // Without this the line would be drawn with the texture of the last image draw.
    CheckD3DError(mDevice->set_texture(nullptr), "SetTexture NULL");
    const std::uint32_t colour = Packed(color);
    // Direct3D leaves out the last pixel of a line. A short extra segment, from (10, 5) to (10.5,
    // 5.5) for a line ending at (10, 5), carries the strip past the end point so that its pixel is
    // drawn.
    const std::array<platform::TLVertex, 3> line = {Vertex(static_cast<float>(x1), static_cast<float>(y1), colour),
                                                    Vertex(static_cast<float>(x2), static_cast<float>(y2), colour),
                                                    Vertex(static_cast<float>(x2 + 0.5), static_cast<float>(y2 + 0.5), colour)};
    CheckD3DError(mDevice->draw_primitive(platform::PrimitiveType::line_strip, line.data(), 3), "DrawPrimitive (Line)");
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, DrawMode drawMode)
{
    if (!PreDraw())
        return;
    SetBlendMode(drawMode);
    CheckD3DError(mDevice->set_texture(nullptr), "SetTexture NULL");
    const std::uint32_t colour = Packed(color);
    // The same half pixel shift as for images, so fills and blits at equal coordinates cover the
    // same pixels. A rectangle at x = 0 and 1 wide spans -0.5 to 0.5, which is pixel 0 alone.
    const float x0 = static_cast<float>(rect.x) - 0.5f;
    const float y0 = static_cast<float>(rect.y) - 0.5f;
    const float w = static_cast<float>(rect.width);
    const float h = static_cast<float>(rect.height);
    const std::array<platform::TLVertex, 4> quad = {Vertex(x0, y0, colour), Vertex(x0, y0 + h, colour), Vertex(x0 + w, y0, colour),
                                                    Vertex(x0 + w, y0 + h, colour)};
    CheckD3DError(mDevice->draw_primitive(platform::PrimitiveType::triangle_strip, quad.data(), 4), "DrawPrimitive (Rect)");
}

// The points are x, y pairs, so the array must hold 2 * count numbers; tx and ty are added to each
// pair. Fewer than three points enclose no area and draw nothing.
void D3DInterface::FillPoly(const int* points, int count, const Rect* clip, const Color& color, DrawMode drawMode, int tx, int ty)
{
    if (count <= 2 || !points || !PreDraw())
        return;
    SetBlendMode(drawMode);
    CheckD3DError(mDevice->set_texture(nullptr), "SetTexture NULL");
    const std::uint32_t colour = Packed(color);
    VertexList polygon;
    for (int i = 0; i < count; ++i)
        polygon.PushBack(Vertex(static_cast<float>(points[2 * i] + tx), static_cast<float>(points[2 * i + 1] + ty), colour));
    // The fan spreads from the first point, so the outline should be convex, or at least wholly
    // visible from that point.
    if (!clip)
        CheckD3DError(mDevice->draw_primitive(platform::PrimitiveType::triangle_fan, polygon.data(), count), "DrawPrimitive (FillPoly)");
    else
        DrawPolyClipped(mDevice, *clip, polygon);
}

void D3DInterface::DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, DrawMode drawMode, MemoryImage* image,
                                    float tx, float ty, bool linear)
{
    // Count and pointer are tested first, so an empty call neither begins a scene nor creates a
    // texture.
    if (count <= 0 || !triangles || !StartImageDraw(image, drawMode, linear))
        return;
    image->mTexture->BltTriangles(mDevice, triangles, count, Packed(color), tx, ty);
}

// Multiplies the scene by the light straight into the draw surface's memory, without drawing a
// primitive. False means that no pixel was written and the caller still has the work to do; true
// means it is done, even if every rectangle was clipped away.
bool D3DInterface::MultiplyOverScene(platform::Surface& frame, MemoryImage& light, const platform::Surface& scene,
                                     const std::vector<Rect>& rects)
{
    platform::Surface* target = mDrawSurface.get();
    // Compared by address: the frame has to be the very surface the device renders to.
    if (target != &frame)
        return false;
    // The device would read the light from textures of its pixels as they are, and blend into
    // plain 32-bit pixels.
    const platform::PixelFormat& format = target->format();
    const bool plain32 = format.bits_per_pixel == 32 && format.red_mask == 0x00FF0000 && format.green_mask == 0x0000FF00
                         && format.blue_mask == 0x000000FF && (format.alpha_mask == 0 || format.alpha_mask == 0xFF000000);
    // Direct memory access is meant for the software device only. Light, scene and target must be
    // equal in size because one row and column index serves all three. PreDraw stands last, so a
    // scene is begun only once the other tests have passed.
    if (dynamic_cast<platform::SoftwareDirect3DDevice*>(mDevice) == nullptr || !plain32
        || light.IsPalettized() || light.mBits == nullptr || light.GetWidth() != target->width()
        || light.GetHeight() != target->height() || scene.width() != target->width() || scene.height() != target->height()
        || !(scene.format() == format) || !PreDraw())
        return false;
    // Only a texture that may be R5G6B5 depends on the alpha flags (a scan of every pixel).
    if (!(light.mD3DFlags & kTextureNever565))
        light.UpdateAlphaFlags();
    if (TextureData::ColourTextureKind(light) != platform::texture_a8r8g8b8)
        return false;
    // A light whose sum waits (its parts added over one another) is multiplied from the sum's rows
    // as they are made, a row at a time in the cache, and never written whole.
    const bool waiting = light.HasWaitingSum();
    const std::uint32_t* pixels = waiting ? nullptr : light.mBits.get();
    thread_local std::vector<std::uint32_t> sumRow;
    // The target's width is enough for every row, since each area is clipped to the target below.
    if (waiting)
        sumRow.resize(static_cast<std::size_t>(target->width()));
    // This ends the scene, so earlier draws reach the surface before its pixels are overwritten.
    // The next draw begins a new scene through PreDraw.
    Flush();  // what the device still holds back lies below
    const auto lightPitch = static_cast<std::size_t>(light.GetWidth());
    const auto pitch = static_cast<std::size_t>(target->pitch());
    const auto scenePitch = static_cast<std::size_t>(scene.pitch());
    const platform::SurfaceRect viewport{mViewport.x, mViewport.y, mViewport.x + mViewport.width, mViewport.y + mViewport.height};
    for (const Rect& r : rects) {
        // Right and bottom are exclusive. With the viewport starting at 0, a rectangle at x = -5
        // and 20 wide becomes 0 to 15, so 15 pixels are written per row.
        const platform::SurfaceRect area = platform::intersect({r.x, r.y, r.x + r.width, r.y + r.height},
                                                               platform::intersect(viewport, target->rect()));
        if (area.left >= area.right || area.top >= area.bottom)
            continue;
        // Bytes, like the pitches of target and scene, while lightPitch counts whole pixels. For
        // left = 3 the column is 12 bytes; in a light 100 wide, row 2 then starts at pixel 203.
        const std::size_t column = static_cast<std::size_t>(area.left) * 4;
        const int count = area.right - area.left;
        for (int y = area.top; y < area.bottom; ++y) {
            const auto row = static_cast<std::size_t>(y);
            // Either way the pointer is at the light's pixel for area.left, not at the start of
            // the row.
            const std::uint32_t* lightRow = waiting ? light.WaitingSumRow(area.left, y, count, sumRow.data())
                                                    : pixels + row * lightPitch + static_cast<std::size_t>(area.left);
            (void)platform::shading::multiply_row(target->bits() + row * pitch + column, scene.bits() + row * scenePitch + column,
                                                  lightRow, count, format);
        }
        // The rows were written without the device, so the surface must be told which area is new.
        target->changed_by_renderer(area);
    }
    return true;
}

}  // namespace Tulo
