/*
 * Keeps the judges' marks in three nested levels: a field of fixed-pattern cells, a line of up to
 * nine fields, and up to two lines. A key goes to the lines object, which forwards it to its
 * current line, which forwards it to its current field. When the cursor runs off an end, the field
 * sets a status bit. The line reads and clears that bit with takeStatus and either moves to the
 * neighbouring field or records an exit, which the lines object consumes with takeExit to change
 * line. Cells hold the text and push it to the bound edit; the edit's caret is read back only
 * through ownsEdit. Fields are numbered from 1 within a line, lines from 0.
 */
#include "forms/models/markcells.h"

#include <cassert>
#include <cstring>

#include "platform/sys/debug.h"

namespace {
// Upper bound for setMaximum; value() of three digit cells cannot exceed it, so a larger maximum
// would never refuse a digit.
constexpr int kLargestMaximum = 999;  // three digit cells show at most 99.9
const char* boolText(bool b) {
    return b ? "true" : "false";
}
}  // namespace

// ---- One field ------------------------------------------------------------------------------------

TOneMarkInpWin::TOneMarkInpWin() {
    // The default pattern gives the cells "__,_" with digit cells 0, 1 and 3, and the cursor on
    // cell 0.
    setPattern("00,0");
}

void TOneMarkInpWin::setPattern(const char* pszPattern) {
    // The assert only checks in debug builds; a pattern of another length is not guarded in
    // release builds.
    assert(pszPattern != NULL && std::strlen(pszPattern) == kCells);
    for (int i = 0; i < kCells; i++) {
        const bool digit = pszPattern[i] == '0';
        // Each '0' becomes a blank digit cell shown as '_'; any other character is fixed text that
        // the cursor skips and typing never overwrites.
        cells_[i] = Cell{digit ? '_' : pszPattern[i], digit};
    }
    // With no '0' in the pattern, firstDigitCell gives -1, so cursor_ becomes -1.
    cursor_ = firstDigitCell();
}

void TOneMarkInpWin::setMaximum(int maximum) {
    // Clamps to 0..999: setMaximum(1200) stores 999, and setMaximum(-5) stores 0.
    maximum_ = maximum < 0 ? 0 : (maximum > kLargestMaximum ? kLargestMaximum : maximum);
}

int TOneMarkInpWin::firstDigitCell() const {
    return nextDigitCell(-1);
}

int TOneMarkInpWin::lastDigitCell() const {
    return previousDigitCell(kCells);
}

int TOneMarkInpWin::nextDigitCell(int from) const {
    // The search starts strictly after from, and any from below -1 starts at cell 0. With "00,0",
    // nextDigitCell(1) gives 3 because it skips the comma, and nextDigitCell(3) gives -1.
    for (int i = (from < -1 ? -1 : from) + 1; i < kCells; i++) {
        if (cells_[i].digit) {
            return i;
        }
    }
    return -1;
}

