/*
 * Tests the grid delegate by painting offscreen and looking for dark or red pixels. The helpers
 * draw one cell's text on a white 200 by 40 image and find the leftmost and rightmost columns that
 * hold ink. The tests check which rows count as odd, the two-pixel inset and the clipping of cell
 * text, and the colours of odd rows. Odd rows must be red on yellow, except in the plain last
 * column of a small grid.
 */
#include "ui/griddelegate.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {
bool isDark(QRgb p) {
    // A pixel counts as dark when its gray value is under 128, so light anti-aliased edges do not
    // count.
    return qGray(p) < 128;
}

// Leftmost and rightmost column holding a dark pixel inside r, -1 when none.
std::pair<int, int> inkColumns(const QImage& image, const QRect& r) {
    int left = -1;
    int right = -1;
    // Each column stops at its first dark pixel. left keeps the first inked column, and right ends
    // as the last one.
    for (int x = r.left(); x <= r.right(); ++x) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if (isDark(image.pixel(x, y))) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

QImage drawn(const QRect& cell, const QString& text, int alignment) {
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setBrush(Qt::white);
    p.setPen(Qt::black);
    drawGridCellText(p, cell, text, alignment, false);
    return image;
}
}  // namespace

TEST(GridDelegate, OddRowsCountTheFixedHeaderRow) {
    // With the default argument, row 0 is odd and row 1 is even; with 0 as the second argument,
    // the parity flips.
    EXPECT_TRUE(isOddDataRow(0));
    EXPECT_FALSE(isOddDataRow(1));
    EXPECT_TRUE(isOddDataRow(2));
    EXPECT_FALSE(isOddDataRow(0, 0));
    EXPECT_TRUE(isOddDataRow(1, 0));
}

TEST(GridDelegate, CellTextSitsTwoPixelsInsideAndIsClipped) {
    const QRect cell(20, 10, 100, 20);
    auto [left, right] = inkColumns(drawn(cell, "Hallo", caLeft), QRect(0, 0, 200, 40));
    // The cell's left edge is 20, so the first ink must lie at x 22 to 24.
    EXPECT_GE(left, cell.left() + 2);
    EXPECT_LE(left, cell.left() + 4);

    std::tie(left, right) = inkColumns(drawn(cell, "Hallo", caRight), QRect(0, 0, 200, 40));
    // cell.right() is 119 for a 100-wide cell at x 20, so the last ink must fall between 114 and
    // 117.
    EXPECT_LE(right, cell.right() - 2);
    EXPECT_GE(right, cell.right() - 5);

    // A text longer than the cell leaves no ink outside it.
    const QImage spilled = drawn(cell, QString(60, QLatin1Char('W')), caLeft);
    // The region checked starts at x 120, just past the cell, and runs 80 pixels to the image's
    // right edge.
    EXPECT_EQ(inkColumns(spilled, QRect(cell.right() + 1, 0, 200 - cell.right() - 1, 40)).first, -1);
    // The clipped text still fills the cell, ending within 3 pixels of x 119.
    EXPECT_GE(inkColumns(spilled, cell).second, cell.right() - 3);
}

TEST(GridDelegate, OddRowsRedOnYellowUpToThePlainColumns) {
    QTableWidget grid(3, 2);
    grid.setItemDelegate(new TOddRowDelegate(&grid, 1, 1));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("WWWW")));
        }
    }
    grid.resize(300, 200);
    // Without a selection or a current item, no highlight colour reaches the sampled cells.
    grid.clearSelection();
    grid.setCurrentItem(nullptr);
    const QImage image = grid.viewport()->grab().toImage();
    auto cellPixels = [&](int row, int column) {
        // Each cell rect is shrunk by one pixel per side so grid lines are not sampled. The
        // background is read just inside the bottom-right corner, and the red scan covers the
        // rest.
        const QRect r = grid.visualRect(grid.model()->index(row, column)).adjusted(1, 1, -1, -1);
        bool red = false;
        const QRgb corner = image.pixel(r.right() - 1, r.bottom() - 1);
        for (int x = r.left(); x < r.right(); ++x) {
            for (int y = r.top(); y < r.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                red = red || (c.red() > 200 && c.green() < 80 && c.blue() < 80);
            }
        }
        return std::make_pair(QColor(corner), red);
    };
    // Rows 0 and 2 are odd, so column 0 must be yellow with red text there, and row 1 must be
    // neither.
    auto [back00, red00] = cellPixels(0, 0);
    EXPECT_EQ(back00, QColor(Qt::yellow));
    EXPECT_TRUE(red00);
    auto [back10, red10] = cellPixels(1, 0);
    EXPECT_NE(back10, QColor(Qt::yellow));
    EXPECT_FALSE(red10);
    auto [back01, red01] = cellPixels(0, 1);  // the plain last column
    EXPECT_NE(back01, QColor(Qt::yellow));
    EXPECT_FALSE(red01);
    auto [back20, red20] = cellPixels(2, 0);
    EXPECT_EQ(back20, QColor(Qt::yellow));
    EXPECT_TRUE(red20);
}
