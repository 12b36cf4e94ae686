#pragma once

#include <QColor>

// The reports' bar colours: twenty rows, each a face colour and two darker
// shades for the sides of a 3-D bar.
struct ReportPaletteRow
{
    QRgb face;
    QRgb top;
    QRgb side;
};

inline constexpr int kReportPaletteRows = 20;

// Row `row`; rows past the last wrap round to the first.
ReportPaletteRow ReportPalette(int row);
