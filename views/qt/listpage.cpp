/*
 * Computes list page geometry in twips. setUpTwips scales a painter so one logical unit is one
 * twip. makePreviewImage makes the white A4 image the preview draws on. printFrameOf turns a
 * printer's device-pixel numbers into twips and places the frame one inch inside the paper.
 * tracePrintFrame writes those numbers to the debug output.
 */
#include "views/qt/listpage.h"

#include <cmath>

#include <QPainter>
#include <QPrinter>

#include "platform/sys/debug.h"

namespace {
// Device pixels to twips, rounded as a device-to-logical conversion does.
int toTwips(double pixels, double dpi) {
    // A resolution of 0 or below gives 0 instead of dividing by it.
    return dpi > 0 ? static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi)) : 0;
}
}  // namespace

void setUpTwips(QPainter& painter, double dpiX, double dpiY) {
    // The reset matters because scale multiplies onto the current transform. Without it, setting
    // up again on a later page would scale twice.
    painter.resetTransform();
    painter.scale(dpiX / kTwipsPerInch, dpiY / kTwipsPerInch);
}

QImage makePreviewImage(int dpiX, int dpiY) {
    // Truncated, not rounded: 8.2677 × 96 = 793.7 gives 793 pixels.
    const int width = static_cast<int>(kA4WidthInches * dpiX);
    const int height = static_cast<int>(kA4HeightInches * dpiY);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image knows its resolution, so whoever draws on it finds the same dpi.
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY / 0.0254)));
    return image;
}

TPrintFrame printFrameOf(const QPrinter& printer) {
    TPrintFrame f;
    f.logPixelsX = printer.logicalDpiX();
    f.logPixelsY = printer.logicalDpiY();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    f.pageWidth = static_cast<int>(std::lround(page.width()));
    f.pageHeight = static_cast<int>(std::lround(page.height()));
    f.physicalWidth = static_cast<int>(std::lround(paper.width()));
    f.physicalHeight = static_cast<int>(std::lround(paper.height()));
    // The printable area's offset from the paper's corner, which is the border the printer cannot
    // reach.
    f.offsetX = static_cast<int>(std::lround(page.left() - paper.left()));
    f.offsetY = static_cast<int>(std::lround(page.top() - paper.top()));

    const double dx = f.logPixelsX;
    const double dy = f.logPixelsY;
    // Converted at their own resolution, these always come out as 1440 (one inch) whenever the dpi
    // is above 0.
    f.lpLogX = toTwips(f.logPixelsX, dx);
    f.lpLogY = toTwips(f.logPixelsY, dy);
    f.lpPhysicalWidth = toTwips(f.physicalWidth, dx);
    f.lpPhysicalHeight = toTwips(f.physicalHeight, dy);
    f.lpOffsetX = toTwips(f.offsetX, dx);
    f.lpOffsetY = toTwips(f.offsetY, dy);
    f.lpPageWidth = toTwips(f.pageWidth, dx);
    f.lpPageHeight = toTwips(f.pageHeight, dy);

    // One inch from the paper's edges, whatever border the printer cannot print on.
    f.width = f.lpPhysicalWidth - 2 * f.lpLogX;
    // The painter's origin is the printable area's corner, so the one-inch margin is reduced by
    // that offset. At 600 dpi with a 100-pixel offset, lpOffsetX = 240 and x = 1440 - 240 = 1200.
    f.x = f.lpLogX - f.lpOffsetX;
    f.y = f.lpLogY - f.lpOffsetY;
    return f;
}

void tracePrintFrame(const TPrintFrame& f) {
    DebugPrintf("============================================\n");
    DebugPrintf("Competitor: iLogX      %5d    iLogY      %5d\n", f.logPixelsX, f.logPixelsY);
    DebugPrintf("Competitor: Pg width   %5d    Pg height  %5d\n", f.pageWidth, f.pageHeight);
    DebugPrintf("Competitor: Py width   %5d    Py height  %5d\n", f.physicalWidth, f.physicalHeight);
    DebugPrintf("Competitor: Py Ofs x   %5d    Py Ofs y   %5d\n", f.offsetX, f.offsetY);
    DebugPrintf("Competitor: LP LogX    %5d    LP LogY    %5d\n", f.lpLogX, f.lpLogY);
    DebugPrintf("Competitor: LP Pg Wdth %5d    LP Pg Hght %5d\n", f.lpPageWidth, f.lpPageHeight);
    DebugPrintf("Competitor: LP PhyWdth %5d    LP PhyHght %5d\n", f.lpPhysicalWidth, f.lpPhysicalHeight);
    DebugPrintf("Competitor: LP PhyOfsX %5d    LP PhyOfsY %5d\n", f.lpOffsetX, f.lpOffsetY);
    DebugPrintf("Competitor: xPos       %5d    yPos       %5d\n", f.x, f.y);
}
