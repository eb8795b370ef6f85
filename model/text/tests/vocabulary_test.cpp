/*
 * Checks the stores that InitBuiltInTables fills when no ROLLER.INI is read: six lists of figure
 * and dance names, and report texts in a first language, a second language and a default. The
 * tests check highest ids, the absence of gaps, the first and last entries, chosen wordings, and
 * which ids both languages share. Each test starts with InitBuiltInTables called by the fixture.
 */
#include "model/text/vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/text/rolstores.h"

namespace {

std::string textOf(const toStrStore& store, unsigned index) {
    char text[256];
    store.GetString(index, text, sizeof text);
    return text;
}

// Collects every slot from 1 to the slot count that holds text.
std::set<unsigned> idsOf(const toStrStore& store) {
    std::set<unsigned> ids;
    for (unsigned id = 1; id <= store.GetSlotCount(); ++id) {
        if (store.HasString(id)) {
            ids.insert(id);
        }
    }
    return ids;
}

// The stores as start-up leaves them when there is no ROLLER.INI.
class BuiltInVocabulary : public ::testing::Test {
  protected:
    // Runs before each test, so every test reads the stores as InitBuiltInTables fills them.
    void SetUp() override { InitBuiltInTables(); }
};

}  // namespace

TEST_F(BuiltInVocabulary, NameStoresHoldTheirListsFromId1) {
    struct Case {
        const toRolStrStore& store;
        unsigned highest;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {SingleFigureNames, 53, "Eights #FO", "Para Bracket #BO - Rocker"},
        {CompulsoryDanceNames, 51, "Kleiner Waltz", "Midnight Blues"},
        {OriginalSetPatternNames, 16, "Blues", "Swing Combination"},
        {OriginalDanceNames, 16, "Blues", "Swing Combination"},
        {CouplesStyleDanceNames, 8, "Swing Medley", "Musical Operetta Medley"},
        {SoloStyleDanceNames, 8, "Swing Medley", "Musical Operetta Medley"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.store.GetHighestId(), c.highest);
        // Together with the highest id holding text, a set size equal to the highest id means
        // slots 1 to highest are all filled.
        EXPECT_EQ(idsOf(c.store).size(), c.highest);  // no gaps
        EXPECT_EQ(textOf(c.store, 1), c.first);
        EXPECT_EQ(textOf(c.store, c.highest), c.last);
        EXPECT_FALSE(c.store.HasString(c.highest + 1));
        EXPECT_FALSE(c.store.HasString(c.store.GetSlotCount()));
    }
}

TEST_F(BuiltInVocabulary, KeepsTheFigureNamesAsTheyHaveAlwaysRead) {
    // The expected strings are the stored wording exactly, including two identical rows, so any
    // change to the table text fails here.
    EXPECT_EQ(textOf(SingleFigureNames, 7), "Threes #FO");
    EXPECT_EQ(textOf(SingleFigureNames, 8), "Threes #FO");
    EXPECT_EQ(textOf(SingleFigureNames, 9), "Thress #FI");
    EXPECT_EQ(textOf(CompulsoryDanceNames, 42), "Colleigate");
}

TEST_F(BuiltInVocabulary, BothReportTablesHoldTheSameIds) {
    // 312 ids between 1 and 525 with gaps; the first-language and default tables must fill exactly
    // the same set.
    const std::set<unsigned> english = idsOf(SecondLanguageReportTexts);
    EXPECT_EQ(english.size(), 312u);
    EXPECT_EQ(*english.begin(), 1u);
    EXPECT_EQ(*english.rbegin(), 525u);
    EXPECT_EQ(idsOf(FirstLanguageReportTexts), english);
    EXPECT_EQ(idsOf(DefaultReportTexts), english);
    for (const unsigned gap : {7u, 9u, 13u, 19u, 126u, 149u, 226u, 249u, 526u, 700u}) {
        EXPECT_EQ(english.count(gap), 0u) << gap;
    }
}

TEST_F(BuiltInVocabulary, ReportTextsInBothLanguages) {
    struct Case {
        unsigned id;
        const char* spanish;
        const char* english;
    };
    const Case cases[] = {
        {1, "Lista de participantes", "List of Competitors"},
        {4, "Informaci\xF3n resultados", "Result Information"},
        {46, "Clasificaci\xF3n por plazas Figuras Obligatorias Figura #",
         "Placemarks Compulsory Figures Figure #"},
        {179, "Juez #", "Judge #"},
        {193, "N\xFAmero de figuras", "Number of figures"},
        {206, "Observacien", "Remark"},
        {284, "Resultado O.S.P y Danza Libre", "Result O.S.P and Free Dance"},
        {340, "Compulsory Figures", "Compulsory Figures"},
        // Rows without a Spanish wording read as in English.
        {21, "Result Short Programme", "Result Short Programme"},
        {525, "Final", "Dance Final"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The default table must read like the first language at each id checked.
        EXPECT_EQ(textOf(DefaultReportTexts, c.id), c.spanish);
        EXPECT_EQ(textOf(FirstLanguageReportTexts, c.id), c.spanish);
        EXPECT_EQ(textOf(SecondLanguageReportTexts, c.id), c.english);
    }
}

TEST_F(BuiltInVocabulary, TheTwoStyleDanceBlocksReadAlike) {
    for (const toStrStore* store : {&FirstLanguageReportTexts, &SecondLanguageReportTexts}) {
        // Ids 370 to 445 and 450 to 525, 76 each, must match pairwise in both languages.
        for (unsigned offset = 0; offset < 76; ++offset) {
            EXPECT_EQ(textOf(*store, 370 + offset), textOf(*store, 450 + offset)) << offset;
        }
    }
    EXPECT_EQ(textOf(FirstLanguageReportTexts, 372), "Orden de salida Danza Libre");
}
