// Mark lines and sums of the competitor record.
#include "model/records/types.h"

#include <cassert>
#include <cstring>

namespace {

// Mark lines of the parts.
constexpr int kShortA = 4;
constexpr int kShortB = 5;
constexpr int kLongA = 6;
constexpr int kLongB = 7;
// Sum lines of the parts.
constexpr int kSumCompulsory = 0;
// Sum line indexes, which are also the indexes into Totals that the sums write.
constexpr int kSumShort = 1;
constexpr int kSumLong = 2;

// Copies Valid, Sum and the nine marks only. Extra1 and Extra2 never reach the record, and Valid
// is narrowed from char to byte.
void putLine(tsTeilnehmer* pTene, int iIndex, const tsMarkLine* pMarkLine) {
    tsCompMarkLine& line = pTene->MarkLines[iIndex];
    line.Valid = static_cast<byte>(pMarkLine->Valid);
    line.Sum = pMarkLine->Sum;
    std::memcpy(line.Marks, pMarkLine->Marks, sizeof line.Marks);
}

// Leaves the caller's Extra1 and Extra2 as they were, which is why callers clear the line before
// reading into it.
void takeLine(const tsTeilnehmer* pTene, int iIndex, tsMarkLine* pMarkLine) {
    const tsCompMarkLine& line = pTene->MarkLines[iIndex];
    pMarkLine->Valid = static_cast<char>(line.Valid);
    pMarkLine->Sum = line.Sum;
    std::memcpy(pMarkLine->Marks, line.Marks, sizeof line.Marks);
}

// Clears the inclusive range first..last. It goes through setMarkLine, so the index assertion
// applies to each line.
void clearLines(tsTeilnehmer* pTene, int first, int last) {
    tsMarkLine cleared;
    clearMarkLine(&cleared);
    for (int i = first; i <= last; i++) {
        setMarkLine(pTene, i, &cleared);
    }
}

// Short or long programme: A and B marks into one sum line; returns the line's new valid flag.
bool sumProgramme(tsTeilnehmer* pTene, int cntJudges, int lineA, int lineB, int sumLine) {
    assert(pTene != NULL);
    assert(cntJudges >= 0 && cntJudges <= _COUNT_MAX_MARK_);
    tsCompMarkLine& a = pTene->MarkLines[lineA];
    tsCompMarkLine& b = pTene->MarkLines[lineB];
    tsSumLine& sum = pTene->SumLines[sumLine];
    // The line sums are reset before the loop, so a judge count of 0 leaves them and the total at
    // 0.
    a.Sum = 0;
    b.Sum = 0;
    int32 total = 0;
    for (int j = 0; j < cntJudges; j++) {
        // Marks are tenths, so judge marks of 52 and 48 give 100 * 100 = 10000. The sum line holds
        // A plus B for each judge.
        sum.JudgeSums[j] = (a.Marks[j] + b.Marks[j]) * 100;
        // The int16 line sum cannot overflow: nine signed-char marks stay within ±1152.
        a.Sum = static_cast<int16>(a.Sum + a.Marks[j]);
        b.Sum = static_cast<int16>(b.Sum + b.Marks[j]);
        total += sum.JudgeSums[j];
    }
    pTene->Totals[sumLine] = total;
    // The flag depends only on both lines being entered, not on the judge count, so it is set even
    // when nothing was summed.
    sum.Valid = (a.Valid && b.Valid) ? 1 : 0;
    return sum.Valid != 0;
}

// Adds the first cntJudges marks of one line without writing anything. It gives the figure line
// sums and the B sums.
int sumOfLine(const tsTeilnehmer* pTene, int line, int cntJudges) {
    assert(pTene != NULL);
    assert(cntJudges >= 0 && cntJudges <= _COUNT_MAX_MARK_);
    int sum = 0;
    for (int j = 0; j < cntJudges; j++) {
        sum += pTene->MarkLines[line].Marks[j];
    }
    return sum;
}

}  // namespace

// Zeroes the whole struct, the two int fields included, which the copies never touch.
void clearMarkLine(tsMarkLine* pMarkLine) {
    assert(pMarkLine != NULL);
    std::memset(pMarkLine, 0, sizeof *pMarkLine);
}

void setMarkLine(tsTeilnehmer* pTene, int iIndex, const tsMarkLine* pMarkLine) {
    assert(pTene != NULL);
    assert(pMarkLine != NULL);
    assert(iIndex >= 0 && iIndex < MAX_MARK_LINES);
    putLine(pTene, iIndex, pMarkLine);
}

void getMarkLine(const tsTeilnehmer* pTene, int iIndex, tsMarkLine* pMarkLine) {
    assert(pTene != NULL);
    assert(pMarkLine != NULL);
    assert(iIndex >= 0 && iIndex < MAX_MARK_LINES);
    takeLine(pTene, iIndex, pMarkLine);
}

// Figure n is mark line n - 1.
void setFigureMarkLine(tsTeilnehmer* pTene, int iFigureNumber, const tsMarkLine* pMarkLine) {
    assert(iFigureNumber >= 1 && iFigureNumber <= CNT_MARKS_COMP);
    assert(pMarkLine != NULL);
    setMarkLine(pTene, iFigureNumber - 1, pMarkLine);
}