int TOneMarkInpWin::previousDigitCell(int from) const {
    // The mirror of nextDigitCell: previousDigitCell(3) gives 1 and previousDigitCell(0) gives -1.
    // A from above kCells is treated as kCells.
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

void TOneMarkInpWin::showCaret() {
    if (pEdit_ != nullptr) {
        // Clamped because cursor_ can be -1 when the pattern has no digit cell; the edit only ever
        // gets a caret in 0..kCells.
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
        // The caret may land on fixed text such as the comma, or at kCells past the last cell;
        // ensureDigitPosition moves it afterwards.
        cursor_ = caret < 0 ? 0 : (caret > kCells ? kCells : caret);
    }
}

// A null edit never matches, even for a field that has no edit bound. On a match, the cursor is
// taken from the edit's caret as a side effect.
bool TOneMarkInpWin::ownsEdit(const TMarkEditPort* pEdit) {
    if (pEdit == nullptr || pEdit != pEdit_) {
        return false;
    }
    readCursorFromEdit();
    return true;
}

// Read-and-clear, so each exit or refusal is acted on once by the line.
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

// With no digit cell to the left, the cursor stays and the left-exit bit is set; the caret is
// shown either way. From cell 3 in "00,0", the cursor goes to 1.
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

void TOneMarkInpWin::keyCharacter(char ch) {
    // Space is accepted here and typed as a zero. Any other character leaves the cells untouched
    // and only sets the refused bit, which the line discards with takeStatus.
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

// Writes the digit tentatively, then checks the whole field's value against maximum_ and restores
// the old character if it is over. With maximum 100 and "1_,_", typing 5 in cell 1 gives 150, so
// the cell reverts.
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
    // A cursor on fixed text or out of range drops the key silently, without a beep.
    if (cursor_ < 0 || cursor_ >= kCells || !cells_[cursor_].digit) {
        return;  // never over the comma
    }
    if (ch == ' ') {
        ch = '0';
    }
    // Taken before tryCell writes, because the write changes the cells being tested.
    const bool wasBlank = allDigitCellsBlank();
    int cell = cursor_;
    if (!tryCell(cell, ch)) {
        // A first digit too large for the tens of an empty field is meant for the units: 9 is 9.x.
        cell = wasBlank ? nextDigitCell(cursor_) : -1;
        // Both places refused: beep if a callback is set, and leave the cells and cursor as they
        // were.
        if (cell < 0 || !tryCell(cell, ch)) {
            if (beep_) {
                beep_();
            }
            return;
        }
    }
    // Worked case: maximum 100, empty field, cursor 0, typing 9. Cell 0 gives 900, which is over,
    // so the digit goes to cell 1 and gives 90 ("_9,_"), and the cursor moves on to cell 3. After
    // filling the last digit cell, the cursor stays on it and the right-exit bit hands control to
    // the next field.
    const int next = nextDigitCell(cell);
    if (next < 0) {
        cursor_ = cell;
        status_ = kStatusRightExit;
    } else {
        cursor_ = next;
    }
    // display already puts the caret; putCaret also takes the focus for the edit.
    display();
    putCaret();
}

// Moves a cursor on fixed text forward to the next digit cell. It returns false only when none
// lies after it, e.g. a caret read back as 4 in "00,0".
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

// Reads the digit cells as one decimal number, most significant first, with blanks as 0 and fixed
// text ignored: "_5,5" gives 55.
int TOneMarkInpWin::value() const {
    int v = 0;
    for (const Cell& c : cells_) {
        if (c.digit) {
            v = v * 10 + (isBlank(c.ch) ? 0 : c.ch - '0');
        }
    }
    return v;
}

void TOneMarkInpWin::setValue(int v) {
    // Out-of-range values are ignored rather than clamped; this also covers negative marks passed
    // in by loadMarks.
    if (v < 0 || v > maximum_) {
        return;
    }
    // Fills digit cells from the right, one decimal digit each. Leading cells become '0', not
    // blank: 55 gives "05,5".
    for (int i = kCells - 1; i >= 0; i--) {
        if (cells_[i].digit) {
            cells_[i].ch = static_cast<char>('0' + v % 10);
            v /= 10;
        }
    }
    display();
}

// Only digit cells are blanked; the cursor is not moved, so callers place it first.
void TOneMarkInpWin::clear() {
    for (Cell& c : cells_) {
        if (c.digit) {
            c.ch = '_';
        }
    }
    display();
}

// A valid field is not over the maximum, is not all blank, has at most one blank, and has no blank
// after a digit. "_5,5" passes, "5_,5" fails because of the blank after a digit, and "__,5" fails
// because of two blanks.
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
    const bool valid = value() <= maximum_ && blanks < digitCells && blanks <= 1 && !blankAfterDigit;
    DebugPrintf("TOneMarkInpWin::IsValidInput: %s\n", boolText(valid));
    return valid;
}

