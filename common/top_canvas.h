#pragma once

// The size of a topology page's drawing area, shared by the main program's
// topology view and the stand-alone topology editor (both files store it as
// height, then width).
struct CTopCanvas
{
    int m_nHeight = 0;
    int m_nWidth = 0;
};

// The largest canvas side in pixels. A floor plan of a whole campus, or an
// "All" layout of ten thousand nodes in one row, fits; beyond it the scroll
// size, the painter's coordinates and the file's readers stay far from the
// limits of an int.
inline constexpr int kMaxCanvasSide = 1000000;

// Whether a canvas of this size may be made: each side from 0 to the largest.
inline bool IsCanvasSizeAllowed(int width, int height)
{
    const auto allowed = [](int side) { return side >= 0 && side <= kMaxCanvasSide; };
    return allowed(width) && allowed(height);
}
