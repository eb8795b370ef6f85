// One mark field bound to its edit: the digit cells of its pattern, the caret, typing and the value.
#include "forms/models/markcells.h"

#include <cassert>
#include <cstring>

#include "forms/models/markcells_trace.h"
#include "platform/sys/debug.h"

namespace {
constexpr int kLargestMaximum = 999;  // three digit cells show at most 99.9
}  // namespace

// The default pattern has digit cells 0, 1 and 3 around a fixed comma in cell 2, so the value 55
// shows as "05,5".
TOneMarkInpWin::TOneMarkInpWin() {
    setPattern("00,0");
}

// Each '0' becomes a blank digit cell shown as '_', and any other character becomes a fixed cell.
// Digits the field held are blanked and the cursor goes to the first digit cell, without
// redrawing.
void TOneMarkInpWin::setPattern(const char* pszPattern) {
    assert(pszPattern != NULL && std::strlen(pszPattern) == kCells);
    for (int i = 0; i < kCells; i++) {
        const bool digit = pszPattern[i] == '0';
        cells_[i] = Cell{digit ? '_' : pszPattern[i], digit};
    }
    cursor_ = firstDigitCell();
}

void TOneMarkInpWin::setMaximum(int maximum) {
    maximum_ = maximum < 0 ? 0 : (maximum > kLargestMaximum ? kLargestMaximum : maximum);
}

int TOneMarkInpWin::firstDigitCell() const {
    return nextDigitCell(-1);
}

int TOneMarkInpWin::lastDigitCell() const {
    return previousDigitCell(kCells);
}

// Searches strictly after from: with "00,0", cell 3 comes after cell 1 (the comma is skipped) and
// -1 comes after cell 3. A from below -1 starts the search at cell 0.
int TOneMarkInpWin::nextDigitCell(int from) const {
    for (int i = (from < -1 ? -1 : from) + 1; i < kCells; i++) {
        if (cells_[i].digit) {
            return i;
        }
    }
    return -1;
}

int TOneMarkInpWin::previousDigitCell(int from) const {
    for (int i = (from > kCells ? kCells : from) - 1; i >= 0; i--) {
        if (cells_[i].digit) {
            return i;
        }
    }
    return -1;
}

std::string TOneMarkInpWin::text() const {
    std::string s;
    for (const Cell& c : cells_) {
        s += c.ch;
    }
    return s;
}

void TOneMarkInpWin::display() {
    if (pEdit_ != nullptr) {
        pEdit_->setMarkText(text());
        showCaret();
    }
}

// The caret may sit after the last cell (kCells). A cursor of -1, which is left when the pattern
// has no digit cell, shows at 0.
void TOneMarkInpWin::showCaret() {
    if (pEdit_ != nullptr) {
        pEdit_->setCaret(cursor_ < 0 ? 0 : (cursor_ > kCells ? kCells : cursor_));
    }
}

void TOneMarkInpWin::focusEdit() {
    if (pEdit_ != nullptr) {
        pEdit_->takeFocus();
    }
}

void TOneMarkInpWin::putCaret() {
    focusEdit();
    showCaret();
}

void TOneMarkInpWin::readCursorFromEdit() {
    if (pEdit_ != nullptr) {
        const int caret = pEdit_->caret();
        cursor_ = caret < 0 ? 0 : (caret > kCells ? kCells : caret);
    }
}

// A match also takes the edit's caret as the cursor, so the cursor follows wherever the edit's
// caret was put.
bool TOneMarkInpWin::ownsEdit(const TMarkEditPort* pEdit) {
    if (pEdit == nullptr || pEdit != pEdit_) {
        return false;
    }
    readCursorFromEdit();
    return true;
}

// Reading clears the status, so each exit or refusal is acted on once by the line.
int TOneMarkInpWin::takeStatus() {
    const int status = status_;
    status_ = kStatusNone;
    return status;
}

void TOneMarkInpWin::placeCursorFirst() {
    cursor_ = firstDigitCell();
}

void TOneMarkInpWin::placeCursorLast() {
    cursor_ = lastDigitCell();
}

// At the first digit cell the cursor stays where it is, and the left-exit status asks the line to
// move to the previous field.
void TOneMarkInpWin::cursorLeft() {
    const int cell = previousDigitCell(cursor_);
    if (cell < 0) {
        status_ = kStatusLeftExit;
    } else {
        cursor_ = cell;
    }
    putCaret();
}

void TOneMarkInpWin::cursorRight() {
    const int cell = nextDigitCell(cursor_);
    if (cell < 0) {
        status_ = kStatusRightExit;
    } else {
        cursor_ = cell;
    }
    putCaret();
}

// A space types a zero. Any other character leaves the field unchanged and reports a refusal.
void TOneMarkInpWin::keyCharacter(char ch) {
    if ((ch >= '0' && ch <= '9') || ch == ' ') {
        typeDigit(ch);
    } else {
        status_ = kStatusRefused;
    }
}

