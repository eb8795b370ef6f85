#pragma once
// What the marks grid of View Marks and of the score sheet shows of one competitor, as text: the row
// labels of the competition's kind, the eight mark lines and the six sum lines with their valid sign,
// the judges' columns and the sum.
#include <array>
#include <string>

#include "model/records/types.h"

constexpr int kViewMarksColumns = 13;     // row number, label, valid sign, judges 1..9, sum
constexpr int kViewMarksRows = 18;        // the header row 0 and rows 1..17
constexpr int kViewMarksMarkRows = 8;     // rows 1..8: the mark lines
constexpr int kViewMarksFilledRows = 14;  // rows 9..14: the sum lines
constexpr int kViewMarksFirstJudgeColumn = 3;
constexpr int kViewMarksSumColumn = 12;

using ViewMarksRow = std::array<std::string, kViewMarksColumns>;

// "No.", two empty cells, "1".."9", "Sum".
ViewMarksRow viewMarksHeaderRow();

// The label of row 1..14 for a competition of the kind ("Marks Fig 1", "O.S.P. A", "Sum SD+FD").
std::string viewMarksRowLabel(byte kind, int row);

// Mark row: "+" or "-", the marks of judges 1..judges with one decimal, the other judge cells empty, the
// line's sum with one decimal.
ViewMarksRow viewMarksMarkRow(int row, const std::string& label, int judges, const tsMarkLine& line);
// Sum row: the per-judge sums and the total with three decimals.
ViewMarksRow viewMarksSumRow(int row, const std::string& label, int judges, const tsSumLine& sums,
                             int32 total);

// The mark line of mark row 1..8 (figures 1..4, short A and B, long A and B).
tsMarkLine viewMarksLine(const tsTeilnehmer& competitor, int row);
