// The rows, cells and selection tests of the lists, case by case.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "model/competition/championship.h"
#include "model/draw/orderutil.h"
#include "model/scoring/calc.h"
#include "views/lists/ceremonylist.h"
#include "views/lists/competitorlist.h"
#include "views/lists/jurylist.h"
#include "views/lists/listtext.h"
#include "views/lists/marklist.h"
#include "views/lists/orderlist.h"
#include "views/lists/resultlist.h"
#include "views/lists/tests/list_fixture.h"
#include "views/lists/tovlist.h"

namespace {

// Reads the caption of content item `item`. at() throws on an index past the items, so a wrong
// layout fails the test. The caption pointer is dereferenced unchecked, so the item must be a
// caption item and not a table.
std::string textOf(const lists::ListContent& content, size_t item) {
    return lists::textOf(*content.items().at(item).caption);
}

// ---- Skating order ----------------------------------------------------------------------------------

TEST(OrderList, PairsShowPartnersOnTheSecondLineAndTheAssociationByFlagAndRules) {
    // Options[0] is the association switch that the later steps clear and set again; the cell and
    // header checks below need it on.
    ListCompetition c({CK_Pairs, 0, 3, false, false, true, 3, 0});
    c.kda()->Options[0] = 1;
    {
        // Scoped so this content is gone before the options change: a list content holds the
        // competition's lock while it lives, as the last test shows.
        const lists::OrderListContent list(c.comp(), PART_LONG);
        const TTblDtaCntainr& t = list.table();
        // The fixture names partners, clubs and second lines after the competitor number, so the
        // expected texts are built from the first starter's number.
        const int first = c.kda()->SkatingOrder[PART_LONG][0];
        EXPECT_EQ(t.getCellLines(1, 0), 2);
        EXPECT_EQ(cell(t, 0, 0, 0), "1");
        EXPECT_EQ(cell(t, 0, 0, 1), "");
        EXPECT_EQ(cell(t, 1, 0, 1), "Partner " + std::to_string(first));
        EXPECT_EQ(cell(t, 2, 0, 1), "P" + std::to_string(first));
        EXPECT_EQ(cell(t, 3, 0, 0), "CLUB" + std::to_string(first));
        EXPECT_EQ(cell(t, 3, 0, 1), "");
        EXPECT_EQ(header(t, 3), "Assoc.");
        EXPECT_EQ(textOf(list, 0), "Free Skating \xB7 Orden de salida Programa Largo");
    }
    // The association flag off: no association, whatever the rules.
    c.kda()->Options[0] = 0;
    EXPECT_EQ(cell(lists::OrderListContent(c.comp(), PART_LONG).table(), 3, 0), "");
    // International rules: no association column; the caption in both languages.
    c.kda()->Options[0] = 1;
    c.kda()->CalcMethod = 6;
    const lists::OrderListContent international(c.comp(), PART_LONG);
    // The association flag is still on here, so the empty header and cell come from the method
    // alone.
    EXPECT_EQ(header(international.table(), 3), "");
    EXPECT_EQ(cell(international.table(), 3, 0), "");
    EXPECT_EQ(textOf(international, 0),
              "Free Skating \xB7 Skating Order Long / Orden de salida Programa Largo");
}

TEST(OrderList, SelectableWhenThePartIsSkatedAndItsOrderHoldsSkaters) {
    ListCompetition c({CK_Dance_new, 7, 3, true, true, true, 4, 2});
    // An all-zero order holds no skaters. Part 2 stays selectable after its own order is cleared,
    // because this dance competition takes the second part's order from the compulsory one.
    setOrder(c.kda(), PART_SHORT, {0, 0, 0, 0});
    EXPECT_TRUE(lists::canSelectOrder(c.comp(), 2));  // the shared compulsory order
    setOrder(c.kda(), PART_COMPULSORY, {0, 0, 0, 0});
    // With the compulsory order cleared too, nothing is left for part 2.
    EXPECT_FALSE(lists::canSelectOrder(c.comp(), 2));
    EXPECT_TRUE(lists::canSelectOrder(c.comp(), 3));
    c.kda()->PartFlags[PART_LONG] = 0;
    EXPECT_FALSE(lists::canSelectOrder(c.comp(), 3));  // an order, but the part is not skated
    // Part numbers run from 1 to 3; 0, 4 and a null competition are refused.
    EXPECT_FALSE(lists::canSelectOrder(c.comp(), 0));
    EXPECT_FALSE(lists::canSelectOrder(c.comp(), 4));
    EXPECT_FALSE(lists::canSelectOrder(nullptr, 1));
}

TEST(OrderList, FiguresStartOneBlockFurtherByTheRotationOfTheMethod) {
    // The setup ends with the skater count and the compulsory count, as the dance test's comment
    // shows: ten skaters over three figures here.
    ListCompetition c({CK_Single, 6, 3, true, false, true, 10, 3});
    struct Case {
        int method;
        const char* text;
    };
    // Ten skaters over three blocks: "1 : 5 : 8" means blocks of 4, 3 and 3, and "1 : 4 : 7" means
    // blocks of 3, 3 and 4. The method also picks the caption's language.
    for (const Case& k :
         {Case{6, "Start of the figures : 1 : 5 : 8"}, Case{8, "Inicio de las figuras : 1 : 5 : 8"},
          Case{0, "Inicio de las figuras : 1 : 4 : 7"}}) {
        c.kda()->CalcMethod = static_cast<byte>(k.method);
        const lists::OrderListContent list(c.comp(), PART_COMPULSORY);
        // The compulsory part lays out four items: caption, order table, figure table and start
        // caption. Other parts stop after the order table.
        ASSERT_EQ(list.items().size(), 4u);
        const TTblDtaCntainr& figures = *list.items()[2].table;
        ASSERT_EQ(figures.getRowCount(), 3);
        EXPECT_EQ(textOf(list, 3), k.text) << k.method;
    }
    const lists::OrderListContent list(c.comp(), PART_COMPULSORY);
    const TTblDtaCntainr& figures = *list.items()[2].table;
    EXPECT_EQ(cell(figures, 0, 1), "Fig. Oblig. 2");
    EXPECT_EQ(cell(figures, 1, 1), "4");
    // Figure table rows are the figures; the columns hold the label, the number and the name. The
    // name is checked against the catalogue function, not a fixed text.
    char name[256] = {};
    getSingleFigureName(4, 'r', name, sizeof name);
    EXPECT_EQ(cell(figures, 2, 1), name);
    EXPECT_EQ(lists::OrderListContent(c.comp(), PART_LONG).items().size(), 2u);  // no block below other parts
}

TEST(OrderList, DancePartOneListsTheCompulsoryDancesAndTheStyleDance) {
    ListCompetition c({CK_Dance_new, 7, 3, true, true, true, 6, 3});
    const lists::OrderListContent list(c.comp(), PART_COMPULSORY);
    ASSERT_EQ(list.items().size(), 4u);
    // Three compulsory dances plus the style dance give four rows and four start blocks. Six
    // couples split 1, 1, 2, 2, so the blocks start at 1, 2, 3 and 5.
    const TTblDtaCntainr& dances = *list.items()[2].table;
    ASSERT_EQ(dances.getRowCount(), 4);
    EXPECT_EQ(cell(dances, 0, 2), "Danzas Oblig. 3");
    EXPECT_EQ(cell(dances, 0, 3), "Style Dance");
    char name[256] = {};
    getCouplesStyleDanceName(c.kda()->CompulsoryIds[3], name, sizeof name);
    // Guards the next check, since two empty names would match without proving anything.
    ASSERT_STRNE(name, "");
    EXPECT_EQ(cell(dances, 2, 3), name);
    // Six couples over four elements, the longer blocks last (method 7).
    EXPECT_EQ(textOf(list, 3), "Inicio de las danzas : 1 : 2 : 3 : 5");
}

// ---- Competitors, jury ------------------------------------------------------------------------------

TEST(CompetitorList, FontShrinksWithTheListAndTheEntryColumnFollowsTheParts) {
    ListCompetition c({CK_Single, 0, 3, true, false, true, 3, 2});
    // Each pair is a boundary: 44 entries keep 120 while 45 already drop to 110, down to 80 from
    // 61 on. Only the record's count changes; no competitor is added.
    for (auto [count, size] :
         {std::pair{44, 120}, std::pair{45, 110}, std::pair{52, 100}, std::pair{60, 90}, std::pair{61, 80}}) {
        c.kda()->CompetitorCount = static_cast<int16>(count);
        EXPECT_EQ(TTDCCompList(c.comp()).getBodyFontSize(), size) << count;
    }
    // Back to the three real records before the table below is read.
    c.kda()->CompetitorCount = 3;
    // Competitor 2 leaves the compulsory part, so its entry cell reads "Free" where row 0 reads
    // "both"; rows follow competitor numbers.
    c.competitors()[1].PartFlags[PART_COMPULSORY] = 0;
    c.competitors()[2].TopTeamLevel = 2;
    // The setting is not held by the competition, so the test switches it off again before it
    // ends.
    setDisplaySkatingOrderOnCompetitorReport(1);
    const lists::CompetitorListContent list(c.comp());
    const TTblDtaCntainr& t = list.table();
    EXPECT_EQ(cell(t, 7, 0), "both");
    EXPECT_EQ(cell(t, 7, 1), "Free");
    EXPECT_EQ(cell(t, 8, 2), "Top Team 2");
    EXPECT_EQ(header(t, 4), "CF");
    EXPECT_EQ(header(t, 5), "");  // no short part
    EXPECT_EQ(header(t, 6), "LP");
    // Row 1 is competitor 2, whose long-part start position fills the LP column while the setting
    // is on.
    int position = 0;
    c.comp()->getSkatingOrderPosition(PART_LONG, 2, &position);
    EXPECT_EQ(cell(t, 6, 1), std::to_string(position));
    setDisplaySkatingOrderOnCompetitorReport(0);
    // The same table, read after the setting changed, shows the change: cells and headers are
    // produced when read, not when the content is built.
    EXPECT_EQ(cell(t, 6, 1), "");
    EXPECT_EQ(header(t, 6), "");
    // A dance competition: no entry column, dance part headers.
    c.kda()->Wettbewerb = CK_Dance_new;
    c.kda()->PartFlags[PART_SHORT] = 1;
    setDisplaySkatingOrderOnCompetitorReport(1);
    EXPECT_EQ(cell(t, 7, 0), "");
    EXPECT_EQ(header(t, 4), "CD");
    EXPECT_EQ(header(t, 5), "SD");
    EXPECT_EQ(header(t, 6), "FD");
    setDisplaySkatingOrderOnCompetitorReport(0);
}

TEST(JuryList, RowsForRefereeAssistantAndJudges) {
    ListCompetition c({CK_Single, 6, 5, false, false, true, 2, 0});
    // The fixture gives the referee and the judges their texts; only the assistant's name is
    // written here.
    writeField(c.kda()->AssistantReferee.Name, "Anna Assistant");
    {
        const lists::JuryListContent list(c.comp());
        const TTblDtaCntainr& t = list.table();
        // With a referee and an assistant, judge n sits in row n + 2 and row 2 stays empty, so
        // five judges give eight rows. Column 0 holds the role and column 1 the name.
        ASSERT_EQ(t.getRowCount(), 8);
        EXPECT_EQ(cell(t, 0, 0), "Referee");
        EXPECT_EQ(cell(t, 1, 0), "Rita Referee");
        EXPECT_EQ(cell(t, 0, 1), "Assistant");
        EXPECT_EQ(cell(t, 0, 2), "");
        EXPECT_EQ(cell(t, 0, 3), "Judge 1");
        EXPECT_EQ(cell(t, 0, 7), "Judge 5");
        EXPECT_EQ(cell(t, 2, 7), "NAT5");
    }
    // Only an assistant: row 0 empty; national rules name the roles in the first language.
    writeField(c.kda()->Referee.Name, "");
    c.kda()->CalcMethod = 0;
    {
        const lists::JuryListContent list(c.comp());
        EXPECT_EQ(cell(list.table(), 0, 0), "");
        EXPECT_EQ(cell(list.table(), 0, 1), "Assistente");
        EXPECT_EQ(cell(list.table(), 0, 3), "Juez 1");
    }
    // Nobody but three judges: two empty rows first.
    writeField(c.kda()->AssistantReferee.Name, "");
    c.kda()->JudgeCount = 3;
    // With neither referee nor assistant, three judges take five rows.
    EXPECT_EQ(lists::JuryListContent(c.comp()).table().getRowCount(), 5);
    // Only odd panels from 1 to 9 are selectable; negative, zero, even and 11 are refused.
    for (int judges = -1; judges <= 11; judges++) {
        c.kda()->JudgeCount = static_cast<int16>(judges);
        EXPECT_EQ(lists::canSelectJury(c.comp()),
                  judges == 1 || judges == 3 || judges == 5 || judges == 7 || judges == 9)
            << judges;
    }
}

// ---- Result, place marks ----------------------------------------------------------------------------

TEST(ResultList, AssociationFollowsTheFlagAndJudgeColumnsTheOddPanel) {
    ListCompetition c({CK_Single, 0, 4, false, false, true, 3, 0});
    // Marks are entered and the results stored before any result page is built.
    c.skateAndCalculate();
    // A global switch, reset below so it does not reach other tests.
    setLongClubNames(1);
    {
        // Long names show a name for the code but do not bring the column back without the flag.
        const lists::ResultPageContent page(c.comp(), 3, false);
        EXPECT_EQ(header(page.table(), 3), "");
        EXPECT_EQ(cell(page.table(), 3, 0), "");
        // Seven fixed columns plus the judge columns: the four-judge panel shows three, the
        // nine-judge panel below shows nine.
        EXPECT_EQ(page.table().getColumnCount(), 7 + 3);  // four judges: three judge columns
        EXPECT_EQ(page.juryPanel().getRowCount(), 5);
    }
    c.kda()->Options[0] = 1;
    {
        const lists::ResultPageContent page(c.comp(), 3, false);
        EXPECT_EQ(header(page.table(), 3), "Assoc.");
        // Row 0 is the first result entry, so its club is named after that entry's skater, not
        // after competitor 1.
        EXPECT_EQ(cell(page.table(), 3, 0), "CLUB" + std::to_string(page.result().entries[0].skater));
    }
    setLongClubNames(0);
    // The count changes after the marks were computed; the column count follows the count at build
    // time.
    c.kda()->JudgeCount = 9;
    const lists::ResultPageContent nine(c.comp(), 3, false);
    EXPECT_EQ(nine.table().getColumnCount(), 7 + 9);
    EXPECT_EQ(nine.juryPanel().getRowCount(), 9);
    EXPECT_EQ(textOf(nine, 0), "Free Skating \xB7 Result Long Programme");
}

TEST(PlacemarkList, SingleFiguresAreComputedFromTheMarks) {
    ListCompetition c({CK_Single, 6, 3, true, false, true, 4, 3});
    c.skateAndCalculate();
    // Type 8 is the second figure, as the caption below shows; with three figures, type 9 still
    // has a list and type 10 has none.
    EXPECT_TRUE(lists::hasResultList(c.comp(), 9));
    EXPECT_FALSE(lists::hasResultList(c.comp(), 10));
    // The last argument selects the place-mark page.
    const lists::ResultPageContent page(c.comp(), 8, true);
    EXPECT_EQ(textOf(page, 0),
              "Free Skating \xB7 Placemarks Compulsory Figures Figure 2 / "
              "Clasificaci\xF3n por plazas Figuras Obligatorias Figura 2");
    ASSERT_EQ(page.table().getRowCount(), 4);
    // The points are the figure's mark sum; the panel carries the agreement columns.
    long sum = 0;
    // Skater numbers start at 1 and the competitor array at 0.
    getFigureMarkSum(&c.competitors()[page.result().entries[0].skater - 1], 2, &sum);
    // The expected text goes through the same formatter, from the mark sum times 100.
    EXPECT_EQ(cell(page.table(), 10, 0), lists::fixed(static_cast<int>(sum * 100), 8, 3));
    EXPECT_EQ(page.juryPanel().getColumnCount(), 13);
    EXPECT_EQ(header(page.juryPanel(), 10), "AC");
    // Column 10 of the panel, headed "AC", carries a percentage.
    EXPECT_NE(cell(page.juryPanel(), 10, 0).find(" %"), std::string::npos);
    // A tie cell shows only when its rule handled the line.
    for (int r = 0; r < 4; r++) {
        // Bit 2 of the rule mask enables the tie cell in column 6, and bit 16 the one in column 9.
        const int marks = page.result().entries[r].value[COL_RULE_MARKS];
        EXPECT_EQ(cell(page.table(), 6, r).empty(), (marks & 2) == 0) << r;
        EXPECT_EQ(cell(page.table(), 9, r).empty(), (marks & 16) == 0) << r;
    }
}

// ---- Table of victories ------------------------------------------------------------------------------

TEST(TovList, RowsFollowTheOrderThePartWasSkatedIn) {
    ListCompetition c({CK_Single, 0, 3, true, false, true, 6, 3});
    c.skateAndCalculate();
    tsKda* kda = c.kda();
    // Result 1 follows the rotated order of the last figure.
    const lists::TovListContent compulsory(c.comp(), ResultType::Compulsory);
    ASSERT_EQ(compulsory.rows(), 6);
    for (int i = 1; i <= 6; i++) {
        // p is the 1-based position in the compulsory order that the rotation gives result row i;
        // rowMap holds competitor numbers.
        const int p = RotatedOrderPositionFor(kda->CalcMethod, i, 3, 6, 3);
        EXPECT_EQ(compulsory.rowMap()[i - 1], kda->SkatingOrder[PART_COMPULSORY][p - 1]) << i;
    }
    // Combined result without a long order: the compulsory order.
    for (int q = 0; q < 6; q++) {
        // Zeroing every long entry leaves the long order without skaters.
        kda->SkatingOrder[PART_LONG][q] = 0;
    }
    EXPECT_EQ(TOVSortingOrder::IdxOfSkatingOrder(kda, 6), 1);
    const lists::TovListContent combined(c.comp(), ResultType::Combination);
    ASSERT_EQ(combined.rows(), 6);
    EXPECT_EQ(combined.rowMap()[0], kda->SkatingOrder[PART_COMPULSORY][0]);
    // A competitor without valid sums has neither row nor column.
    c.competitors()[kda->SkatingOrder[PART_COMPULSORY][0] - 1].SumLines[5].Valid = 0;
    const lists::TovListContent without(c.comp(), ResultType::Combination);
    EXPECT_EQ(without.rows(), 5);
    // Three fixed columns, one per remaining row and one more: 3 + 5 + 1 instead of 3 + 6 + 1.
    EXPECT_EQ(without.table().getColumnCount(), 3 + 5 + 1);
    EXPECT_EQ(TOVSortingOrder::IdxOfSkatingOrder(kda, 7), 0);
}

// ---- Award ceremonies ---------------------------------------------------------------------------------

TEST(CeremonyList, TwoRankedCompetitors) {
    ListCompetition c({CK_Pairs, 0, 3, false, false, true, 2, 0});
    c.skateAndCalculate();
    // Winner first lists only the two ranked competitors.
    const lists::CeremonyListContent winnerFirst(c.comp(), ResultType::Long, lists::Ceremony::WinnerFirst);
    EXPECT_EQ(winnerFirst.table().getRowCount(), 2);
    const lists::CeremonyListContent thirdFirst(c.comp(), ResultType::Long, lists::Ceremony::ThirdFirst);
    const TTblDtaCntainr& t = thirdFirst.table();
    // Third first adds a row for the missing third place, filled with "N/A".
    ASSERT_EQ(t.getRowCount(), 3);
    EXPECT_EQ(cell(t, 0, 0, 0), "N/A");
    EXPECT_EQ(cell(t, 0, 0, 1), "N/A");
    EXPECT_EQ(cell(t, 0, 0, 3), "");
    EXPECT_EQ(cell(t, 0, 0, 6), "presentado por");
    EXPECT_EQ(cell(t, 0, 0, 7), "presented by " + std::string(49, '_'));
    // Row 2 is the winner, so column 4 carries its skater and partner on two lines.
    EXPECT_EQ(cell(t, 0, 2, 0), "Winner of the Gold Medal and World Champion");
    const int winner = thirdFirst.result().entries[0].skater;
    EXPECT_EQ(cell(t, 0, 2, 4), "Partner " + std::to_string(winner));
    EXPECT_EQ(cell(t, 1, 2, 4), "P" + std::to_string(winner));
    // The European form: pairs give two lines a medal cell; nobody in bronze.
    const lists::CeremonyListContent european(c.comp(), ResultType::Long, lists::Ceremony::European);
    // The European form has four items, with the medal table third.
    ASSERT_EQ(european.items().size(), 4u);
    const TTblDtaCntainr& medals = *european.items()[2].table;
    EXPECT_EQ(medals.getCellLines(2, 0), 2);
    EXPECT_EQ(cell(medals, 2, 0, 1), "Partner " + std::to_string(winner) + " / P" + std::to_string(winner));
    // Column 2 of row 10, beside the bronze label, stays empty with only two competitors.
    EXPECT_EQ(cell(medals, 2, 10), "");
    // The literal is split after \xE9 because a hex escape takes every following hex digit, and
    // "d" is one.
    EXPECT_EQ(cell(medals, 0, 10, 0),
              "Troisi\xE8me, m\xE9"
              "daille de bronze:");
    EXPECT_EQ(medals.getSpaceAfterFactor(), 2.0);
}

// ---- Mark list -----------------------------------------------------------------------------------------

TEST(MarkList, PagesHoldAFixedNumberOfCompetitors) {
    struct Case {
        CompetitionSetup setup;
        int previewPerPage, previewPages, printPerPage, printPages;
    };
    // Pages hold a fixed count. Twenty singles give 7 per preview page (7, 7, 6: three pages) and
    // 6 per print page (four pages). Five pairs fit two per page, giving three pages.
    for (const Case& k : {Case{{CK_Pairs, 0, 3, true, true, true, 5, 2}, 2, 3, 2, 3},
                          Case{{CK_Single, 0, 3, false, false, true, 20, 0}, 7, 3, 6, 4},
                          Case{{CK_Single, 0, 3, false, false, true, 0, 0}, 7, 0, 6, 0}}) {
        ListCompetition c(k.setup);
        int perPage = 0;
        int pages = 0;
        // With no competitors the per-page count is still filled in, while the page count is 0.
        getMarkListPaging(c.comp(), kMarkListPreviewLines, &perPage, &pages);
        EXPECT_EQ(perPage, k.previewPerPage);
        EXPECT_EQ(pages, k.previewPages);
        getMarkListPaging(c.comp(), kMarkListPrintLines, &perPage, &pages);
        EXPECT_EQ(perPage, k.printPerPage);
        EXPECT_EQ(pages, k.printPages);
    }
}

TEST(MarkList, MovesStayWithinThePages) {
    ListCompetition c({CK_Pairs, 0, 3, true, true, true, 5, 2});
    MarkListPaging paging;
    paging.paginate(c.comp(), kMarkListPreviewLines);
    // Each move answers whether it could move; on the first page there is no previous one.
    EXPECT_FALSE(paging.doMovePrevious());
    EXPECT_TRUE(paging.doMoveNext());
    EXPECT_TRUE(paging.doMoveLast());
    // Five pairs at two per page give pages 0 to 2.
    EXPECT_EQ(paging.currentPage(), 2);
    EXPECT_FALSE(paging.doMoveNext());
    EXPECT_TRUE(paging.doMoveFirst());
    EXPECT_EQ(paging.currentPage(), 0);
    // The last page holds the fifth competitor alone: skater table and three part tables.
    const lists::MarkListPageContent last(c.comp(), 2, paging.skatersPerPage());
    EXPECT_EQ(last.competitors(), std::vector<int>{5});
    EXPECT_EQ(last.items().size(), 1u + 4u);
    paging.resetPaging();
    EXPECT_TRUE(paging.doMoveLast());
    // After resetPaging, doMoveLast still answers true but leaves page 0.
    EXPECT_EQ(paging.currentPage(), 0);
}

TEST(MarkList, MarkTablesShowTheJudgesOfThePanel) {
    ListCompetition c({CK_Single, 0, 7, false, true, false, 2, 0});
    // Marks are in tenths: 55 shows as " 5.5".
    const int marks[7] = {55, 60, 58, 50, 50, 50, 50};
    c.comp()->setShortMarksA(1, 7, marks);
    c.comp()->saveShortMarks(1);
    const lists::MarkListPageContent page(c.comp(), 0, 2);
    ASSERT_EQ(page.items().size(), 1u + 2u * 2u);
    const TTblDtaCntainr& shortTable = *page.items()[2].table;
    // Row 0 is the entered line. Column 0 names it and column 1 shows the sign. Judge n sits in
    // column n + 1, and the sum is in column 11.
    EXPECT_EQ(cell(shortTable, 0, 0), "Shrt A");
    EXPECT_EQ(cell(shortTable, 1, 0), "+");
    EXPECT_EQ(cell(shortTable, 2, 0), " 5.5");
    EXPECT_EQ(cell(shortTable, 8, 0), " 5.0");
    EXPECT_EQ(cell(shortTable, 9, 0), "");  // judges 8 and 9 are not on the panel
    EXPECT_EQ(cell(shortTable, 10, 0), "");
    // The sum is checked against the stored mark line through the same formatter.
    EXPECT_EQ(cell(shortTable, 11, 0), lists::fixed(c.competitors()[0].MarkLines[4].Sum, 4, 1));
    EXPECT_EQ(cell(shortTable, 0, 2), "Shrt Sum");
    // A line never entered: "-" and zeros.
    EXPECT_EQ(cell(shortTable, 1, 1), "-");
    EXPECT_EQ(cell(shortTable, 2, 1), " 0.0");
    const TTblDtaCntainr& other = *page.items()[4].table;
    EXPECT_EQ(cell(other, 1, 0), "-");
}

}  // namespace

namespace {

// ---- The competition's lock ------------------------------------------------------------------------

TEST(ListContent, HoldsTheCompetitionsLockFromTheFirstReadToTheLast) {
    ListCompetition c({CK_Single, 0, 3, false, false, true, 3, 0});
    c.skateAndCalculate();
    // The page lives on the heap so it can be dropped while the test goes on.
    auto page = std::make_unique<lists::ResultPageContent>(c.comp(), 3, false);
    // A remote controller storing marks now has to wait until the list is dropped.
    auto store = std::async(std::launch::async, [&c] {
        _Competition::CriticalSection lock(c.comp());
        return true;
    });
    // Still blocked after 200 ms, because the page holds the lock.
    EXPECT_EQ(store.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    // Reading from this thread still works while the other one waits.
    EXPECT_EQ(cell(page->table(), 0, 0), "1");
    // Dropping the page releases the lock.
    page.reset();
    // The long bound only spares slow machines; readiness shows the lock went with the page.
    ASSERT_EQ(store.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(store.get());
}

}  // namespace
