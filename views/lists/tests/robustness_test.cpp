// Damaged competitions: competitor numbers in orders and results that are no competitor's, counts
// beyond the records, an unknown kind. Every list is built and every cell read (under the sanitizers
// of the test build): the damaged entries give empty cells, nothing aborts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "model/scoring/calc.h"
#include "views/lists/ceremonylist.h"
#include "views/lists/competitorlist.h"
#include "views/lists/jurylist.h"
#include "views/lists/listtext.h"
#include "views/lists/marklist.h"
#include "views/lists/orderlist.h"
#include "views/lists/pointslist.h"
#include "views/lists/resultlist.h"
#include "views/lists/tests/list_fixture.h"
#include "views/lists/tovlist.h"
#include "views/lists/xlsexport.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every header and body cell, lines joined by '\n'.
Rows readAll(const TTblDtaCntainr& table) {
    // Row -1 is the header, so rows[0] holds the headers and body row r is rows[r + 1].
    Rows rows;
    for (int r = -1; r < table.getRowCount(); r++) {
        std::vector<std::string> row;
        for (int c = 0; c < table.getColumnCount(); c++) {
            std::string text;
            if (r < 0) {
                table.getHeaderData(c, text);
                row.push_back(text);
                continue;
            }
            // Every line of a multi-line cell is read, and the lines are joined with '\n'.
            for (int line = 0; line < table.getCellLines(c, r); line++) {
                text += (line > 0 ? "\n" : "") + cell(table, c, r, line);
            }
            row.push_back(text);
        }
        rows.push_back(row);
    }
    return rows;
}

// Caption texts are produced and dropped and tables are read cell by cell; only the reading
// matters, under the sanitizers.
void readAll(const lists::ListContent& content) {
    for (const lists::ListItem& item : content.items()) {
        if (item.caption != nullptr) {
            lists::textOf(*item.caption);
        } else {
            // An item without a caption is taken to carry a table.
            readAll(*item.table);
        }
    }
}

// Body row r of a table is empty in every cell.
bool rowIsEmpty(const TTblDtaCntainr& table, int r) {
    // r + 1 skips the header row. A cell made only of line breaks, which is what an empty
    // multi-line cell joins to, counts as empty.
    const Rows rows = readAll(table);
    for (const std::string& text : rows.at(r + 1)) {
        if (!text.empty() && text.find_first_not_of('\n') != std::string::npos) {
            return false;
        }
    }
    return true;
}

// Builds every list of the competition, whatever the "can select" answers, reads every cell and runs
// every export.
void buildEverything(ListCompetition& competition) {
    _Competition* comp = competition.comp();
    for (Segment segment : {PART_COMPULSORY, PART_SHORT, PART_LONG}) {
        // The answer is ignored: the selector still runs on the damaged data, and the list is
        // built either way.
        lists::canSelectOrder(comp, segmentNumber(segment));
        readAll(lists::OrderListContent(comp, segment));
    }
    readAll(lists::CompetitorListContent(comp));
    lists::canSelectJury(comp);
    readAll(lists::JuryListContent(comp));
    // Types 1 to 10 are read as place-mark pages. Only types with a totalled ResultType also get
    // the result page, points list, table of victories and the three ceremony forms.
    for (int type = 1; type <= 10; type++) {
        lists::hasResultList(comp, type);
        readAll(lists::ResultPageContent(comp, type, true));
        const std::optional<ResultType> resultType = totalledResultTypeOfNumber(type);
        if (!resultType) {
            continue;
        }
        readAll(lists::ResultPageContent(comp, type, false));
        readAll(lists::PointsListContent(comp, *resultType));
        readAll(lists::TovListContent(comp, *resultType));
        for (auto form :
             {lists::Ceremony::WinnerFirst, lists::Ceremony::ThirdFirst, lists::Ceremony::European}) {
            readAll(lists::CeremonyListContent(comp, *resultType, form));
        }
    }
    MarkListPaging paging;
    paging.paginate(comp, kMarkListPreviewLines);
    // Runs to pageCount inclusive, so one page past the last is built too.
    for (int page = 0; page <= paging.pageCount(); page++) {
        readAll(lists::MarkListPageContent(comp, page, paging.skatersPerPage()));
    }
    // Every export writes the same file in the fixture's folder, overwriting the one before.
    const std::string xls = competition.folder() + "/out.xls";
    for (int part = 1; part <= 3; part++) {
        ExportOrderAsXLS(comp, xls.c_str(), part);
    }
    for (int type = 1; type <= 6; type++) {
        ExportResultAsXLS(comp, xls.c_str(), type);
    }
    ExportJuryAsXLS(comp, xls.c_str());
    ExportAsExcelForDiplomes(comp, xls.c_str());
}

