#include "model/text/rolstores.h"

// Defined together in this order, so they are built in it and destroyed in the reverse order.
toRolStrStore SingleFigureNames(2048, 84);
toRolStrStore CompulsoryDanceNames(1024, 64);
toRolStrStore OriginalSetPatternNames(1024, 48);
toRolStrStore OriginalDanceNames(1024, 48);
toRolStrStore CouplesStyleDanceNames(1024, 48);
toRolStrStore SoloStyleDanceNames(1024, 48);
toStrStore DefaultReportTexts(8192, kReportTextSlots);
toStrStore FirstLanguageReportTexts(8192, kReportTextSlots);
toStrStore SecondLanguageReportTexts(8192, kReportTextSlots);
