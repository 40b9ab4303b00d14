/*
 * Stands in for a drawing target: its overridden operations append a line of text to a list and
 * touch no pixels, so a test can compare the calls and their geometry in order. Colours, draw
 * modes and source images are left out of the text, as are the rectangles without a parameter
 * name, so calls that differ only in those look the same.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/Image.h"

namespace KovaTest {

// An image that records the operations Graphics calls on it, one text line each.
class RecordingImage : public Kova::Image {
public:
    // In call order. Nothing here empties it, so a test that reuses the image must clear it
    // between steps.
    std::vector<std::string> mCalls;

    RecordingImage(int w, int h)
    {
        // Sets the size only; no pixel storage is made here.
        mWidth = w;
        mHeight = h;
    }

    // The last two numbers are sizes, not a corner: Rect(1, 2, 30, 40) gives "(1,2,30,40)".
    static std::string R(const Kova::Rect& r)
    {
        std::ostringstream out;
        out << "(" << r.mX << "," << r.mY << "," << r.mWidth << "," << r.mHeight << ")";
        return out.str();
    }
    void Add(const std::string& call) { mCalls.push_back(call); }

    void FillRect(const Kova::Rect& r, const Kova::Color&, int) override { Add("FillRect " + R(r)); }
    void DrawRect(const Kova::Rect& r, const Kova::Color&, int) override { Add("DrawRect " + R(r)); }
    void ClearRect(const Kova::Rect& r) override { Add("ClearRect " + R(r)); }
    void DrawLine(double x1, double y1, double x2, double y2, const Kova::Color&, int) override
    {
        // A stream drops trailing zeros, so 2.0 is written as "2" and 0.5 as "0.5"; std::to_string
        // would give "2.000000".
        std::ostringstream out;
        out << "DrawLine " << x1 << "," << y1 << "," << x2 << "," << y2;
        Add(out.str());
    }
    void FillScanLines(const Kova::Span* spans, int count, const Kova::Color&, int) override
    {
        std::ostringstream out;
        // The row comes before the column: a single span at x 10, y 5, three wide, gives "Spans 1
        // 5:10+3".
        out << "Spans " << count;
        for (int i = 0; i < count; ++i)
            out << " " << spans[i].mY << ":" << spans[i].mX << "+" << spans[i].mWidth;
        Add(out.str());
    }
    void Blit(Kova::Image*, int x, int y, const Kova::Rect& src, const Kova::Color&, int) override
    {
        Add("Blit " + std::to_string(x) + "," + std::to_string(y) + " " + R(src));
    }
    void BlitMirrored(Kova::Image*, int x, int y, const Kova::Rect& src, const Kova::Color&, int) override
    {
        Add("BlitMirrored " + std::to_string(x) + "," + std::to_string(y) + " " + R(src));
    }
    void BlitStretched(Kova::Image*, const Kova::Rect& d, const Kova::Rect& s, const Kova::Rect&, const Kova::Color&,
                       int, bool) override
    {
        // Destination first, then source.
        Add("BlitStretched " + R(d) + " " + R(s));
    }
    void BlitStretchedMirrored(Kova::Image*, const Kova::Rect& d, const Kova::Rect& s, const Kova::Rect&,
                               const Kova::Color&, int, bool) override
    {
        Add("BlitStretchedMirrored " + R(d) + " " + R(s));
    }
    void BlitMatrix(Kova::Image*, float x, float y, const Kova::Matrix3& m, const Kova::Rect&, const Kova::Color&, int,
                    const Kova::Rect& s, bool) override
    {
        std::ostringstream out;
        // Only the upper two rows are written, so an identity matrix reads "[1 0 0; 0 1 0]" and a
        // change in the third row goes unseen.
        out << "BlitMatrix " << x << "," << y << " [" << m.m[0][0] << " " << m.m[0][1] << " " << m.m[0][2] << "; "
            << m.m[1][0] << " " << m.m[1][1] << " " << m.m[1][2] << "] " << R(s);
        Add(out.str());
    }
    void BlitRotated(Kova::Image*, float x, float y, const Kova::Rect& s, const Kova::Rect&, const Kova::Color&, int,
                     double angle, float cx, float cy) override
    {
        std::ostringstream out;
        // The angle is written just as passed, with no change of unit, followed by the centre and
        // the source rectangle.
        out << "BlitRotated " << x << "," << y << " " << angle << " " << cx << "," << cy << " " << R(s);
        Add(out.str());
    }
};

} // namespace KovaTest
