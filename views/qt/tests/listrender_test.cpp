// The twips renderers on an image: positions, heights, and what an empty caption or table leaves.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "views/qt/listpage.h"
#include "views/qt/listrender.h"
#include "views/rtf/tests/testtable.h"

namespace {

// An A4 page at 96 dpi with a painter in twips.
struct Page {
    Page() : image(makePreviewImage(96, 96)), painter(&image) { setUpTwips(painter, 96, 96); }
    bool blank() const {
        for (int y = 0; y < image.height(); y++) {
            for (int x = 0; x < image.width(); x++) {
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    return false;
                }
            }
        }
        return true;
    }
    // A table renderer on this page: columns of 1/10 inch, 100 twips apart, in the preview's width.
    TRenderTable tableAt(int x, int y) {
        TRenderTable renderer;
        renderer.setDC(&painter);
        renderer.setUnitDivisor(10);
        renderer.setColumnGap(100);
        renderer.setOrigin(x, y);
        renderer.setWidth(8640);
        return renderer;
    }
    QImage image;
    QPainter painter;
};

GridTable twoColumns() {
    GridTable table;
    table.addColumn(3, TDC_ALIGN_RIGHT);
    table.addColumn(20, TDC_ALIGN_LEFT);
    table.header = {"No.", "Name"};
    table.footer = {"", ""};
    return table;
}

}  // namespace

TEST(RenderText, CaptionMovesDownOneLineAndTwoThirdsOfAParagraph) {
    Page page;
    TRenderText text;
    text.setDC(&page.painter);
    text.setOrigin(1440, 1440);
    text.setWidth(kPreviewWidth);

    text.draw(Caption(""), true);
    EXPECT_EQ(text.getHeightUsed(), 0);
    EXPECT_TRUE(page.blank());

    // 14.4 pt: 288 twips high, line 345, paragraph 414.
    text.draw(Caption("Result"), true);
    EXPECT_EQ(text.getLineHeight(), 345);
    EXPECT_EQ(text.getParagraphHeight(), 414);
    EXPECT_EQ(text.getHeightUsed(), 345 + 276);
    text.draw(Caption("Venue", TDC_ALIGN_LEFT, 120), false);
    EXPECT_EQ(text.getHeightUsed(), 345 + 276 + 288);
    EXPECT_FALSE(page.blank());
}

// A two-language caption wider than the page goes on two lines, both inside the width, instead of
// running off both edges.
TEST(RenderText, ACaptionWiderThanThePageTakesMoreLinesInsideIt) {
    Page page;
    TRenderText text;
    text.setDC(&page.painter);
    const int left = 720;
    const int width = kPreviewWidth;  // the width every list draws in
    text.setOrigin(left, 1440);
    text.setWidth(width);
    text.draw(
        Caption("Free Skating Juniors \xb7 AWARDS CEREMONY Free (Short and Long) / AWARDS CEREMONY Free "
                "(Short and Long)"),
        false);
    EXPECT_EQ(text.getHeightUsed(), 2 * text.getLineHeight());
    bool inked = false;
    for (int y = 0; y < page.image.height(); y++) {
        for (int x = 0; x < page.image.width(); x++) {
            if (page.image.pixel(x, y) != qRgb(255, 255, 255)) {
                inked = true;
                EXPECT_GE(x, left * 96 / 1440) << "ink left of the width at " << x << "," << y;
                EXPECT_LE(x, (left + width) * 96 / 1440 + 1) << "ink right of the width at " << x << "," << y;
                if (x < left * 96 / 1440 || x > (left + width) * 96 / 1440 + 1) {
                    return;
                }
            }
        }
    }
    EXPECT_TRUE(inked);

    // One that fits keeps its single line.
    Page other;
    TRenderText fits;
    fits.setDC(&other.painter);
    fits.setOrigin(left, 1440);
    fits.setWidth(width);
    fits.draw(Caption("Result"), false);
    EXPECT_EQ(fits.getHeightUsed(), fits.getLineHeight());
}

TEST(RenderTable, ColumnsArePlacedFromTheOriginAndCentredInTheWidth) {
    Page page;
    GridTable table = twoColumns();
    table.cells = {{"1.", "Anna"}};
    TRenderTable renderer = page.tableAt(1440, 1440);
    table.setRowCount(1);
    renderer.draw(table);
    EXPECT_EQ(renderer.getColumnPosition(0).left, 1490);
    EXPECT_EQ(renderer.getColumnPosition(0).right, 1922);
    EXPECT_EQ(renderer.getColumnPosition(1).left, 2022);
    EXPECT_EQ(renderer.getColumnPosition(1).centre, 2022 + 1440);
    EXPECT_EQ(renderer.getTableWidth(), 3512);
    EXPECT_EQ(renderer.getTableOffset(), 2564);

    table.placement = TDC_ALIGN_LEFT;
    renderer.setOrigin(1440, 1440);
    renderer.draw(table);
    EXPECT_EQ(renderer.getTableOffset(), 0);
    // Wider than the page: centring moves it left of the origin.
    GridTable wide;
    wide.addColumn(100, TDC_ALIGN_LEFT);
    wide.cells = {{"x"}};
    wide.setRowCount(1);
    renderer.draw(wide);
    EXPECT_EQ(renderer.getTableOffset(), (8640 - 14500) / 2);
}

TEST(RenderTable, RowsAdvanceByTheTallestCell) {
    struct Case {
        bool rowSpacing;
        bool spaceAfter;
        bool header;
        int expected;  // twips, body 10 pt: font 200, line 240, paragraph 288
    };
    const Case cases[] = {
        {false, false, false, 2 * 240},
        {true, false, false, 240 + 288},
        // Header 9 pt (180: paragraph 259) before the body row.
        {true, false, true, 259 + 240 + 288},
        // Space after: 0.667 of the body's paragraph.
        {false, true, false, static_cast<int>(0.667 * 288 + 480)},
    };
    for (const Case& c : cases) {
        Page page;
        GridTable table = twoColumns();
        table.cells = {{"1.", "Anna\nPaul"}};
        table.setRowCount(1);
        table.setRowSpacing(c.rowSpacing);
        table.setSpaceAfter(c.spaceAfter);
        table.setHasHeader(c.header);
        TRenderTable renderer = page.tableAt(1440, 2000);
        renderer.draw(table);
        EXPECT_EQ(renderer.getHeightUsed(), c.expected) << c.rowSpacing << c.spaceAfter << c.header;
    }
}

TEST(RenderTable, NoRowsDrawsNothingNotEvenTheHeader) {
    Page page;
    GridTable table = twoColumns();
    table.setHasHeader(true);
    table.setHasFooter(true);
    TRenderTable renderer = page.tableAt(1440, 1440);
    renderer.draw(table);
    EXPECT_EQ(renderer.getHeightUsed(), 0);
    EXPECT_TRUE(page.blank());
}

TEST(RenderTable, CellEdge) {
    TRenderTable renderer;
    EXPECT_EQ(renderer.cellEdge(100, 10, 0, 30), 100);
    EXPECT_EQ(renderer.cellEdge(100, 10, 3, 30), 100 + 432 + 30);
    EXPECT_EQ(renderer.cellEdge(0, 16, 30, 30), 2700 + 30);
}