// Writes result type 3 back with entry k (1-based) changed.
void damageResult(ListCompetition& competition, const std::function<void(Erg&)>& damage) {
    // Loads result type 3 with its table of victories, lets the callback change the result and
    // stores both back.
    Erg result{};
    Tov tov{};
    competition.comp()->loadResult(3, &result, &tov);
    damage(result);
    competition.comp()->saveResult(3, &result, &tov);
}

// One damage: applied after a normal skating and calculation, then every list is built, then check
// runs.
struct Damage {
    const char* label;
    std::function<void(ListCompetition&)> apply;
    // What must hold afterwards; may be empty.
    std::function<void(ListCompetition&)> check;
};

// googletest prints a parameter through PrintTo, so a failure names the damage by its label.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.label;
}

// Matches the competitor count the parameterized test sets up, so the checks know how many rows to
// expect.
constexpr int kCompetitors = 5;

void orderEntry(ListCompetition& c, int value) {
    // Index 1 is the second starter of the long order.
    c.kda()->SkatingOrder[PART_LONG][1] = static_cast<int16>(value);
}

// The damaged start row must be blank and the first row intact, and the table of victories has one
// row fewer.
void expectSecondStartRowEmpty(ListCompetition& c) {
    const lists::OrderListContent list(c.comp(), PART_LONG);
    ASSERT_EQ(list.table().getRowCount(), kCompetitors);
    EXPECT_TRUE(rowIsEmpty(list.table(), 1));
    EXPECT_FALSE(rowIsEmpty(list.table(), 0));
    // The table of victories leaves the position out.
    const lists::TovListContent tov(c.comp(), ResultType::Long);
    EXPECT_EQ(tov.rows(), kCompetitors - 1);
}

void resultEntry(ListCompetition& c, int value) {
    // Entry 1 is second place in result type 3.
    damageResult(c, [value](Erg& e) { e.entries[1].skater = static_cast<int16>(value); });
}

