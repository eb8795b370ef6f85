#pragma once
// The program's nine text stores: the built-in vocabulary of figures and dances and the report and
// message texts. They live for the whole run; start-up fills them (vocabulary.h, then ROLLER.INI may
// clear and refill the name stores and the first- and second-language texts) and afterwards they are
// only read, from any thread, without a lock.
//
// Report texts are looked up by id 1..kReportTextSlots: the second language when asked and present,
// else the first language, else the default store, which start-up fills with the first language's
// built-in texts and which is never replaced.
#include "model/text/strstore.h"

// Slots of every report-text store.
constexpr unsigned kReportTextSlots = 700;

extern toRolStrStore SingleFigureNames;        // single compulsory figures, slots 1..84
extern toRolStrStore CompulsoryDanceNames;     // compulsory dances, slots 1..64
extern toRolStrStore OriginalSetPatternNames;  // original set pattern dances, slots 1..48
extern toRolStrStore OriginalDanceNames;       // original dances, slots 1..48
extern toRolStrStore CouplesStyleDanceNames;   // couples style dances (medleys), slots 1..48
extern toRolStrStore SoloStyleDanceNames;      // solo style dances (medleys), slots 1..48
extern toStrStore DefaultReportTexts;          // report and message texts, default language
extern toStrStore FirstLanguageReportTexts;    // report texts, first language
extern toStrStore SecondLanguageReportTexts;   // report texts, second language
