// The rich-text renderers of the list containers.
#include "views/rtf/rtfrender.h"

#include <gtest/gtest.h>

#include "views/rtf/tests/testtable.h"

namespace {

// Counts the calls to beforeDraw and afterDraw, so a test can see whether draw reached its hooks
// at all.
class CountingTextRenderer : public TRenderTextRtf {
  public:
    int hooks = 0;
    void beforeDraw() override { ++hooks; }
    void afterDraw() override { ++hooks; }
};

// The first family writes the alignment and a braced bold run between two \par words and, when the
// second argument is true, one more "\par\n". The second family, TRenderTextRtf3, first resets
// with \pard\plain\f0\fs12 and puts only the bold text in braces.
TEST(RtfTextRenderer, CentredCaptionInBothFamilies) {
    std::string doc;
    TRenderTextRtf text;
    text.setBuffer(doc);
    // A byte above 127 is written as an RTF hex escape in lower case, here \'b7.
    text.draw(Caption("Senior \xB7 Result"), true);
    EXPECT_EQ(doc, "\\par\\qc{\\f3\\fs28\\b Senior \\'b7 Result}\\par\n\\par\n");

    doc.clear();
    TRenderTextRtf3 ceremony;
    ceremony.setBuffer(doc);
    ceremony.draw(Caption("Awards"), true);
    EXPECT_EQ(doc, "\\pard\\plain\\f0\\fs12\\qc\\f3\\fs28{\\b Awards}\\par\n\\pard\\plain\\par\n");
}

// The font size is the caption size divided by five and truncated: 120 gives \fs24, 99 gives \fs19
// and 100 gives \fs20. An alignment that is neither left, right nor centre, such as 7, writes no
// \q word.
TEST(RtfTextRenderer, AlignmentsSizesAndNoParagraphAfter) {
    struct Case {
        char alignment;
        int size;
        const char* written;
    } cases[] = {
        {TDC_ALIGN_LEFT, 120, "\\par\\ql{\\f3\\fs24\\b T}\\par\n"},
        {TDC_ALIGN_RIGHT, 99, "\\par\\qr{\\f3\\fs19\\b T}\\par\n"},
        {7, 100, "\\par{\\f3\\fs20\\b T}\\par\n"},
    };
    for (const Case& c : cases) {
        std::string doc;
        TRenderTextRtf text;
        text.setBuffer(doc);
        text.draw(Caption("T", c.alignment, c.size), false);
        EXPECT_EQ(doc, c.written);
    }
}

// An empty caption returns before either hook and leaves the buffer as it was. A non-empty one
// calls each hook once, which gives 2.
TEST(RtfTextRenderer, EmptyCaptionWritesNothingAndCallsNoHook) {
    std::string doc = "kept";
    CountingTextRenderer text;
    text.setBuffer(doc);
    text.draw(Caption(""), true);
    EXPECT_EQ(doc, "kept");
    EXPECT_EQ(text.hooks, 0);
    text.draw(Caption("x"), true);
    EXPECT_EQ(text.hooks, 2);
}

// One row whose second cell holds a line break. The row count is set on its own, and the renderer
// goes by it rather than by the size of cells, as the test with zero rows shows.
GridTable twoColumns() {
    GridTable table;
    table.addColumn(3, TDC_ALIGN_RIGHT);
    table.addColumn(20, TDC_ALIGN_LEFT);
    table.cells = {{"1", "a\nb"}};
    table.setRowCount(1);
    return table;
}

// With divisor 10 and gap 30, each column moves the cell boundary by width × 144 + 30 twips: width
// 3 gives \cellx462, then width 20 adds 2910 to reach \cellx3372. \trleft is the negative gap.
std::string render(TRenderTableRtf& renderer, const TTblDtaCntainr& table) {
    std::string doc;
    renderer.setUnitDivisor(10);
    renderer.setColumnGap(30);
    renderer.setBuffer(doc);
    renderer.draw(table);
    return doc;
}

// The first family splits a multi-line cell into paragraphs that each repeat \intbl, while the
// second joins the lines with \line. Both open the row with the same definition, centred by \trqc.
TEST(RtfTableRenderer, RowsOfBothFamilies) {
    GridTable table = twoColumns();
    TRenderTableRtf lists;
    EXPECT_EQ(render(lists, table),
              "\\trowd \\trgaph30\\trqc\\trleft-30\\cellx462\\cellx3372\n"
              "\\pard \\qr \\intbl \\f3\\fs20 1\\cell \\pard \\ql \\intbl \\f3\\fs20 a\\par\\pard\\intbl "
              "b\\cell \\row\n");
    TRenderTableRtf3 ceremony;
    EXPECT_EQ(render(ceremony, table),
              "\\trowd \\trgaph30\\trqc\\trleft-30\\cellx462\\cellx3372\n"
              "\\pard \\qr \\intbl \\f3\\fs20 1\\cell \\pard \\ql \\f3\\fs20 a\\line b\\cell \\row\n");
    // The table width is the last boundary. Column 1 starts one gap after the previous boundary
    // (462 + 30 = 492), and its centre lies half its width further on (492 + 1440 = 1932).
    EXPECT_EQ(lists.getTableWidth(), 3372);
    EXPECT_EQ(lists.getColumnPosition(1).left, 492);
    EXPECT_EQ(lists.getColumnPosition(1).centre, 1932);
}

// Header cells use \fs18, body cells \fs20 and footer cells \fs16. Braces in text are escaped, an
// empty footer cell is still written, and left placement writes no \trq word.
TEST(RtfTableRenderer, HeaderAndFooterEachOpenedByTheRowDefinition) {
    GridTable table = twoColumns();
    table.placement = TDC_ALIGN_LEFT;
    table.header = {"No", "Name {x}"};
    table.footer = {"", "end"};
    table.setHasHeader(true);
    table.setHasFooter(true);
    TRenderTableRtf lists;
    const std::string rowDef = "\\trowd \\trgaph30\\trleft-30\\cellx462\\cellx3372\n";
    EXPECT_EQ(render(lists, table),
              rowDef +
                  "\\pard \\qr \\intbl \\f3\\fs18 No\\cell \\pard \\ql \\intbl \\f3\\fs18 Name \\{x\\}\\cell "
                  "\\row\n" +
                  rowDef +
                  "\\pard \\qr \\intbl \\f3\\fs20 1\\cell \\pard \\ql \\intbl \\f3\\fs20 a\\par\\pard\\intbl "
                  "b\\cell \\row\n" +
                  rowDef +
                  "\\pard \\qr \\intbl \\f3\\fs16 \\cell \\pard \\ql \\intbl \\f3\\fs16 end\\cell \\row\n");
    table.placement = TDC_ALIGN_RIGHT;
    // Right placement writes \trqr where centre wrote \trqc; the first 32 characters take in that
    // word.
    EXPECT_EQ(render(lists, table).substr(0, 32), "\\trowd \\trgaph30\\trqr\\trleft-30\\");
}

// A row count of zero or below ends draw before the row definition, so a header is not written on
// its own.
TEST(RtfTableRenderer, TableWithoutRowsWritesNothingNotEvenItsHeader) {
    GridTable table = twoColumns();
    table.header = {"No", "Name"};
    table.setHasHeader(true);
    table.setRowCount(0);
    TRenderTableRtf lists;
    EXPECT_EQ(render(lists, table), "");
    table.setRowCount(-1);
    TRenderTableRtf3 ceremony;
    EXPECT_EQ(render(ceremony, table), "");
}

// A table of victories of 96 competitors: 100 columns, a row definition past 1024 bytes, nothing cut.
TEST(RtfTableRenderer, WideAndLongTablesAreWrittenWhole) {
    GridTable table;
    // Each column of width 2 adds 2 × 144 + 30 = 318, so the definition runs to 100 × 318 = 31800
    // and passes 1024 bytes.
    for (int c = 0; c < TTblDtaCntainr::kMaxColumns; ++c) {
        table.addColumn(2, TDC_ALIGN_RIGHT);
    }
    table.cells.assign(96, std::vector<std::string>(TTblDtaCntainr::kMaxColumns, "10"));
    table.cells[95][99] = "last";
    table.setRowCount(96);
    TRenderTableRtf lists;
    const std::string doc = render(lists, table);
    const size_t rowDefEnd = doc.find('\n');
    EXPECT_GT(rowDefEnd, 1024u);
    size_t rows = 0;
    // Counts each "\row\n" terminator; the step of 5 is its length.
    for (size_t at = 0; (at = doc.find("\\row\n", at)) != std::string::npos; at += 5) {
        ++rows;
    }
    EXPECT_EQ(rows, 96u);
    EXPECT_TRUE(doc.ends_with("\\f3\\fs20 last\\cell \\row\n"));
    EXPECT_TRUE(doc.substr(0, rowDefEnd).ends_with("\\cellx31482\\cellx31800"));
}

}  // namespace