// The driver may refuse such a record when it reads it back; the containers get it from memory too.
void expectSecondResultRowEmpty(ListCompetition& c, int value) {
    Erg result{};
    Tov tov{};
    // The result is computed in memory from the record, so the damaged number reaches the tables
    // whether or not the stored record is accepted.
    CalcPartResult(c.kda(), c.competitors(), &result, &tov, 3, 0);
    ASSERT_EQ(result.AnzGewLf, kCompetitors);
    // The real second-placed skater is kept to find its line in the table of victories.
    const int second = result.entries[1].skater;
    result.entries[1].skater = static_cast<int16>(value);
    TTDCResultList list(c.comp(), 3);
    TTDCPlacemList placemarks(c.comp(), 3);
    list.setResult(&result);
    placemarks.setResult(&result);
    // Both tables share TTDCResultRows, so one loop checks the result list and the place marks.
    for (TTDCResultRows* table :
         {static_cast<TTDCResultRows*>(&list), static_cast<TTDCResultRows*>(&placemarks)}) {
        ASSERT_EQ(table->getRowCount(), kCompetitors);
        EXPECT_TRUE(rowIsEmpty(*table, 1));
        EXPECT_FALSE(rowIsEmpty(*table, 0));
    }
    // The table of victories finds no line for the competitor whose number was damaged.
    const int rowMap[kCompetitors] = {1, 2, 3, 4, 5};
    TOVSortingOrder order;
    TTDCTovList victories(c.comp(), ResultType::Long, kCompetitors);
    victories.setResult(&result, &tov, &order, rowMap);
    // Column 3 + kCompetitors follows the three fixed columns and one column per competitor. The
    // damaged competitor's row has nothing there, while the winner's has.
    EXPECT_EQ(cell(victories, 3 + kCompetitors, second - 1), "");
    EXPECT_NE(cell(victories, 3 + kCompetitors, result.entries[0].skater - 1), "");
    // The award lists leave the second place without a name.
    TTDCCeremonyList awards(c.comp(), ResultType::Long);
    TTDCCeremonyCersList2 european(c.comp(), ResultType::Long);
    awards.setResult(&result);
    european.setResult(&result);
    EXPECT_EQ(cell(awards, 0, 1, 3), "");
    EXPECT_EQ(cell(awards, 0, 1, 0), "Second Place and Winner of the Silver Medal");
    EXPECT_EQ(cell(european, 2, 5), "");
}

// Entry numbers at 0, one above the count, far above it and negative, first in the long order and
// then in result type 3, followed by damaged counts and an unknown kind.
const Damage kDamages[] = {
    {"order entry 0", [](ListCompetition& c) { orderEntry(c, 0); }, expectSecondStartRowEmpty},
    {"order entry above the count", [](ListCompetition& c) { orderEntry(c, kCompetitors + 1); },
     expectSecondStartRowEmpty},
    {"order entry 300", [](ListCompetition& c) { orderEntry(c, 300); }, expectSecondStartRowEmpty},
    {"order entry negative", [](ListCompetition& c) { orderEntry(c, -7); }, expectSecondStartRowEmpty},
    {"result entry 0", [](ListCompetition& c) { resultEntry(c, 0); },
     [](ListCompetition& c) { expectSecondResultRowEmpty(c, 0); }},
    {"result entry above the count", [](ListCompetition& c) { resultEntry(c, kCompetitors + 1); },
     [](ListCompetition& c) { expectSecondResultRowEmpty(c, kCompetitors + 1); }},
    {"result entry 300", [](ListCompetition& c) { resultEntry(c, 300); },
     [](ListCompetition& c) { expectSecondResultRowEmpty(c, 300); }},
    {"result entry negative", [](ListCompetition& c) { resultEntry(c, -1); },
     [](ListCompetition& c) { expectSecondResultRowEmpty(c, -1); }},
    {"result counts beyond the record",
     [](ListCompetition& c) {
         damageResult(c, [](Erg& e) {
             // Both counts lie far beyond the records; the page must keep its rows at or below
             // TMaxTene.
             e.AnzGewLf = 300;
             e.cntAppended = 300;
         });
     },
     [](ListCompetition& c) {
         const lists::ResultPageContent page(c.comp(), 3, false);
         EXPECT_LE(page.table().getRowCount(), TMaxTene);
     }},
    {"kind 9", [](ListCompetition& c) { c.kda()->Wettbewerb = 9; },
     [](ListCompetition& c) {
         // For an unknown kind every selector refuses, and the order, entry and victory tables
         // come out empty.
         EXPECT_FALSE(lists::canSelectAlways(c.comp()));
         EXPECT_FALSE(lists::canSelectJury(c.comp()));
         EXPECT_FALSE(lists::hasResultList(c.comp(), 3));
         EXPECT_FALSE(lists::canSelectResultType(c.comp(), ResultType::Long));
         for (Segment segment : {PART_COMPULSORY, PART_SHORT, PART_LONG}) {
             EXPECT_FALSE(lists::canSelectOrder(c.comp(), segmentNumber(segment)));
             EXPECT_EQ(lists::OrderListContent(c.comp(), segment).table().getRowCount(), 0);
         }
         const lists::CompetitorListContent list(c.comp());
         EXPECT_EQ(cell(list.table(), 7, 0), "");
         EXPECT_EQ(cell(list.table(), 8, 0), "");
         EXPECT_EQ(lists::TovListContent(c.comp(), ResultType::Long).rows(), 0);
     }},
    {"judge count 12 and competitor count 200",
     [](ListCompetition& c) {
         c.kda()->JudgeCount = 12;
         c.kda()->CompetitorCount = 200;
     },
     [](ListCompetition& c) {
         EXPECT_FALSE(lists::canSelectJury(c.comp()));
         EXPECT_EQ(lists::CompetitorListContent(c.comp()).table().getRowCount(), TMaxTene);
         // The points list caps the twelve judges at nine columns: 3 + 9 + 1.
         EXPECT_EQ(lists::PointsListContent(c.comp(), ResultType::Long).table().getColumnCount(), 3 + 9 + 1);
     }},
    {"negative counts",
     [](ListCompetition& c) {
         c.kda()->JudgeCount = -3;
         c.kda()->CompetitorCount = -1;
         c.kda()->CompulsoryCount = -2;
     },
     [](ListCompetition& c) { EXPECT_EQ(lists::CompetitorListContent(c.comp()).table().getRowCount(), 0); }},
};

