/*
 * Checks collectJudgesForms against whole ordered lists of form types, for several competition
 * kinds, rule sets and parts, and checks the labels it builds from the report text stores. The
 * fixture fills the stores as start-up does. Its kda helper builds a zeroed tsKda with only the
 * kind, rule set, part flags and figure count set.
 */
#include "views/pages/judgesforms_offers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/text/rolstores.h"
#include "model/text/vocabulary.h"

namespace {

// The stores as start-up fills them for a Spanish-speaking operator: international rule sets are
// reported in the second language, English.
class JudgesFormsOffers : public ::testing::Test {
  protected:
    void SetUp() override {
        for (toStrStore* store :
             {&DefaultReportTexts, &FirstLanguageReportTexts, &SecondLanguageReportTexts}) {
            store->Clear();
        }
        // The stores are cleared first so that texts left by an earlier test cannot remain; the
        // labels test relies on Spanish in the first store and English in the second.
        InitReportTextsEnglish(DefaultReportTexts);
        InitReportTextsSpanish(FirstLanguageReportTexts);
        InitReportTextsEnglish(SecondLanguageReportTexts);
    }

    static tsKda kda(byte kind, byte calcMethod, bool compulsory, bool shortPart, bool longPart,
                     int figures = 0) {
        tsKda k;
        // memset zeroes the whole record, so every field not set below reads 0.
        std::memset(&k, 0, sizeof k);
        k.Wettbewerb = kind;
        k.CalcMethod = calcMethod;
        k.PartFlags[PART_COMPULSORY] = compulsory;
        k.PartFlags[PART_SHORT] = shortPart;
        k.PartFlags[PART_LONG] = longPart;
        // The figure count shows up in labels: the labels test passes 3 and expects "3 Sheets" in
        // a compulsory label.
        k.CompulsoryCount = static_cast<int16>(figures);
        return k;
    }

    static std::vector<int> types(const cRolForms& forms) {
        std::vector<int> out;
        for (int i = 0; i < forms.getCount(); i++) {
            byte type = 0;
            // A null text buffer with length 0 reads only the type; label passes a null type
            // pointer to read only the text.
            forms.getEntry(i, nullptr, 0, &type);
            out.push_back(type);
        }
        return out;
    }
    static std::string label(const cRolForms& forms, int index) {
        char text[256];
        forms.getEntry(index, text, sizeof text, nullptr);
        return text;
    }
};

struct OfferCase {
    const char* what;
    byte kind;
    byte calcMethod;
    bool compulsory, shortPart, longPart;
    std::vector<int> types;
};

TEST_F(JudgesFormsOffers, FormsPerKindRuleSetAndParts) {
    // Types are expected in part order, compulsory then short then long. For example, pairs on
    // rule set 2 with only the short part gives six short sheets followed by 2, the plain short
    // form; with no part at all the list is empty.
    const std::vector<OfferCase> cases = {
        {"dance, international, all parts",
         CK_Dance_new,
         6,
         true,
         true,
         true,
         {1, 23, 40, 47, 48, 4, 41, 64, 63, 66, 65, 24, 42, 89, 5}},
        {"solo dance, national, all parts",
         CK_SoloDance_till_2015,
         0,
         true,
         true,
         true,
         {1, 47, 48, 4, 41, 64, 63, 66, 65, 24, 42, 89, 5}},
        {"pairs, rule set 0, short and long", CK_Pairs, 0, false, true, true, {53, 54, 55, 56, 2,  26, 32,
                                                                               31, 30, 29, 28, 27, 44, 82,
                                                                               69, 57, 90, 87, 88, 83, 84,
                                                                               85, 86, 3,  91, 92}},
        {"pairs, international, short only", CK_Pairs, 2, false, true, false, {22, 21, 20, 19, 37, 36, 2}},
        {"singles, international, compulsory and short",
         CK_Single,
         2,
         true,
         true,
         false,
         {1, 25, 43, 45, 46, 17, 16, 15, 14, 18, 39, 38, 67, 2}},
        {"singles, national, short only", CK_Single, 8, false, true, false, {58, 59, 60, 61, 62, 67, 2}},
        {"quartets, international, long only",
         CK_Quartets,
         6,
         false,
         false,
         true,
         {26, 32, 31, 30, 29, 44, 87, 88, 93, 94, 95, 96, 69, 57, 90, 3, 91, 92}},
        {"precision: the plain short form alone", CK_Precision, 2, false, true, false, {2}},
        {"no part at all", CK_Single, 0, false, false, false, {}},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.what);
        cRolForms forms;
        // This entry of type 99 must be gone afterwards, because collectJudgesForms clears the
        // catalogue before adding.
        forms.add("left over", 99);
        collectJudgesForms(kda(c.kind, c.calcMethod, c.compulsory, c.shortPart, c.longPart, 2), forms);
        EXPECT_EQ(types(forms), c.types);
    }
}

TEST_F(JudgesFormsOffers, LabelsInTheRuleSetsLanguageWithTheSheetCount) {
    cRolForms forms;
    // Rule set 6 is international, so the labels come from the second store, English, while the
    // figure count 3 gives the sheet count.
    collectJudgesForms(kda(CK_Dance_till_2015, 6, true, true, true, 3), forms);
    EXPECT_EQ(label(forms, 0), "Compulsory");
    EXPECT_EQ(label(forms, 1), "Comp. Dance (CERS Dance Compulsory)");
    EXPECT_EQ(label(forms, 3), "Comp. Dance (FIRS Dance Comp., 3 Sheets, 32 Skater each)");
    EXPECT_EQ(label(forms, 5), "O.S.P.");
    EXPECT_EQ(label(forms, 8), "Original Dance (FIRS Dance OD)");
    EXPECT_EQ(label(forms, 10), "Style Dance (FIRS Dance SD)");
    EXPECT_EQ(label(forms, forms.getCount() - 1), "Free Dance");

    // A national rule set reads the first language; the German class names keep their umlaut.
    collectJudgesForms(kda(CK_Pairs, 0, false, true, false), forms);
    EXPECT_EQ(label(forms, 0), "Corto (DRIV Meisterklasse Paare)");
    // "\xFC" is the Windows-1252 ü that the label holds.
    EXPECT_EQ(label(forms, 3), "Corto (DRIV Sch\xFCler Paare)");
    EXPECT_EQ(label(forms, 4), "Corto (plain form)");
}

}  // namespace
