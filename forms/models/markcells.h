#pragma once
// The mark cells of the mark-input page: fixed-pattern fields ("__,_") that the operator fills with the
// judges' marks without ever typing a comma or touching the mouse.
//
// TOneMarkInpWin is one field bound to one edit, TMarkInputLine a line of up to nine fields (one per
// judge), TInputMultipleMarkLines up to two lines (A and B marks). The cells, not the edit, own the
// text: every key is handed to them, and they rewrite the edit's text and caret. Each level reports
// when the cursor leaves it at an end, and the level above moves on to the neighbour.
//
// No widget here: the edits and labels are reached through the small interfaces below, so the whole
// behaviour is tested without a screen.
#include <functional>
#include <string>

// What a field needs of the edit it is bound to.
class TMarkEditPort {
  public:
    virtual ~TMarkEditPort() = default;
    virtual void setMarkText(const std::string& text) = 0;
    virtual void setCaret(int position) = 0;
    virtual int caret() const = 0;
    virtual void takeFocus() = 0;
    virtual void setShown(bool shown) = 0;
    virtual void setActive(bool enabled) = 0;
};

// What the lines need of a judge label.
class TMarkLabelPort {
  public:
    virtual ~TMarkLabelPort() = default;
    virtual void setShown(bool shown) = 0;
};

// The operator's commands on the cells, as the page's key table maps keys to them.
enum class MarkCommand {
    None,
    Left,  // also Backspace: one digit to the left
    Right,
    Up,  // the same judge in the other line
    Down,
    FirstField,  // Home
    LastField,   // End
    ClearLine,   // Ctrl+Y
    ClearAll,    // Alt+Y
    Save,        // Enter
    Escape,
};

class TOneMarkInpWin {
  public:
    static constexpr int kCells = 4;
    // Status bits, read and reset by the line.
    static constexpr int kStatusNone = 0;
    static constexpr int kStatusRefused = 1;  // a character that is no digit or blank
    static constexpr int kStatusLeftExit = 4;
    static constexpr int kStatusRightExit = 8;

    TOneMarkInpWin();

    void cursorLeft();
    void cursorRight();
    void keyCharacter(char ch);
    // Focuses the edit and puts its caret at the cursor.
    void putCaret();
    void readCursorFromEdit();
    int takeStatus();
    // True (and the cursor taken from the caret) when the edit is this field's.
    bool ownsEdit(const TMarkEditPort* pEdit);
    bool ensureDigitPosition();
    bool isCurrentPositionWritable() const;
    // Puts the caret at the cursor without taking the focus.
    void showCaret();
    void setVisible(bool visible);
    void setEnabled(bool enabled);
    void focusEdit();
    void typeDigit(char ch);

    bool isValidInput() const;
    int value() const;
    // Values outside 0..maximum leave the field as it is.
    void setValue(int v);
    void clear();
    // "00,0": '0' marks a digit cell, any other character is fixed text. Exactly kCells characters.
    void setPattern(const char* pszPattern);
    void setMaximum(int maximum);
    int maximum() const { return maximum_; }
    void bindEdit(TMarkEditPort* pEdit) { pEdit_ = pEdit; }
    TMarkEditPort* edit() const { return pEdit_; }
    void placeCursorFirst();
    void placeCursorLast();
    int cursor() const { return cursor_; }
    std::string text() const;
    // Writes the cells into the edit and moves its caret to the cursor.
    void display();
    // Sounds when a typed digit cannot be taken.
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

  private:
    struct Cell {
        char ch;
        bool digit;
    };
    static bool isBlank(char ch) { return ch == ' ' || ch == '_'; }
    int firstDigitCell() const;
    int lastDigitCell() const;
    int nextDigitCell(int from) const;  // after from; -1 when none
    int previousDigitCell(int from) const;
    bool allDigitCellsBlank() const;
    bool tryCell(int cell, char ch);

