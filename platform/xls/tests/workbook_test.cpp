/*
 * Checks the rules Workbook and Worksheet enforce before any save: which sheet names are accepted,
 * how names compare without regard to case, where cells and texts reach the format's limits, and
 * the exact message of each exception. Refused calls are also checked to leave the book unchanged.
 */
#include "platform/xls/workbook.h"

#include <gtest/gtest.h>

#include <stdexcept>

using xls::Workbook;

TEST(Workbook, SheetNamesFollowTheRulesOfSpreadsheetPrograms) {
    struct Case {
        std::u16string name;
        // A null error means the name must be accepted and read back unchanged; otherwise the
        // exact message is expected.
        const char* error;
    };
    const Case cases[] = {
        {u"", "Invalid sheet name \"\""},
        {u"1234567890123456789012345678901", nullptr},  // 31 characters
        {u"12345678901234567890123456789012", "Invalid sheet name \"12345678901234567890123456789012\""},
        {u"a/b", "Invalid sheet name \"a/b\""},
        {u"a\\b", "Invalid sheet name \"a\\b\""},
        {u"a[1]", "Invalid sheet name \"a[1]\""},
        {u"a:b", "Invalid sheet name \"a:b\""},
        {u"a*", "Invalid sheet name \"a*\""},
        {u"a?", "Invalid sheet name \"a?\""},
        {u"'quoted'", "Invalid sheet name \"'quoted'\""},
        {u"it's", nullptr},
        {u"ÉCOLE", nullptr},
        {u"Ergebnis ⛸", nullptr},
    };
    for (const Case& c : cases) {
        Workbook book;
        if (c.error == nullptr) {
            EXPECT_EQ(book.addSheet(c.name).name(), c.name);
            continue;
        }
        try {
            book.addSheet(c.name);
            ADD_FAILURE() << "accepted " << c.error;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        // The name check runs before the sheet is appended, so a rejected name leaves the book
        // without sheets.
        EXPECT_EQ(book.sheetCount(), 0u);
    }
}

TEST(Workbook, SheetsAreFoundAndRenamedWithoutRegardToCase) {
    Workbook book;
    xls::Worksheet& first = book.addSheet(u"Sheet1");
    book.addSheet(u"École");
    EXPECT_THROW(
        {
            try {
                book.addSheet(u"SHEET1");
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "A sheet named \"SHEET1\" already exists");
                throw;
            }
        },
        std::invalid_argument);
    // Refused because "École" already exists: é and É fold to the same letter, so the first sheet
    // keeps its name.
    EXPECT_THROW(book.renameSheet(0, u"éCOLE"), std::invalid_argument);
    EXPECT_EQ(first.name(), u"Sheet1");

    book.renameSheet(0, u"Result");
    EXPECT_EQ(book.findSheet(u"result"), &first);
    EXPECT_EQ(book.findSheet(u"Sheet1"), nullptr);
    EXPECT_EQ(book.findSheet(u"ÉCOLE"), &book.sheet(1));
    // The sheet being renamed is skipped in the duplicate check, so changing only the case of its
    // own name is allowed.
    book.renameSheet(0, u"RESULT");  // its own name in other case
    EXPECT_EQ(first.name(), u"RESULT");

    try {
        // Only indexes 0 and 1 exist; the index is checked before the name, so out_of_range comes
        // rather than a name error.
        book.renameSheet(2, u"Order");
        ADD_FAILURE() << "renamed a sheet that does not exist";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "No sheet at index 2");
    }
}

TEST(Workbook, CellsOutsideTheFormatAreRefused) {
    Workbook book;
    xls::Worksheet& sheet = book.addSheet(u"Order");
    // Row 65535 and column 255 are the last cell, and 32767 characters the longest text; both are
    // accepted.
    sheet.setInteger(65535, 255, 1);
    sheet.setString(0, 0, std::u16string(32767, u'x'));
    try {
        sheet.setInteger(65536, 0, 1);
        ADD_FAILURE() << "row 65536 accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cell outside the sheet: row 65536, column 0");
    }
    try {
        sheet.setStringCp1252(0, 256, "x");
        ADD_FAILURE() << "column 256 accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cell outside the sheet: row 0, column 256");
    }
    try {
        sheet.setString(1, 0, std::u16string(32768, u'x'));
        ADD_FAILURE() << "a text of 32768 characters accepted";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "Cell text longer than 32767 characters");
    }
    // Only the two accepted cells exist; each refused call added nothing.
    EXPECT_EQ(sheet.cells().size(), 2u);
}

TEST(Workbook, AWorkbookWithoutSheetsIsNotSaved) {
    Workbook book;
    try {
        // Throws before the path is used, so the nonexistent folder is never reached.
        book.save("/nonexistent/never.xls");
        ADD_FAILURE() << "saved without sheets";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "A workbook needs at least one sheet");
    }
}

TEST(Workbook, ASaveIntoAMissingFolderReportsItsReason) {
    Workbook book;
    book.addSheet(u"Results").setInteger(0, 0, 1);
    try {
        book.save("/nonexistent/folder/results.xls");
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot save \"/nonexistent/folder/results.xls\": No such file or directory");
    }
}