bool TOneMarkInpWin::allDigitCellsBlank() const {
    for (const Cell& c : cells_) {
        if (c.digit && !isBlank(c.ch)) {
            return false;
        }
    }
    return true;
}

// Writes ch and keeps it only when the whole value stays within the maximum, so typing never
// stores more than the maximum.
bool TOneMarkInpWin::tryCell(int cell, char ch) {
    const char old = cells_[cell].ch;
    cells_[cell].ch = ch;
    if (value() <= maximum_) {
        return true;
    }
    cells_[cell].ch = old;
    return false;
}

void TOneMarkInpWin::typeDigit(char ch) {
    if (cursor_ < 0 || cursor_ >= kCells || !cells_[cursor_].digit) {
        return;  // never over the comma
    }
    if (ch == ' ') {
        ch = '0';
    }
    const bool wasBlank = allDigitCellsBlank();
    int cell = cursor_;
    // Example with maximum 100 and an empty "00,0": typing 9 in cell 0 gives 900 and is refused.
    // So the 9 goes to cell 1, giving 090 (90), and the cursor moves to cell 3.
    if (!tryCell(cell, ch)) {
        // A first digit too large for the tens of an empty field is meant for the units: 9 is 9.x.
        cell = wasBlank ? nextDigitCell(cursor_) : -1;
        if (cell < 0 || !tryCell(cell, ch)) {
            if (beep_) {
                beep_();
            }
            return;
        }
    }
    // After the last digit cell the cursor stays on it, and the right-exit status lets the line
    // move on to the next field.
    const int next = nextDigitCell(cell);
    if (next < 0) {
        cursor_ = cell;
        status_ = kStatusRightExit;
    } else {
        cursor_ = next;
    }
    display();
    putCaret();
}

// Returns false only when no digit cell follows the cursor (for example a caret at kCells),
// leaving the cursor as it was. On the comma it moves to the next digit cell.
bool TOneMarkInpWin::ensureDigitPosition() {
    if (cursor_ < 0) {
        cursor_ = firstDigitCell();
        return true;
    }
    if (isCurrentPositionWritable()) {
        return true;
    }
    const int cell = nextDigitCell(cursor_);
    if (cell < 0) {
        return false;
    }
    cursor_ = cell;
    return true;
}

bool TOneMarkInpWin::isCurrentPositionWritable() const {
    return cursor_ >= 0 && cursor_ < kCells && cells_[cursor_].digit;
}

void TOneMarkInpWin::setVisible(bool visible) {
    if (pEdit_ != nullptr) {
        pEdit_->setShown(visible);
    }
}

void TOneMarkInpWin::setEnabled(bool enabled) {
    if (pEdit_ != nullptr) {
        pEdit_->setActive(enabled);
    }
}

// Digit cells read as one decimal number, with blanks as 0 and fixed cells skipped: "_5,5" is 55.
int TOneMarkInpWin::value() const {
    int v = 0;
    for (const Cell& c : cells_) {
        if (c.digit) {
            v = v * 10 + (isBlank(c.ch) ? 0 : c.ch - '0');
        }
    }
    return v;
}

// A value outside 0..maximum is ignored. Otherwise digits fill from the rightmost cell with
// leading zeros, so 55 becomes "05,5".
void TOneMarkInpWin::setValue(int v) {
    if (v < 0 || v > maximum_) {
        return;
    }
    for (int i = kCells - 1; i >= 0; i--) {
        if (cells_[i].digit) {
            cells_[i].ch = static_cast<char>('0' + v % 10);
            v /= 10;
        }
    }
    display();
}

void TOneMarkInpWin::clear() {
    for (Cell& c : cells_) {
        if (c.digit) {
            c.ch = '_';
        }
    }
    display();
}

bool TOneMarkInpWin::isValidInput() const {
    // One leading blank stands for a zero the operator did not type ([_5,5]); a blank anywhere else
    // means a digit is missing.
    int blanks = 0;
    bool digitSeen = false;
    bool blankAfterDigit = false;
    int digitCells = 0;
    for (const Cell& c : cells_) {
        if (!c.digit) {
            continue;
        }
        digitCells++;
        if (isBlank(c.ch)) {
            blanks++;
            blankAfterDigit = blankAfterDigit || digitSeen;
        } else {
            digitSeen = true;
        }
    }
    // For "00,0": "_5,5" is valid. "5_,5" has a blank after a digit, "__,5" has two blanks and
    // "__,_" has no digit, so all three are refused.
    const bool valid = value() <= maximum_ && blanks < digitCells && blanks <= 1 && !blankAfterDigit;
    DebugPrintf("TOneMarkInpWin::IsValidInput: %s\n", boolText(valid));
    return valid;
}
