// Mark and sum positions of the competitor record, and the texts of the technical-details column.
#include <cassert>
#include <stdexcept>
#include <string>

#include "model/records/types.h"

namespace {

constexpr int kMarkPositions = 8;  // mark lines 8 and 9 have no position

// The message is just the operation's name and ": ", which is what callers and tests compare
// against.
[[noreturn]] void badPosition(const char* operation) {
    throw std::range_error(std::string(operation) + ": ");
}

// Classifies a mark position: true inside [first, last], false for 0 and the other valid positions.
bool markPositionIn(MarkPosition pos, int first, int last, const char* operation) {
    // 0 passes this check as "no position" and classifies as false. Only negative positions and
    // positions above 8 throw.
    if (pos < 0 || pos > kMarkPositions) {
        badPosition(operation);
    }
    return pos >= first && pos <= last;
}

bool validJudge(int judge) {
    return judge >= 1 && judge <= _COUNT_MAX_MARK_;
}

}  // namespace

bool isValidMarkPosition(int pos) {
    return pos >= 1 && pos <= kMarkPositions;
}
bool isValidSumPosition(int pos) {
    return pos >= 1 && pos <= MAX_SUM_LINES;
}

// Position p is array index p - 1, so 1..8 gives 0..7.
int mapMarkPositionToArray(MarkPosition pos) {
    if (!isValidMarkPosition(pos)) {
        badPosition("mapMarkPositionToArray");
    }
    return pos - 1;
}

int mapSumPositionToArray(SumPosition pos) {
    if (!isValidSumPosition(pos)) {
        badPosition("mapSumPositionToArray");
    }
    return pos - 1;
}

// Line numbers equal positions. The call exists for its range check, so a bad position throws with
// the mapping's name.
int markLineNumber(MarkPosition pos) {
    return mapMarkPositionToArray(pos) + 1;
}
int sumLineNumber(SumPosition pos) {
    return mapSumPositionToArray(pos) + 1;
}

// Figures 1..4 keep their numbers as mark positions 1..4. Only the assert guards the range.
MarkPosition figureToMarkPosition(int iFigNum) {
    assert(iFigNum >= 1 && iFigNum <= CNT_MARKS_COMP);
    return iFigNum;
}

bool isFigureMarkPosition(MarkPosition pos) {
    return markPositionIn(pos, 1, 4, "isFigureMarkPosition");
}
bool isShortMarkPosition(MarkPosition pos) {
    return markPositionIn(pos, 5, 6, "isShortMarkPosition");
}
bool isLongMarkPosition(MarkPosition pos) {
    return markPositionIn(pos, 7, 8, "isLongMarkPosition");
}

// 0 answers false before the mapping, so it never throws. Any other out-of-range position throws.
bool hasMarksAtPosition(const tsTeilnehmer* pTene, MarkPosition pos) {
    assert(pTene != NULL);
    if (pos == 0) {
        return false;
    }
    return pTene->MarkLines[mapMarkPositionToArray(pos)].Valid != 0;
}

bool hasSumAtPosition(const tsTeilnehmer* pTene, SumPosition pos) {
    assert(pTene != NULL);
    if (pos == 0) {
        return false;
    }
    return pTene->SumLines[mapSumPositionToArray(pos)].Valid != 0;
}

// The position is mapped before the judge is checked, so a bad position throws even when the judge
// would have given 0.
int getJudgeMark(const tsTeilnehmer* pTene, MarkPosition pos, int judge) {
    assert(pTene != NULL);
    const int line = mapMarkPositionToArray(pos);
    if (!validJudge(judge)) {
        return 0;
    }
    return pTene->MarkLines[line].Marks[judge - 1];
}

// Both checks only return 0, so this lookup never throws, unlike getJudgeMark.
int getJudgeSum(const tsTeilnehmer* pTene, SumPosition pos, int judge) {
    assert(pTene != NULL);
    if (!validJudge(judge) || !isValidSumPosition(pos)) {
        return 0;
    }
    return pTene->SumLines[pos - 1].JudgeSums[judge - 1];
}

// Writes exactly three letters and a zero, four bytes in all, which is why size must exceed 3.
void callBackFlagsToText(const tsTeilnehmer* pTene, char* buffer, size_t size) {
    assert(pTene != NULL);
    assert(buffer != NULL);
    assert(size > 3);
    for (int p = 0; p < PART_COUNT; p++) {
        buffer[p] = pTene->CalledBack[p] ? 'w' : 'c';
    }
    buffer[PART_COUNT] = '\0';
}

void partFlagsToText(const tsTeilnehmer* pTene, char* buffer, size_t size) {
    assert(pTene != NULL);
    assert(buffer != NULL);
    assert(size > 3);
    // Letters in part order: compulsory, short, long.
    static const char kLetters[PART_COUNT] = {'c', 's', 'l'};
    for (int p = 0; p < PART_COUNT; p++) {
        buffer[p] = pTene->PartFlags[p] ? kLetters[p] : '*';
    }
    buffer[PART_COUNT] = '\0';
}

void resultCodesToText(const tsTeilnehmer* pTene, char* buffer, size_t size) {
    assert(pTene != NULL);
    assert(buffer != NULL);
    assert(size > MAX_SUM_LINES);
    for (int i = 0; i < MAX_SUM_LINES; i++) {
        // Read as 0..255: a code stored as a negative byte is a high code, never a digit.
        const int code = static_cast<unsigned char>(pTene->StatusCodes[i]);
        // Codes 0..9 become digits, 10..35 become 'A'..'Z' (35 is 'Z'), and anything from 36 to
        // 255 becomes '!'.
        if (code < 10) {
            buffer[i] = static_cast<char>('0' + code);
        } else if (code <= 35) {
            buffer[i] = static_cast<char>('A' + code - 10);
        } else {
            buffer[i] = '!';
        }
    }
    buffer[MAX_SUM_LINES] = '\0';
}
