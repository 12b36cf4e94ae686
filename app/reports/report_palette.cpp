/*
 * Keeps a fixed table of bar colours and returns a copy of one row for whatever integer a caller
 * passes, negative ones included.
 */
#include "app/reports/report_palette.h"

namespace {

// Rows come in blocks of four along one hue, each shifted one shade from its neighbour: row 1's
// top and side are row 0's face and top. Adjacent rows in a block therefore share two colours.
constexpr ReportPaletteRow kRows[kReportPaletteRows] = {
    {qRgb(85, 105, 204), qRgb(64, 79, 167), qRgb(55, 67, 142)},
    {qRgb(143, 161, 222), qRgb(85, 105, 204), qRgb(64, 79, 167)},
    {qRgb(208, 217, 242), qRgb(143, 161, 222), qRgb(85, 105, 204)},
    {qRgb(219, 229, 255), qRgb(208, 217, 242), qRgb(143, 161, 222)},
    {qRgb(250, 230, 255), qRgb(231, 190, 241), qRgb(197, 95, 222)},
    {qRgb(231, 190, 241), qRgb(197, 95, 222), qRgb(164, 0, 204)},
    {qRgb(197, 95, 222), qRgb(164, 0, 204), qRgb(131, 0, 167)},
    {qRgb(164, 0, 204), qRgb(131, 0, 167), qRgb(102, 0, 130)},
    {qRgb(234, 80, 135), qRgb(203, 51, 106), qRgb(164, 41, 86)},
    {qRgb(252, 139, 179), qRgb(234, 80, 135), qRgb(203, 51, 106)},
    {qRgb(254, 209, 224), qRgb(252, 139, 179), qRgb(234, 80, 135)},
    {qRgb(254, 231, 239), qRgb(254, 209, 224), qRgb(252, 139, 179)},
    {qRgb(252, 243, 226), qRgb(252, 232, 195), qRgb(249, 198, 112)},
    {qRgb(252, 232, 195), qRgb(249, 198, 112), qRgb(249, 162, 45)},
    {qRgb(249, 198, 112), qRgb(249, 162, 45), qRgb(207, 129, 31)},
    {qRgb(249, 162, 45), qRgb(207, 129, 31), qRgb(174, 108, 26)},
    {qRgb(79, 187, 49), qRgb(51, 156, 30), qRgb(42, 127, 24)},
    {qRgb(121, 232, 85), qRgb(79, 187, 49), qRgb(51, 156, 30)},
    {qRgb(187, 255, 160), qRgb(121, 232, 85), qRgb(79, 187, 49)},
    {qRgb(219, 255, 204), qRgb(187, 255, 160), qRgb(121, 232, 85)},
};

} // namespace

ReportPaletteRow ReportPalette(int row)
{
    // The remainder keeps the sign of a negative row, so the count is added before the second
    // remainder: -1 stays -1, then becomes 19, while 20 gives 0.
    const int wrapped = ((row % kReportPaletteRows) + kReportPaletteRows) % kReportPaletteRows;
    return kRows[wrapped];
}
