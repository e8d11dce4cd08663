/*
 * Turns drawing calls into text, so a test can compare what reached the image with expected
 * strings instead of reading pixels. Each override formats its arguments, using the shared
 * rectangle formatter where it has rectangles, and hands the line to one private function that
 * appends it and remembers colour and mode. Nothing is drawn, and source images are left out of
 * the text.
 */
#pragma once
// A test image that records the drawing operations that reach it, one line of text per call.

#include "framework/image/image.h"

#include <sstream>
#include <string>
#include <vector>

namespace Tulo::testing {

// Gives x, y, width, height in that order: a rectangle at 1,2 that is 30 wide and 40 high becomes
// "(1,2,30,40)". Expected strings in tests depend on this exact form, without spaces.
inline std::string Describe(const Rect& r)
{
    std::ostringstream s;
    s << '(' << r.x << ',' << r.y << ',' << r.width << ',' << r.height << ')';
    return s.str();
}

class RecordingImage : public Image {
public:
    // Sets only the size; no pixel storage is made here, as the overrides below never touch
    // pixels.
    RecordingImage(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }

    // The rectangle's own brackets serve as the argument list, giving "FillRect(1,2,30,40)".
    void FillRect(const Rect& r, const Color& c, DrawMode mode) override { Add("FillRect" + Describe(r), c, mode); }
    void DrawRect(const Rect& r, const Color& c, DrawMode mode) override { Add("DrawRect" + Describe(r), c, mode); }
    void DrawLine(double x1, double y1, double x2, double y2, const Color& c, DrawMode mode) override
    {
        std::ostringstream s;
        // Default stream formatting applies to the fractions here and below: 10.0 is written as
        // "10" and 0.5 as "0.5", with at most six significant digits, so very close values can
        // give the same text.
        s << "DrawLine(" << x1 << ',' << y1 << ',' << x2 << ',' << y2 << ')';
        Add(s.str(), c, mode);
    }
    void Blit(Image*, int x, int y, const Rect& src, const Color& c, DrawMode mode) override
    {
        std::ostringstream s;
        // The source rectangle keeps its own brackets inside the outer ones: x 5, y 6 and a 10 by
        // 10 source at the origin give "Blit(5,6 (0,0,10,10))".
        s << "Blit(" << x << ',' << y << ' ' << Describe(src) << ')';
        Add(s.str(), c, mode);
    }
    void BlitMirrored(Image*, int x, int y, const Rect& src, const Color& c, DrawMode mode) override
    {
        std::ostringstream s;
        s << "BlitMirrored(" << x << ',' << y << ' ' << Describe(src) << ')';
        Add(s.str(), c, mode);
    }
    void BlitFloat(Image*, float x, float y, const Rect& src, const Rect& clip, const Color& c, DrawMode mode) override
    {
        std::ostringstream s;
        s << "BlitFloat(" << x << ',' << y << ' ' << Describe(src) << ' ' << Describe(clip) << ')';
        Add(s.str(), c, mode);
    }
    void BlitRotated(Image*, float x, float y, const Rect& src, const Rect& clip, const Color& c, DrawMode mode,
                     double angle, float cx, float cy) override
    {
        std::ostringstream s;
        s << "BlitRotated(" << x << ',' << y << ' ' << Describe(src) << ' ' << Describe(clip) << ' ' << angle << ' '
          << cx << ',' << cy << ')';
        Add(s.str(), c, mode);
    }
    void BlitStretched(Image*, const Rect& dest, const Rect& src, const Rect& clip, const Color& c, DrawMode mode,
                       bool quick) override
    {
        // Destination, source and clip follow in that order, separated by spaces, and " quick" is
        // added only when the flag is set.
        Add("BlitStretched" + Describe(dest) + ' ' + Describe(src) + ' ' + Describe(clip) + (quick ? " quick" : ""), c,
            mode);
    }
    void BlitStretchedMirrored(Image*, const Rect& dest, const Rect& src, const Rect& clip, const Color& c, DrawMode mode,
                               bool quick) override
    {
        Add("BlitStretchedMirrored" + Describe(dest) + ' ' + Describe(src) + ' ' + Describe(clip) +
                (quick ? " quick" : ""),
            c, mode);
    }
    void BlitMatrix(Image*, float x, float y, const Matrix3& m, const Rect& clip, const Color& c, DrawMode mode,
                    const Rect& src, bool bilinear) override
    {
        std::ostringstream s;
        // Of the matrix only m[0][2] is written, so two matrices that differ elsewhere give the
        // same line.
        s << "BlitMatrix(" << x << ',' << y << " m02=" << m.m[0][2] << ' ' << Describe(src) << ' ' << Describe(clip)
          << (bilinear ? " bilinear" : "") << ')';
        Add(s.str(), c, mode);
    }
    void DrawTrianglesTex(Image*, const TriVertex*, int count, const Rect& clip, const Color& c, DrawMode mode, float tx,
                          float ty, bool bilinear) override
    {
        std::ostringstream s;
        // Only the number of triangles is recorded, not their vertices; tx and ty follow the clip
        // rectangle.
        s << "DrawTrianglesTex(" << count << ' ' << Describe(clip) << ' ' << tx << ',' << ty
          << (bilinear ? " bilinear" : "") << ')';
        Add(s.str(), c, mode);
    }

    // Each call as "Name(args)"; the colour and mode of the last call are kept separately.
    std::vector<std::string> calls;
    Color lastColor;
    // Stays -1 until the first call, which tells "nothing drawn yet" apart from a recorded mode.
    int lastMode = -1;

private:
    // Every override ends here, so calls grows by one line per operation while colour and mode are
    // overwritten. To check the colour of an earlier call, a test must look before the next one
    // arrives.
    void Add(std::string call, const Color& c, DrawMode mode)
    {
        calls.push_back(std::move(call));
        lastColor = c;
        lastMode = static_cast<int>(mode);
    }
};

}  // namespace Tulo::testing