void getFigureMarkLine(const tsTeilnehmer* pTene, int iFigureNumber, tsMarkLine* pMarkLine) {
    assert(iFigureNumber >= 1 && iFigureNumber <= CNT_MARKS_COMP);
    assert(pMarkLine != NULL);
    getMarkLine(pTene, iFigureNumber - 1, pMarkLine);
}

void setShortMarkLineA(tsTeilnehmer* pTene, const tsMarkLine* pMarkLine) {
    setMarkLine(pTene, kShortA, pMarkLine);
}
void getShortMarkLineA(const tsTeilnehmer* pTene, tsMarkLine* pMarkLine) {
    getMarkLine(pTene, kShortA, pMarkLine);
}
void setShortMarkLineB(tsTeilnehmer* pTene, const tsMarkLine* pMarkLine) {
    setMarkLine(pTene, kShortB, pMarkLine);
}
void getShortMarkLineB(const tsTeilnehmer* pTene, tsMarkLine* pMarkLine) {
    getMarkLine(pTene, kShortB, pMarkLine);
}
void setLongMarkLineA(tsTeilnehmer* pTene, const tsMarkLine* pMarkLine) {
    setMarkLine(pTene, kLongA, pMarkLine);
}
void getLongMarkLineA(const tsTeilnehmer* pTene, tsMarkLine* pMarkLine) {
    getMarkLine(pTene, kLongA, pMarkLine);
}
void setLongMarkLineB(tsTeilnehmer* pTene, const tsMarkLine* pMarkLine) {
    setMarkLine(pTene, kLongB, pMarkLine);
}
void getLongMarkLineB(const tsTeilnehmer* pTene, tsMarkLine* pMarkLine) {
    getMarkLine(pTene, kLongB, pMarkLine);
}

void clearFigureMarkLines(tsTeilnehmer* pTene) {
    clearLines(pTene, 0, CNT_MARKS_COMP - 1);
}
void clearShortMarkLines(tsTeilnehmer* pTene) {
    clearLines(pTene, kShortA, kShortB);
}
void clearLongMarkLines(tsTeilnehmer* pTene) {
    clearLines(pTene, kLongA, kLongB);
}

bool hasFigureMarks(const tsTeilnehmer* pTene, int iFigNum) {
    assert(pTene != NULL);
    assert(iFigNum >= 1 && iFigNum <= CNT_MARKS_COMP);
    return pTene->MarkLines[iFigNum - 1].Valid != 0;
}

// Returns the line's stored Sum, which sumFigureMarks keeps up to date.
void getFigureMarkSum(const tsTeilnehmer* pTene, int iFigNum, long* pLong) {
    assert(pTene != NULL);
    assert(iFigNum >= 1 && iFigNum <= CNT_MARKS_COMP);
    assert(pLong != NULL);
    *pLong = pTene->MarkLines[iFigNum - 1].Sum;
}

void getCompulsoryTotal(const tsTeilnehmer* pTene, long* pLong) {
    assert(pTene != NULL);
    assert(pLong != NULL);
    *pLong = pTene->Totals[kSumCompulsory];
}

// A competitor called back from the compulsory part counts as done for every figure, whatever its
// line holds.
bool isFigureDoneOrCalledBack(const tsTeilnehmer* pTene, int noFigure) {
    assert(pTene != NULL);
    assert(noFigure >= 1 && noFigure <= CNT_MARKS_COMP);
    if (pTene->CalledBack[PART_COMPULSORY]) {
        return true;
    }
    return pTene->MarkLines[noFigure - 1].Valid != 0;
}

// For each of the first cntJudges judges, adds that judge's marks over the first cntFigures figure
// lines and stores them times 100. Judges beyond the count keep their old sums, and the sum line's
// Valid flag is not touched. For example, two figures of 50 give 10000 per judge.
void sumFigureMarks(tsTeilnehmer* pTene, int cntJudges, int cntFigures) {
    assert(pTene != NULL);
    assert(cntJudges >= 0 && cntJudges <= _COUNT_MAX_MARK_);
    assert(cntFigures >= 0 && cntFigures <= CNT_MARKS_COMP);
    tsSumLine& sum = pTene->SumLines[kSumCompulsory];
    int32 total = 0;
    for (int j = 0; j < cntJudges; j++) {
        int32 s = 0;
        for (int f = 0; f < cntFigures; f++) {
            s += pTene->MarkLines[f].Marks[j];
        }
        sum.JudgeSums[j] = s * 100;
        total += sum.JudgeSums[j];
    }
    pTene->Totals[kSumCompulsory] = total;
    // Each summed figure line's own Sum is then recomputed over the same judges. Lines beyond
    // cntFigures keep theirs.
    for (int f = 0; f < cntFigures; f++) {
        pTene->MarkLines[f].Sum = static_cast<int16>(sumOfLine(pTene, f, cntJudges));
    }
}

bool sumShortMarks(tsTeilnehmer* pTene, int cntJudges) {
    return sumProgramme(pTene, cntJudges, kShortA, kShortB, kSumShort);
}

bool sumLongMarks(tsTeilnehmer* pTene, int cntJudges) {
    return sumProgramme(pTene, cntJudges, kLongA, kLongB, kSumLong);
}

// Recomputes the B line's sum from its marks without storing it in the line's Sum.
int sumShortMarksB(const tsTeilnehmer* pTene, int cntJudges) {
    return sumOfLine(pTene, kShortB, cntJudges);
}
int sumLongMarksB(const tsTeilnehmer* pTene, int cntJudges) {
    return sumOfLine(pTene, kLongB, cntJudges);
}