    int maximum_ = 100;
    Cell cells_[kCells];
    TMarkEditPort* pEdit_ = nullptr;
    int cursor_ = 0;
    int status_ = kStatusNone;
    std::function<void()> beep_;
};

class TMarkInputLine {
  public:
    static constexpr int kMaxFields = 9;
    enum { kNoExit = 0, kLeftExit = 1, kRightExit = 2 };

    // Every field in use moves its cursor onto a digit cell at or after it and is redisplayed.
    void reset();
    void cursorLeft();
    void cursorRight();
    void firstField();
    void lastField();
    void clearLine();
    void keyCharacter(char ch);
    // The field (1..9) whose edit this is, 0 when none.
    int findEdit(const TMarkEditPort* pEdit);
    void ensureDigitPosition();
    bool isCurrentPositionWritable() const;
    void showCaret();
    void setVisible(bool visible);
    void setEnabled(bool enabled);
    void focusCurrentField();

    bool isValidInput() const;
    // The values of fields 1..min(count, fields in use) into piMarks.
    void readMarks(int* piMarks, int count) const;
    // Field i gets mark i for i = 1..min(count, fields in use).
    void loadMarks(const signed char* pMarks, int count);
    void setFieldCount(int n);
    int fieldCount() const { return count_; }
    // Makes field (1..fields in use) current, the cursor on its first digit.
    void placeAtField(int field);
    int currentField() const { return current_; }
    int takeExit();
    TOneMarkInpWin& field(int i) { return fields_[i - 1]; }
    const TOneMarkInpWin& field(int i) const { return fields_[i - 1]; }

  private:
    TOneMarkInpWin& cur() { return fields_[current_ - 1]; }
    const TOneMarkInpWin& cur() const { return fields_[current_ - 1]; }
    void afterRightExit();

    int current_ = 1;
    int count_ = kMaxFields;
    int exit_ = kNoExit;
    TOneMarkInpWin fields_[kMaxFields];
};

class TInputMultipleMarkLines {
  public:
    static constexpr int kMaxLines = 2;

    TInputMultipleMarkLines();

    void cursorLeft();
    void cursorRight();
    void firstField();
    void lastField();
    void clearLine();
    void up();
    void down();
    void clearAllLines();
    void keyCharacter(char ch);
    // The line and field bound to the edit become current, the cursor taken from its caret; a caret on
    // the comma moves to the next digit. False when the edit is none of ours.
    bool FindAndSetCaret(const TMarkEditPort* pEdit);
    void ensureDigitPosition();
    bool isCurrentPositionWritable() const;
    void showCaret();
    void setEnabled(bool enabled);
    void focusCurrentField();
    // The navigation commands (Left .. ClearAll); the others are the page's and do nothing here.
    void command(MarkCommand cmd);

    bool isValidInput() const;
    // Lines in use, 0..2 (others are ignored).
    void selectLines(int n);
    int lineCount() const { return lines_used_; }
    // Fields per line and judge labels shown, 1..9.
    void setFieldCount(int n);
    int fieldCount() const { return fields_; }
    void setMaximum(int maximum);
    void setPattern(const char* pszPattern);
    void bindEdit(int line, int field, TMarkEditPort* pEdit);
    void bindLabel(int judge, TMarkLabelPort* pLabel);
    void setBeep(const std::function<void()>& beep);
    // Applies the visibility: lines in use with their fields in use, the judge labels 1..fields.
    void show();
    // Line 0, field 1, cursor on its first digit.
    void resetPosition();
    // The line (0..lines in use - 1) and field become current, the cursor on the field's first digit.
    void placeAt(int line, int field);
    int currentLine() const { return current_; }
    TMarkInputLine& line(int i) { return lines_[i]; }
    const TMarkInputLine& line(int i) const { return lines_[i]; }

  private:
    void afterLineExit();

    int lines_used_ = 0;
    int current_ = 0;
    int fields_ = TMarkInputLine::kMaxFields;
    TMarkLabelPort* labels_[TMarkInputLine::kMaxFields] = {};
    TMarkInputLine lines_[kMaxLines];
};
