#pragma once
// A hand-written scanner over a text file: identifiers and keywords, integer and real constants,
// strings in single or double quotes, and one- or two-character symbols. GetSym reads the next symbol
// into Symbol() and its value into IntValue(), RealValue(), StringText() or IdentValue().
//
// The file is read in blocks of 512 bytes; only whole lines are scanned, so text after the file's last
// line end is never read, and a Ctrl-Z (byte 26) ends the file too. A line of any length is read whole.
// Blanks separate symbols; a tab or any other character outside the symbol table is reported as an
// illegal character and skipped.
//
// Every diagnostic goes to the debug trace (DebugPrintf). The ends that can't be recovered from (the
// file can't be opened, a string not closed on its line, the name table full) end the program with
// status 1 through FatalExit.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "model/text/identtable.h"

class toScanner {
  public:
    // The symbols that GetSym leaves in Symbol().
    enum : int {
        kNull = 0,
        kCommand = 1,  // never produced; known to PrintSymbol
        kRealConst = 3,
        kIntConst = 4,
        kSingleQuoted = 5,
        kDoubleQuoted = 6,
        kLeftParen = 7,
        kRightParen = 8,
        kLeftBrace = 9,
        kRightBrace = 10,
        kLeftBracket = 11,
        kRightBracket = 12,
        kComma = 13,
        kSemicolon = 14,
        kPeriod = 15,
        kPercent = 16,
        kEquals = 17,
        kBackslash = 18,  // a backslash not followed by a letter
        kSlash = 19,
        kPlus = 20,      // not followed by a digit
        kMinus = 21,     // not followed by a digit
        kAsterisk = 22,  // never produced
        kAssign = 23,    // ":="
        kRange = 24,     // "..", never produced
        kColon = 25,
        kHash = 26,
        kIdent = 99,
        kKeywordBase = 200,  // a keyword's symbol is its entry index + 200
        kEof = 1000,
    };

    // The longest identifier kept; the rest of a longer one is read, dropped and reported.
    static constexpr unsigned kMaxIdentLength = toIdentTable::kMaxNameLength;
    // Capacity of the internal string buffer (characters, without the terminator).
    static constexpr size_t kStringCapacity = 511;
    // Bytes read from the file at a time.
    static constexpr size_t kBlockSize = 512;

    toScanner();
    virtual ~toScanner();
    toScanner(const toScanner&) = delete;
    toScanner& operator=(const toScanner&) = delete;

    // Opens the file for reading; when it can't, "No file %s" and the end of the program.
    void Open(const char* path);
    void Close();

    // Enters a keyword and returns its symbol (entry index + 200). All keywords must be entered
    // before the first symbol is read; entering a name twice gives the same symbol.
    int EnterKeyword(std::string_view name);

    // Reads the next symbol.
    void GetSym();

    // The next string that GetSym reads goes into buffer, at most capacity characters and a
    // terminator (buffer holds capacity + 1 bytes); a longer string is cut and reported. After each
    // string the target returns to the internal buffer. A caller whose buffer goes out of scope
    // before a string was read into it calls ResetStringTarget.
    void SetStringTarget(char* buffer, size_t capacity);
    void ResetStringTarget();

    void SetPercentComments(bool on) { percentComments_ = on; }
    void SetHashComments(bool on) { hashComments_ = on; }
    // Strings are delivered without their quotes.
    void SetStripQuotes() { stripQuotes_ = true; }

    // Writes the symbol's name to the debug trace, as the error messages show it.
    void PrintSymbol(int symbol) const;

    // Writes the current line, a caret under the current symbol and ".l <line>  (.c <column>)" to the
    // debug trace.
    void ShowErrorPosition() const;

    int Symbol() const { return symbol_; }
    int IntValue() const { return intValue_; }
    double RealValue() const { return realValue_; }
    // Entry index + 200 of the last identifier; 0 when the last symbol was none.
    int IdentValue() const { return identValue_; }
    // The text of the last string read, wherever its target was.
    const char* StringText() const { return stringBuffer_; }
    int LineNumber() const { return lineNumber_; }
    int HighestKeyword() const { return highestKeyword_; }

  protected:
    // A token the scanner had to cut or could not read as written (an over-long identifier or string,
    // a broken escape). The scanner reports the position and the message; a parser counts it.
    virtual void ScanError(const char* message);

    // Option flags; a derived scanner may change them before the first symbol is read.
    bool digitsInIdents_ = false;
    bool commaNotDecimal_ = false;
    bool underscoreInIdents_ = false;

  private:
    // The byte at the current index, as 0..255.
    int Ch() const;
    void Step() { ++index_; }
    bool GetBuffer();

    bool IsLetter(int c) const;
    static bool IsDigitInBase(int c, int base);
    bool IsDecimalSeparator(int c) const;
    void ScanIdent();
    void ScanNumber(char sign);
    void ScanString(char quote, int symbol);
    // Reads the escape after a backslash and appends it to out.
    void ScanEscape(std::string& out);
    void SkipLine();

    int highestKeyword_ = kKeywordBase;
    toIdentTable idents_;
    bool stripQuotes_ = false;
    bool percentComments_ = true;
    bool hashComments_ = false;

    // The window on the file: the lines being scanned. window_[lastLineEnd_] is the last line end of
    // what was read; what follows it is the start of a line that a later block finishes.
    std::string window_;
    size_t index_ = 0;
    size_t symbolStart_ = 0;
    size_t lineStart_ = 0;
    size_t lastLineEnd_ = 0;
    bool atEnd_ = false;

    int lineNumber_ = 0;
    int intValue_ = 0;
    double realValue_ = 0;
    char stringBuffer_[kStringCapacity + 1] = {};
    char* stringTarget_ = stringBuffer_;
    size_t stringCapacity_ = kStringCapacity;
    int identValue_ = 0;
    FILE* file_ = nullptr;
    int symbol_ = kNull;
};
