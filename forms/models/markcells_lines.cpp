// The lines of mark fields of the page (A and B marks): which lines show and moving between them.
#include "forms/models/markcells.h"

#include <cassert>

#include "forms/models/markcells_trace.h"
#include "platform/sys/debug.h"

// Every line starts with all kMaxFields fields until setFieldCount narrows it.
TInputMultipleMarkLines::TInputMultipleMarkLines() {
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

// Like setPattern and setBeep, this reaches all kMaxFields fields of every line, hidden ones too,
// so a field shown later is already set up.
void TInputMultipleMarkLines::setMaximum(int maximum) {
    for (TMarkInputLine& l : lines_) {
        for (int i = 1; i <= TMarkInputLine::kMaxFields; i++) {
            l.field(i).setMaximum(maximum);
        }
    }
}

// setPattern blanks each field's digits, so it has to come before marks are loaded.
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

// line counts from 0 and field from 1.
void TInputMultipleMarkLines::bindEdit(int line, int field, TMarkEditPort* pEdit) {
    assert(line >= 0 && line < kMaxLines);
    assert(field >= 1 && field <= TMarkInputLine::kMaxFields);
    lines_[line].field(field).bindEdit(pEdit);
}

void TInputMultipleMarkLines::bindLabel(int judge, TMarkLabelPort* pLabel) {
    assert(judge >= 1 && judge <= TMarkInputLine::kMaxFields);
    labels_[judge - 1] = pLabel;
}

// Lines in use are reset and shown, and the others are hidden. A judge's label shows when the
// judge number is within the field count.
void TInputMultipleMarkLines::show() {
    for (int l = 0; l < kMaxLines; l++) {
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

// Clears only the current line, then puts the caret on its first field.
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

// The field number carries over. placeAtField clamps it to the line's count and puts the cursor on
// that field's first digit cell.
void TInputMultipleMarkLines::up() {
    if (current_ > 0) {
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

// Only lines in use are searched. A match becomes the current line and field, and its cursor is
// moved off a comma or past the end onto a digit cell (or into the next field) before the caret is
// shown. With no match the current line stays as it was.
bool TInputMultipleMarkLines::FindAndSetCaret(const TMarkEditPort* pEdit) {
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

// Stops at the first line with an invalid field. With no lines in use the input counts as valid.
bool TInputMultipleMarkLines::isValidInput() const {
    bool valid = true;
    for (int l = 0; l < lines_used_ && valid; l++) {
        valid = lines_[l].isValidInput();
    }
    DebugPrintf("TInputMultipleMarkLines::IsValidInput: %s\n", boolText(valid));
    return valid;
}

// None, Save and Escape leave the fields untouched.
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
        case MarkCommand::None:
        case MarkCommand::Save:
        case MarkCommand::Escape:
            break;
    }
}
