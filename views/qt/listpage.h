#pragma once
// Page geometry of the lists, in twips (1/1440 inch): the painter set-up that makes one logical unit
// one twip, the A4 preview image, and the frame of a printed page.
#include <QImage>

class QPainter;
class QPrinter;

constexpr int kTwipsPerInch = 1440;
// Left and top margin of every list page: one inch from the paper's edges.
constexpr int kListMargin = 1440;
// Column width units per inch of every list table, and the gap between columns on screen and paper.
constexpr int kListUnitDivisor = 10;
constexpr int kListColumnGap = 100;
// A4 in inches.
constexpr double kA4WidthInches = 210 * (1 / 25.4);
constexpr double kA4HeightInches = 297 * (1 / 25.4);
// Text and table width on the preview: the whole inches of the A4 width less two margins (8640).
constexpr int kPreviewWidth = static_cast<int>(kA4WidthInches) * kTwipsPerInch - 2 * kListMargin;

// Scales the painter so that one logical unit is one twip on a device of dpiX by dpiY.
void setUpTwips(QPainter& painter, double dpiX, double dpiY);

// A white A4 page for the preview at the screen's resolution: trunc(8.2677 x dpiX) by
// trunc(11.6929 x dpiY) pixels (793 x 1122 at 96 dpi), RGB32.
QImage makePreviewImage(int dpiX, int dpiY);

// Where a printed list goes, in twips of the printer's painter (whose origin is the printable area's
// corner): one inch from the paper's left and top edges, as wide as the paper less two inches.
struct TPrintFrame {
    // The printer as it reports itself, in device pixels.
    int logPixelsX = 0, logPixelsY = 0;
    int pageWidth = 0, pageHeight = 0;          // the printable area
    int physicalWidth = 0, physicalHeight = 0;  // the paper
    int offsetX = 0, offsetY = 0;               // printable area from the paper's corner
    // The same in twips.
    int lpLogX = 0, lpLogY = 0;
    int lpPageWidth = 0, lpPageHeight = 0;
    int lpPhysicalWidth = 0, lpPhysicalHeight = 0;
    int lpOffsetX = 0, lpOffsetY = 0;
    // The frame.
    int x = 0, y = 0, width = 0;
};

TPrintFrame printFrameOf(const QPrinter& printer);
// The frame's numbers on the trace output, one line each.
void tracePrintFrame(const TPrintFrame& frame);
