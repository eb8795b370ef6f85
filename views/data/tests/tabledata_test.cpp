/*
 * Checks what the table container keeps by itself, through a minimal list that answers every pure
 * operation with fixed values. The tests cover the defaults of a fresh container, columns kept in
 * the order they were declared, reads outside the columns, the limit of a hundred columns and each
 * setter.
 */
#include "views/data/tabledata.h"

#include <gtest/gtest.h>

namespace {

// The least a list table must answer; the base class keeps everything else.
class PlainTable : public TTblDtaCntainr {
  public:
    int getHeaderFontSize() const override { return 100; }
    int getFooterFontSize() const override { return 90; }
    char getTableAlignment() const override { return TDC_ALIGN_CENTER; }
    int getBodyFontSize() const override { return 110; }
    int getCellLines(int, int) const override { return 1; }
    void getCellData(std::string& text, int column, int row, int) const override {
        // Answers "row/column", e.g. "3/1" for row 3, column 1.
        text = std::to_string(row) + "/" + std::to_string(column);
    }
    void getHeaderData(int column, std::string& text) const override { text = "H" + std::to_string(column); }
    void getFooterData(int, std::string& text) const override { text.clear(); }
};

TEST(TableContainer, FreshContainerHasTheDefaults) {
    PlainTable table;
    EXPECT_EQ(table.getRowCount(), 0);
    EXPECT_EQ(table.getColumnCount(), 0);
    EXPECT_FALSE(table.hasHeader());
    EXPECT_FALSE(table.hasFooter());
    EXPECT_TRUE(table.hasRowSpacing());
    EXPECT_TRUE(table.hasSpaceAfter());
    EXPECT_DOUBLE_EQ(table.getSpaceAfterFactor(), 0.667);
    EXPECT_EQ(table.getColumnWidth(0), 0);
    EXPECT_EQ(table.getColumnAlignment(0), TDC_ALIGN_LEFT);
}

TEST(TableContainer, ColumnsAreKeptInOrderAndOutsideOnesAnswerTheDefaults) {
    PlainTable table;
    table.addColumn(5, TDC_ALIGN_RIGHT);
    table.addColumn(22, TDC_ALIGN_CENTER);
    ASSERT_EQ(table.getColumnCount(), 2);
    EXPECT_EQ(table.getColumnWidth(0), 5);
    EXPECT_EQ(table.getColumnAlignment(0), TDC_ALIGN_RIGHT);
    EXPECT_EQ(table.getColumnWidth(1), 22);
    EXPECT_EQ(table.getColumnAlignment(1), TDC_ALIGN_CENTER);
    // -1 is below the range, 2 is the first index past the two columns, and 100 lies past
    // kMaxColumns as well.
    for (int outside : {-1, 2, 100}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(table.getColumnWidth(outside), 0);
        EXPECT_EQ(table.getColumnAlignment(outside), TDC_ALIGN_LEFT);
    }
}

TEST(TableContainer, AHundredAndFirstColumnChangesNothing) {
    PlainTable table;
    for (int c = 0; c < TTblDtaCntainr::kMaxColumns; ++c) {
        // Widths 1 to 100, so column 99 still holding 100 shows that the extra call overwrote
        // nothing.
        table.addColumn(c + 1, TDC_ALIGN_RIGHT);
    }
    table.addColumn(999, TDC_ALIGN_CENTER);
    EXPECT_EQ(table.getColumnCount(), 100);
    EXPECT_EQ(table.getColumnWidth(99), 100);
    EXPECT_EQ(table.getColumnAlignment(99), TDC_ALIGN_RIGHT);
    // The ignored 999 column cannot be read: index 100 answers the out-of-range default.
    EXPECT_EQ(table.getColumnWidth(100), 0);
}

TEST(TableContainer, SettingsAreStored) {
    PlainTable table;
    // Each value differs from the fresh defaults, so a setter that stored nothing would be caught.
    table.setRowCount(96);
    table.setHasHeader(true);
    table.setHasFooter(true);
    table.setRowSpacing(false);
    table.setSpaceAfter(false);
    table.setSpaceAfterFactor(1.5);
    EXPECT_EQ(table.getRowCount(), 96);
    EXPECT_TRUE(table.hasHeader());
    EXPECT_TRUE(table.hasFooter());
    EXPECT_FALSE(table.hasRowSpacing());
    EXPECT_FALSE(table.hasSpaceAfter());
    EXPECT_DOUBLE_EQ(table.getSpaceAfterFactor(), 1.5);
}

}  // namespace
