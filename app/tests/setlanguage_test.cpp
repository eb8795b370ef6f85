/*
 * Checks that the set-language page lists every report text number with the default text beside
 * the text of the language chosen in the combo box, and that discarding returns to the first
 * language without keeping what was typed. The test loads the built-in tables once. It then plants
 * a text past every store's highest number in the second language, so that the grid must grow to
 * reach it. It drives the handler through canSelect and doBefore before reading the grid, and
 * removes the planted text at the end.
 */
#include "app/setlanguage.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "model/text/rolstores.h"
#include "ui/qtext.h"

namespace {
QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text() : QString();
}

QString stored(const toStrStore& store, unsigned index) {
    char buffer[1024];
    store.GetString(index, buffer, sizeof buffer);
    return fromAnsi(buffer);
}

unsigned highest(const toStrStore& store) {
    unsigned h = 0;
    store.GetHighestIndex(&h);
    return h;
}
}  // namespace

TEST(SetLanguagePage, ShowsDefaultBesideTheChosenLanguage) {
    // The flag is static so that the built-in tables load only once per process, even when the
    // test is run repeatedly.
    static bool loaded = false;
    if (!loaded) {
        LoadBuiltInTables();
        loaded = true;
    }
    // A text beyond every other store's highest number makes the grid that long.
    const unsigned top = std::max(
        {highest(DefaultReportTexts), highest(FirstLanguageReportTexts), highest(SecondLanguageReportTexts)});
    // The planted text goes into slot top + 1, so that slot must exist in the second language's
    // store.
    ASSERT_LT(top, SecondLanguageReportTexts.GetSlotCount());
    SecondLanguageReportTexts.PutString(top + 1, "Only in the second language");

    TFrmSetLanguage page;
    TTVHFrmSetLanguage handler(&page);
    ASSERT_TRUE(handler.canSelect());
    handler.doBefore();
    QTableWidget* grid = page.StringGridStrings;
    // Row 0 shows text 1, so texts 1 to top + 1 need top + 1 rows.
    ASSERT_EQ(grid->rowCount(), static_cast<int>(top + 1));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Default Title/Message");
    EXPECT_EQ(page.ComboLanguage->currentText(), "First Language");
    EXPECT_FALSE(page.BitBtnSave->isEnabled());
    EXPECT_EQ(cell(grid, 0, 0), "1");
    EXPECT_EQ(cell(grid, 0, 1), stored(DefaultReportTexts, 1));
    EXPECT_EQ(cell(grid, 0, 2), stored(FirstLanguageReportTexts, 1));
    // Row top shows text top + 1, which only the second language holds, so the default column
    // stays empty there.
    EXPECT_EQ(cell(grid, static_cast<int>(top), 1), "");

    page.ComboLanguage->setCurrentIndex(1);
    EXPECT_EQ(cell(grid, 0, 2), stored(SecondLanguageReportTexts, 1));
    EXPECT_EQ(cell(grid, static_cast<int>(top), 2), "Only in the second language");

    // Only the language column takes the cursor; typing there is never stored.
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(grid->item(0, 2)->flags() & Qt::ItemIsEditable);
    grid->item(0, 2)->setText("typed");
    handler.doDiscard();
    EXPECT_EQ(page.ComboLanguage->currentText(), "First Language");
    EXPECT_EQ(cell(grid, 0, 2), stored(FirstLanguageReportTexts, 1));
    // Empties the planted slot again so that later tests see the stores as they were.
    SecondLanguageReportTexts.PutString(top + 1, "");
}