// ---- One line -------------------------------------------------------------------------------------

void TMarkInputLine::setFieldCount(int n) {
    // The count is clamped to 1..9, and current_ is pulled back so that cur() never indexes a
    // field beyond the count.
    count_ = n < 1 ? 1 : (n > kMaxFields ? kMaxFields : n);
    if (current_ > count_) {
        current_ = count_;
    }
}

void TMarkInputLine::reset() {
    // Only fields in use are touched; fields above the count keep their cursor and their edit's
    // text.
    for (int i = 1; i <= count_; i++) {
        field(i).ensureDigitPosition();
        field(i).display();
    }
}

void TMarkInputLine::placeAtField(int f) {
    // Clamps to the fields in use: placeAtField(12) with five fields selects field 5.
    current_ = f < 1 ? 1 : (f > count_ ? count_ : f);
    cur().placeCursorFirst();
}

int TMarkInputLine::takeExit() {
    const int e = exit_;
    exit_ = kNoExit;
    return e;
}

void TMarkInputLine::cursorLeft() {
    cur().cursorLeft();
    if (cur().takeStatus() & TOneMarkInpWin::kStatusLeftExit) {
        // A left exit from field 1 is recorded for the lines object; otherwise the previous field
        // becomes current with its cursor on its last digit.
        if (current_ == 1) {
            exit_ = kLeftExit;
        } else {
            current_--;
            cur().placeCursorLast();
        }
    }
    // The caret goes to whichever field is current after the move.
    cur().putCaret();
}

void TMarkInputLine::afterRightExit() {
    // A right exit from the last field in use is recorded for the lines object; otherwise the next
    // field becomes current with its cursor on its first digit.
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

void TMarkInputLine::keyCharacter(char ch) {
    cur().keyCharacter(ch);
    // Typing into the last digit cell raises a right exit, so entry flows into the next field;
    // takeStatus also clears a refused bit.
    if (cur().takeStatus() & TOneMarkInpWin::kStatusRightExit) {
        afterRightExit();
    }
    cur().putCaret();
}

void TMarkInputLine::ensureDigitPosition() {
    // When no digit cell lies at or after the cursor, the next field's first digit is used; in the
    // last field the cursor stays where it is.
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
    // Each cursor is placed before clear(), because clear calls display, which shows the caret at
    // the cursor.
    for (int i = 1; i <= count_; i++) {
        field(i).placeCursorFirst();
        field(i).clear();
    }
    current_ = 1;
}

int TMarkInputLine::findEdit(const TMarkEditPort* pEdit) {
    // All nine fields are searched, so an edit of a hidden field is recognised. It returns 0 and
    // leaves current_ unchanged, though ownsEdit has already read that field's cursor from its
    // caret.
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
        // Fields above the count are always hidden, even when the line is shown.
        field(i).setVisible(visible && i <= count_);
    }
}

void TMarkInputLine::setEnabled(bool enabled) {
    // Enables or disables all nine fields, including those not in use.
    for (TOneMarkInpWin& f : fields_) {
        f.setEnabled(enabled);
    }
}

void TMarkInputLine::focusCurrentField() {
    cur().focusEdit();
}

bool TMarkInputLine::isValidInput() const {
    bool valid = true;
    // Stops at the first invalid field.
    for (int i = 1; i <= count_ && valid; i++) {
        valid = field(i).isValidInput();
    }
    DebugPrintf("TMarkInputLine::IsValidInput: %s\n", boolText(valid));
    return valid;
}

void TMarkInputLine::readMarks(int* piMarks, int count) const {
    assert(piMarks != NULL);
    // piMarks must hold at least min(count, fieldCount()) ints.
    for (int i = 1; i <= count && i <= count_; i++) {
        piMarks[i - 1] = field(i).value();
    }
}

void TMarkInputLine::loadMarks(const signed char* pMarks, int count) {
    assert(pMarks != NULL);
    for (int i = 1; i <= count && i <= count_; i++) {
        field(i).setValue(pMarks[i - 1]);
    }
}

