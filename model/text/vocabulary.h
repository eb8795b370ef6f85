#pragma once
// The built-in vocabulary: figure and dance names and the report texts in two languages. Start-up
// fills the stores of rolstores.h with these, in this order, before ROLLER.INI is read:
// InitCompulsoryFigureNames, InitSetPatternDanceNames, InitOriginalDanceNames,
// InitCouplesStyleDanceNames, InitSoloStyleDanceNames, InitCompulsoryDanceNames, then
// InitReportTextsSpanish on DefaultReportTexts and on FirstLanguageReportTexts and
// InitReportTextsEnglish on SecondLanguageReportTexts. No filler clears its store first.
//
// Texts are Windows-1252 bytes. The two report tables hold the same 312 ids, in 1..525.
#include "model/text/strstore.h"

void InitCompulsoryFigureNames();   // SingleFigureNames, ids 1..53
void InitSetPatternDanceNames();    // OriginalSetPatternNames, ids 1..16
void InitOriginalDanceNames();      // OriginalDanceNames, the same 16 names
void InitCouplesStyleDanceNames();  // CouplesStyleDanceNames, ids 1..8
void InitSoloStyleDanceNames();     // SoloStyleDanceNames, the same 8 medleys
void InitCompulsoryDanceNames();    // CompulsoryDanceNames, ids 1..51

// Put the report texts of one language into the given store.
void InitReportTextsSpanish(toStrStore& store);
void InitReportTextsEnglish(toStrStore& store);

// Empties the nine stores and fills them with the built-in vocabulary in the order above: what
// start-up does before ROLLER.INI is read (and what a test wants to start from).
void InitBuiltInTables();