class DamagedCompetition : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedCompetition, EveryListBuildsWithEmptyCellsForWhatIsNotThere) {
    ListCompetition competition({CK_Pairs, 0, 3, false, false, true, kCompetitors, 0});
    competition.skateAndCalculate();
    // The damage comes before anything is built, and the check runs only after every list and
    // export has been through it.
    GetParam().apply(competition);
    buildEverything(competition);
    if (GetParam().check) {
        GetParam().check(competition);
    }
}

// Test names may hold only letters, digits and underscores, so the label is mapped: "order entry
// 0" becomes order_entry_0.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedCompetition, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& testInfo) {
                             std::string name;
                             for (const char* p = testInfo.param.label; *p != '\0'; p++) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(DamagedCompetition, WithdrawnAfterMarksKeepsItsRowWithAnEmptyMajorityCell) {
    ListCompetition competition({CK_Single, 6, 3, false, false, true, 4, 0});
    competition.skateAndCalculate();
    // Competitor 2 is taken out of the ranking after his marks were stored: the stored result
    // appends him with a withdrawal code, his sums stay valid.
    competition.competitors()[1].StatusCodes[2] = static_cast<signed char>(201);
    // The long results are recalculated so the stored result takes in the status change.
    competition.comp()->calcLongResults(0);
    const lists::TovListContent tov(competition.comp(), ResultType::Long);
    // The withdrawn competitor keeps a row, four in all, while only three are ranked.
    ASSERT_EQ(tov.rows(), 4);
    EXPECT_EQ(lists::rankedCount(tov.result()), 3);
    for (int r = 0; r < tov.rows(); r++) {
        // Column 3 + 4 follows the three fixed columns and the four competitor columns.
        const std::string mv = cell(tov.table(), 3 + 4, r);
        if (tov.rowMap()[r] == 2) {
            EXPECT_EQ(mv, "");
        } else {
            EXPECT_NE(mv, "");
        }
    }
    const lists::ResultPageContent page(competition.comp(), 3, false);
    ASSERT_EQ(page.table().getRowCount(), 4);
    // The appended competitor is the last row, marked "*" in the place column.
    EXPECT_EQ(cell(page.table(), 0, 3), "*");
    EXPECT_EQ(cell(page.table(), 4, 3), "");  // no points for a withdrawn competitor
}

}  // namespace