// ---- The lines ------------------------------------------------------------------------------------

TInputMultipleMarkLines::TInputMultipleMarkLines() {
    // Every line starts with nine fields; setFieldCount narrows them.
    for (TMarkInputLine& l : lines_) {
        l.setFieldCount(TMarkInputLine::kMaxFields);
    }
}

void TInputMultipleMarkLines::selectLines(int n) {
    if (n < 0 || n > kMaxLines) {
        return;
    }
    lines_used_ = n;
    if (current_ >= n) {
        current_ = 0;
    }
}

void TInputMultipleMarkLines::setFieldCount(int n) {
    for (TMarkInputLine& l : lines_) {
        l.setFieldCount(n);
    }
    fields_ = lines_[0].fieldCount();
}

void TInputMultipleMarkLines::setMaximum(int maximum) {
    for (TMarkInputLine& l : lines_) {
        // Applied to all nine fields of both lines, so later changes to the line or field count
        // need no new call.
        for (int i = 1; i <= TMarkInputLine::kMaxFields; i++) {
            l.field(i).setMaximum(maximum);
        }
    }
}

void TInputMultipleMarkLines::setPattern(const char* pszPattern) {
    for (TMarkInputLine& l : lines_) {
        for (int i = 1; i <= TMarkInputLine::kMaxFields; i++) {
            l.field(i).setPattern(pszPattern);
        }
    }
}

void TInputMultipleMarkLines::setBeep(const std::function<void()>& beep) {
    for (TMarkInputLine& l : lines_) {
        for (int i = 1; i <= TMarkInputLine::kMaxFields; i++) {
            l.field(i).setBeep(beep);
        }
    }
}

void TInputMultipleMarkLines::bindEdit(int line, int field, TMarkEditPort* pEdit) {
    // line is 0-based and field is 1-based, as everywhere in these classes.
    assert(line >= 0 && line < kMaxLines);
    assert(field >= 1 && field <= TMarkInputLine::kMaxFields);
    lines_[line].field(field).bindEdit(pEdit);
}

void TInputMultipleMarkLines::bindLabel(int judge, TMarkLabelPort* pLabel) {
    assert(judge >= 1 && judge <= TMarkInputLine::kMaxFields);
    labels_[judge - 1] = pLabel;
}

void TInputMultipleMarkLines::show() {
    for (int l = 0; l < kMaxLines; l++) {
        // Only lines in use are reset before showing; the others are just hidden.
        if (l < lines_used_) {
            lines_[l].reset();
        }
        lines_[l].setVisible(l < lines_used_);
    }
    for (int j = 1; j <= TMarkInputLine::kMaxFields; j++) {
        if (labels_[j - 1] != nullptr) {
            labels_[j - 1]->setShown(j <= fields_);
        }
    }
}

void TInputMultipleMarkLines::resetPosition() {
    current_ = 0;
    lines_[0].placeAtField(1);
}

void TInputMultipleMarkLines::placeAt(int line, int field) {
    if (line < 0 || line >= lines_used_) {
        return;
    }
    current_ = line;
    lines_[line].placeAtField(field);
}

void TInputMultipleMarkLines::afterLineExit() {
    const int e = lines_[current_].takeExit();
    if (e == TMarkInputLine::kLeftExit && current_ > 0) {
        current_--;
        lines_[current_].placeAtField(lines_[current_].fieldCount());
        lines_[current_].field(lines_[current_].currentField()).putCaret();
    } else if (e == TMarkInputLine::kRightExit && current_ + 1 < lines_used_) {
        current_++;
        lines_[current_].placeAtField(1);
        lines_[current_].field(1).putCaret();
    }
}

void TInputMultipleMarkLines::cursorLeft() {
    lines_[current_].cursorLeft();
    afterLineExit();
}

