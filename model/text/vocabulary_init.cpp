/*
 * Resets the six name stores and three report-text stores to the built-in vocabulary: it clears
 * each store, then runs every filler once.
 */
#include "model/text/rolstores.h"
#include "model/text/vocabulary.h"

void InitBuiltInTables() {
    for (toRolStrStore* store : {&SingleFigureNames, &CompulsoryDanceNames, &OriginalSetPatternNames,
                                 &OriginalDanceNames, &CouplesStyleDanceNames, &SoloStyleDanceNames}) {
        store->Clear();
    }
    // The report stores are plain toStrStore, not toRolStrStore, so they need a loop of their own.
    for (toStrStore* store : {&DefaultReportTexts, &FirstLanguageReportTexts, &SecondLanguageReportTexts}) {
        store->Clear();
    }
    InitCompulsoryFigureNames();
    InitSetPatternDanceNames();
    InitOriginalDanceNames();
    InitCouplesStyleDanceNames();
    InitSoloStyleDanceNames();
    InitCompulsoryDanceNames();
    InitReportTextsSpanish(DefaultReportTexts);
    InitReportTextsSpanish(FirstLanguageReportTexts);
    InitReportTextsEnglish(SecondLanguageReportTexts);
}
