// One line of mark fields, one per judge: moving from field to field and reading or loading the marks.
#include "forms/models/markcells.h"

#include <cassert>

#include "forms/models/markcells_trace.h"
#include "platform/sys/debug.h"

// Fields are numbered from 1. The count is clamped to 1..kMaxFields and the current field is
// pulled back within it.
void TMarkInputLine::setFieldCount(int n) {
    count_ = n < 1 ? 1 : (n > kMaxFields ? kMaxFields : n);
    if (current_ > count_) {
        current_ = count_;
    }
}

// Only fields up to the count are touched: each one's cursor is moved onto a digit cell and the
// field is redrawn.
void TMarkInputLine::reset() {
    for (int i = 1; i <= count_; i++) {
        field(i).ensureDigitPosition();
        field(i).display();
    }
}

void TMarkInputLine::placeAtField(int f) {
    current_ = f < 1 ? 1 : (f > count_ ? count_ : f);
    cur().placeCursorFirst();
}

int TMarkInputLine::takeExit() {
    const int e = exit_;
    exit_ = kNoExit;
    return e;
}

// A left exit from a field moves to the last digit cell of the previous field. From field 1 the
// exit is kept for the lines object to take.
void TMarkInputLine::cursorLeft() {
    cur().cursorLeft();
    if (cur().takeStatus() & TOneMarkInpWin::kStatusLeftExit) {
        if (current_ == 1) {
            exit_ = kLeftExit;
        } else {
            current_--;
            cur().placeCursorLast();
        }
    }
    cur().putCaret();
}

// Leaving the last field records a right exit for the lines object. Otherwise the next field
// starts at its first digit cell.
void TMarkInputLine::afterRightExit() {
    if (current_ == count_) {
        exit_ = kRightExit;
    } else {
        current_++;
        cur().placeCursorFirst();
    }
}

void TMarkInputLine::cursorRight() {
    cur().cursorRight();
    if (cur().takeStatus() & TOneMarkInpWin::kStatusRightExit) {
        afterRightExit();
    }
    cur().putCaret();
}

// Typing the last digit of a field carries the cursor on to the next field.
void TMarkInputLine::keyCharacter(char ch) {
    cur().keyCharacter(ch);
    if (cur().takeStatus() & TOneMarkInpWin::kStatusRightExit) {
        afterRightExit();
    }
    cur().putCaret();
}

// When no digit cell follows the cursor in the current field, the next field starts at its first
// one. The last field keeps the cursor.
void TMarkInputLine::ensureDigitPosition() {
    if (!cur().ensureDigitPosition() && current_ < count_) {
        current_++;
        cur().placeCursorFirst();
    }
}

bool TMarkInputLine::isCurrentPositionWritable() const {
    return cur().isCurrentPositionWritable();
}

void TMarkInputLine::showCaret() {
    cur().showCaret();
}

void TMarkInputLine::firstField() {
    placeAtField(1);
    cur().putCaret();
}

void TMarkInputLine::lastField() {
    current_ = count_;
    cur().placeCursorLast();
    cur().putCaret();
}

void TMarkInputLine::clearLine() {
    for (int i = 1; i <= count_; i++) {
        field(i).placeCursorFirst();
        field(i).clear();
    }
    current_ = 1;
}

// All fields are searched, shown or not, and a match also reads that edit's caret into the field's
// cursor.
int TMarkInputLine::findEdit(const TMarkEditPort* pEdit) {
    for (int i = 1; i <= kMaxFields; i++) {
        if (field(i).ownsEdit(pEdit)) {
            if (i <= count_) {
                current_ = i;
                return i;
            }
            return 0;  // a hidden field is never current
        }
    }
    return 0;
}

void TMarkInputLine::setVisible(bool visible) {
    for (int i = 1; i <= kMaxFields; i++) {
        field(i).setVisible(visible && i <= count_);
    }
}

void TMarkInputLine::setEnabled(bool enabled) {
    for (TOneMarkInpWin& f : fields_) {
        f.setEnabled(enabled);
    }
}

void TMarkInputLine::focusCurrentField() {
    cur().focusEdit();
}

bool TMarkInputLine::isValidInput() const {
    bool valid = true;
    for (int i = 1; i <= count_ && valid; i++) {
        valid = field(i).isValidInput();
    }
    DebugPrintf("TMarkInputLine::IsValidInput: %s\n", boolText(valid));
    return valid;
}

// Fills only the first min(count, field count) entries; the rest of piMarks keeps its values.
void TMarkInputLine::readMarks(int* piMarks, int count) const {
    assert(piMarks != NULL);
    for (int i = 1; i <= count && i <= count_; i++) {
        piMarks[i - 1] = field(i).value();
    }
}

// setValue ignores a mark outside the field's 0..maximum, so such a mark, including a negative
// one, leaves the field's text as it was.
void TMarkInputLine::loadMarks(const signed char* pMarks, int count) {
    assert(pMarks != NULL);
    for (int i = 1; i <= count && i <= count_; i++) {
        field(i).setValue(pMarks[i - 1]);
    }
}