void TInputMultipleMarkLines::cursorRight() {
    lines_[current_].cursorRight();
    afterLineExit();
}

void TInputMultipleMarkLines::keyCharacter(char ch) {
    lines_[current_].keyCharacter(ch);
    afterLineExit();
}

void TInputMultipleMarkLines::firstField() {
    lines_[current_].firstField();
}

void TInputMultipleMarkLines::lastField() {
    lines_[current_].lastField();
}

void TInputMultipleMarkLines::clearLine() {
    lines_[current_].clearLine();
    lines_[current_].firstField();
}

void TInputMultipleMarkLines::clearAllLines() {
    for (TMarkInputLine& l : lines_) {
        l.clearLine();
    }
    resetPosition();
    lines_[0].firstField();
}

void TInputMultipleMarkLines::up() {
    if (current_ > 0) {
        // Keeps the judge's column when changing line; placeAtField puts the cursor on that
        // field's first digit.
        const int f = lines_[current_].currentField();
        current_--;
        lines_[current_].placeAtField(f);
        lines_[current_].field(lines_[current_].currentField()).putCaret();
    }
}

void TInputMultipleMarkLines::down() {
    if (current_ + 1 < lines_used_) {
        const int f = lines_[current_].currentField();
        current_++;
        lines_[current_].placeAtField(f);
        lines_[current_].field(lines_[current_].currentField()).putCaret();
    }
}

bool TInputMultipleMarkLines::FindAndSetCaret(const TMarkEditPort* pEdit) {
    // Only lines in use are searched. findEdit makes the field current and takes the cursor from
    // the caret; ensureDigitPosition then moves a caret on the comma to a digit, and showCaret
    // places the caret without taking the focus.
    for (int l = 0; l < lines_used_; l++) {
        if (lines_[l].findEdit(pEdit) > 0) {
            current_ = l;
            DebugPrintf("TInputMultipleMarkLines::FindAndSetCaret: (%s) CurLine %d \n", "found", l);
            lines_[l].ensureDigitPosition();
            lines_[l].showCaret();
            return true;
        }
    }
    DebugPrintf("TInputMultipleMarkLines::FindAndSetCaret: (%s) CurLine %d \n", "not found", current_);
    return false;
}

void TInputMultipleMarkLines::ensureDigitPosition() {
    lines_[current_].ensureDigitPosition();
}

bool TInputMultipleMarkLines::isCurrentPositionWritable() const {
    return lines_[current_].isCurrentPositionWritable();
}

void TInputMultipleMarkLines::showCaret() {
    lines_[current_].showCaret();
}

void TInputMultipleMarkLines::setEnabled(bool enabled) {
    for (TMarkInputLine& l : lines_) {
        l.setEnabled(enabled);
    }
}

void TInputMultipleMarkLines::focusCurrentField() {
    lines_[current_].focusCurrentField();
}

bool TInputMultipleMarkLines::isValidInput() const {
    bool valid = true;
    for (int l = 0; l < lines_used_ && valid; l++) {
        valid = lines_[l].isValidInput();
    }
    DebugPrintf("TInputMultipleMarkLines::IsValidInput: %s\n", boolText(valid));
    return valid;
}

void TInputMultipleMarkLines::command(MarkCommand cmd) {
    switch (cmd) {
        case MarkCommand::Left:
            cursorLeft();
            break;
        case MarkCommand::Right:
            cursorRight();
            break;
        case MarkCommand::Up:
            up();
            break;
        case MarkCommand::Down:
            down();
            break;
        case MarkCommand::FirstField:
            firstField();
            break;
        case MarkCommand::LastField:
            lastField();
            break;
        case MarkCommand::ClearLine:
            clearLine();
            break;
        case MarkCommand::ClearAll:
            clearAllLines();
            break;
        // These commands are handled by the page; the cells ignore them.
        case MarkCommand::None:
        case MarkCommand::Save:
        case MarkCommand::Escape:
            break;
    }
}
