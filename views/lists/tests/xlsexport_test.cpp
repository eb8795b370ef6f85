// Every export read back with python3-xlrd: sheet name, header texts, cell types, and values equal to
// what the lists' containers show.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/text/codepage.h"
#include "views/lists/jurylist.h"
#include "views/lists/listtext.h"
#include "views/lists/orderlist.h"
#include "views/lists/resultlist.h"
#include "views/lists/tests/list_fixture.h"
#include "views/lists/tests/xls_readback.h"
#include "views/lists/xlsexport.h"

namespace {

// Compares row 0 from column 0 on with the given names; text() yields a marker for a missing or
// numeric cell, so a gap or a wrong type fails too.
void expectHeader(const ReadBack& book, std::initializer_list<const char*> names) {
    int column = 0;
    for (const char* name : names) {
        EXPECT_EQ(book.text(0, column++), name);
    }
}

// The list containers hold cp1252 text while the reader reports UTF-8, so every container cell is
// converted before it is compared with the sheet.
std::string utf8(const std::string& cp1252) {
    return cp1252ToUtf8(cp1252);
}

// The order is {3, 0, 1, 2, 5}, so competitor 1 skates at position 3 and position 2 is empty. The
// non-ASCII byte in that competitor's name is checked at row 3 after the UTF-8 conversion.
TEST(XlsExport, OrderRowsAreTheStartListRows) {
    ListCompetition competition({CK_Pairs, 6, 3, false, true, true, 5, 0});
    _Competition* comp = competition.comp();
    // A gap at position 2 drops nobody: the rows run to the highest filled position.
    writeField(competition.competitors()[0].Names[0], "J\xF6rg");
    tsKda* kda = competition.kda();
    setOrder(kda, PART_SHORT, {3, 0, 1, 2, 5});
    const std::string path = competition.folder() + "/order.xls";
    ExportOrderAsXLS(comp, path.c_str(), 2);

    const ReadBack book = readSpreadsheet(path);
    ASSERT_EQ(book.sheets, std::vector<std::string>{"Order"});
    expectHeader(book, {"COMPETITION", "COMPETITION_PART", "NAME1", "NATION1", "NAME2", "NATION2", "ORDER"});
    const lists::OrderListContent list(comp, PART_SHORT);
    const TTblDtaCntainr& table = list.table();
    ASSERT_EQ(table.getRowCount(), 5);
    // Five positions plus the header row give six rows.
    ASSERT_EQ(book.rows, 6);
    for (int q = 1; q <= 5; q++) {
        SCOPED_TRACE("position " + std::to_string(q));
        EXPECT_EQ(book.text(q, 0), "Free Skating");
        EXPECT_EQ(book.text(q, 1), "Short Programme");
        // The ORDER column is numeric and holds the position, even for the empty position 2.
        EXPECT_EQ(book.number(q, 6), std::to_string(q));
        if (q == 2) {
            // The empty position writes no name cell at all, while the container shows an empty
            // string for it.
            EXPECT_EQ(book.at(q, 2), nullptr);
            EXPECT_EQ(cell(table, 1, 1), "");
            continue;
        }
        EXPECT_EQ(book.text(q, 2), utf8(cell(table, 1, q - 1, 0)));
        EXPECT_EQ(book.text(q, 3), utf8(cell(table, 2, q - 1, 0)));
        EXPECT_EQ(book.text(q, 4), utf8(cell(table, 1, q - 1, 1)));
        EXPECT_EQ(book.text(q, 5), utf8(cell(table, 2, q - 1, 1)));
    }
    EXPECT_EQ(book.text(3, 2), "J\xC3\xB6rg");
}

TEST(XlsExport, StyleDanceWithoutOwnOrderExportsTheRotatedCompulsoryOrder) {
    ListCompetition competition({CK_Dance_new, 8, 3, true, true, true, 7, 2});
    _Competition* comp = competition.comp();
    // An all-zero order leaves the style-dance part without its own order, so both the list and
    // the export have to produce the rotated compulsory order instead.
    setOrder(competition.kda(), PART_SHORT, {0, 0, 0, 0, 0, 0, 0});
    const std::string path = competition.folder() + "/order2.xls";
    ExportOrderAsXLS(comp, path.c_str(), 2);
    const ReadBack book = readSpreadsheet(path);
    const lists::OrderListContent list(comp, PART_SHORT);
    ASSERT_TRUE(lists::canSelectOrder(comp, 2));
    ASSERT_EQ(list.table().getRowCount(), 7);
    // Seven start positions plus the header row.
    ASSERT_EQ(book.rows, 8);
    // Early rotation (method 8), third element of three over seven: position 6 skates first.
    EXPECT_EQ(cell(list.table(), 1, 0),
              readField(competition.competitors()[competition.kda()->SkatingOrder[0][5] - 1].Names[0]));
    for (int q = 1; q <= 7; q++) {
        EXPECT_EQ(book.text(q, 2), utf8(cell(list.table(), 1, q - 1)));
        EXPECT_EQ(book.text(q, 1), "Style Dance");
    }
}

// Six singles are skated and calculated with competitor 3 given the same marks as competitor 1;
// the export is asked for result type 5.
TEST(XlsExport, ResultRowsArePlacesPointsAndRules) {
    ListCompetition competition({CK_Single, 6, 5, false, true, true, 6, 0});
    competition.skateAndCalculate(3);
    _Competition* comp = competition.comp();
    const std::string path = competition.folder() + "/result.xls";
    ExportResultAsXLS(comp, path.c_str(), 5);
    const ReadBack book = readSpreadsheet(path);
    ASSERT_EQ(book.sheets, std::vector<std::string>{"Result"});
    expectHeader(book, {"COMPETITION", "COMPETITION_PART", "NAME1", "NATION1", "NAME2", "NATION2", "PLACE",
                        "POINTS", "MV", "RULE"});
    const lists::ResultPageContent page(comp, 5, false);
    ASSERT_EQ(book.rows, 7);
    // Rows in the order of the competitor numbers; each with the result list's values.
    for (int k = 1; k <= 6; k++) {
        // Finds the result-list row of competitor k, because the sheet lists competitors by number
        // while the result list is in place order.
        int r = 0;
        while (page.result().entries[r].skater != k) {
            r++;
        }
        SCOPED_TRACE("competitor " + std::to_string(k));
        EXPECT_EQ(book.text(k, 1), "Free (Short and Long)");
        EXPECT_EQ(book.text(k, 2), "Skater " + std::to_string(k));
        EXPECT_EQ(book.at(k, 4), nullptr);  // singles: no partner columns
        // The place is a number cell, while points, M.V. and rule are text cells equal to the
        // container's columns 4, 5 and 6.
        EXPECT_EQ(book.number(k, 6), cell(page.table(), 0, r));
        EXPECT_EQ(book.text(k, 7), cell(page.table(), 4, r));
        EXPECT_EQ(book.text(k, 8), cell(page.table(), 5, r));
        EXPECT_EQ(book.text(k, 9), cell(page.table(), 6, r));
    }
}

TEST(XlsExport, JuryRowsAlwaysHoldRefereeAndAssistant) {
    ListCompetition competition({CK_Single, 0, 3, false, false, true, 2, 0});
    const std::string path = competition.folder() + "/jury.xls";
    ExportJuryAsXLS(competition.comp(), path.c_str());
    const ReadBack book = readSpreadsheet(path);
    ASSERT_EQ(book.sheets, std::vector<std::string>{"Order"});
    expectHeader(book, {"COMPETITION", "COMPETITION_PART", "ROLE", "NO", "NAME", "NATION"});
    // The header, referee, assistant and three judges make six rows.
    ASSERT_EQ(book.rows, 6);
    EXPECT_EQ(book.text(1, 2), "J.Arbitro");
    EXPECT_EQ(book.text(1, 4), "Rita Referee");
    EXPECT_EQ(book.text(1, 5), "AUT");
    EXPECT_EQ(book.text(2, 2), "Assistente");
    // The assistant row keeps its role text and is written with empty number, name and nation.
    EXPECT_EQ(book.text(2, 3), "");
    EXPECT_EQ(book.text(2, 4), "");  // no assistant: the row stays, empty
    EXPECT_EQ(book.text(2, 5), "");
    // Judges follow the referee and assistant at rows 3 to 5 and are numbered from 1 in the NO
    // column.
    for (int j = 1; j <= 3; j++) {
        EXPECT_EQ(book.text(2 + j, 2), "Juez #");
        EXPECT_EQ(book.text(2 + j, 3), std::to_string(j));
        EXPECT_EQ(book.text(2 + j, 4), "Judge " + std::to_string(j));
    }
}

// Dance with compulsory, short and long parts and a tie between competitors 1 and 2; the
// COMPULSORY, FREE and COMBINED columns come from result types 1, 5 and 6.
TEST(XlsExport, DiplomasCarryThePlacesOfEveryResult) {
    ListCompetition competition({CK_Dance_new, 8, 3, true, true, true, 5, 2});
    competition.skateAndCalculate(2);
    _Competition* comp = competition.comp();
    const std::string path = competition.folder() + "/diplomas.xls";
    ExportAsExcelForDiplomes(comp, path.c_str());
    const ReadBack book = readSpreadsheet(path);
    ASSERT_EQ(book.sheets, std::vector<std::string>{"Result"});
    expectHeader(book, {"COMPETITION", "NAME1", "NATION1", "NAME2", "NATION2", "COMPULSORY", "FREE",
                        "COMBINED", "TYPE"});
    ASSERT_EQ(book.rows, 6);
    const lists::ResultPageContent compulsory(comp, 1, false);
    const lists::ResultPageContent free(comp, 5, false);
    const lists::ResultPageContent combined(comp, 6, false);
    // Returns "none" for a competitor missing from a result, so that case shows up as a mismatch
    // instead of an out-of-range read.
    auto placeOf = [](const lists::ResultPageContent& page, int k) {
        for (int r = 0; r < page.table().getRowCount(); r++) {
            if (page.result().entries[r].skater == k) {
                return cell(page.table(), 0, r);
            }
        }
        return std::string("none");
    };
    for (int k = 1; k <= 5; k++) {
        EXPECT_EQ(book.text(k, 3), "Partner " + std::to_string(k));
        EXPECT_EQ(book.number(k, 5), placeOf(compulsory, k));
        EXPECT_EQ(book.number(k, 6), placeOf(free, k));
        EXPECT_EQ(book.number(k, 7), placeOf(combined, k));
        EXPECT_EQ(book.text(k, 8), "COUPLES_DANCE");
    }
    // The tied pair shares its places.
    EXPECT_EQ(book.number(1, 6), book.number(2, 6));
}

// The target folder does not exist, so the save fails; the export must throw a runtime_error that
// carries the writer's reason and must leave no file.
TEST(XlsExport, AFailedSaveReportsTheWritersReason) {
    ListCompetition competition({CK_Single, 0, 3, false, false, true, 2, 0});
    const std::string path = competition.folder() + "/missing/jury.xls";
    try {
        ExportJuryAsXLS(competition.comp(), path.c_str());
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot save"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
