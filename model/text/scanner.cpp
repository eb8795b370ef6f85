/*
 * Turns a text file into a stream of symbols, one per GetSym call. GetBuffer keeps whole lines in
 * window_, dropping the lines already scanned and keeping any unfinished tail. GetSym skips
 * blanks, line ends and comments in that window and passes each token to ScanIdent, ScanNumber or
 * ScanString, which leave the symbol and its value in the members the accessors read. Keywords
 * must be entered through EnterKeyword before scanning, because ScanIdent tells a keyword from an
 * identifier by comparing against the highest keyword symbol. A token that can be read, though cut
 * or broken, goes through the virtual ScanError, and the other failures end the program.
 */
#include "model/text/scanner.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>

#include "platform/sys/debug.h"
#include "platform/sys/fatal.h"
#include "platform/text/fixedfield.h"

namespace {

constexpr char kLineEnd = '\n';
constexpr int kCtrlZ = 26;
// How much of the current line an error shows.
constexpr size_t kEchoLength = 1024;

// The one- and two-character symbols as the error messages show them: a backtick, the characters and
// an apostrophe, filled with blanks to nine characters.
const char* QuotedName(int symbol) {
    // Returns nullptr for every symbol without a fixed spelling, which tells PrintSymbol to fall
    // through to its own cases.
    switch (symbol) {
        case toScanner::kLeftParen:
            return "`('      ";
        case toScanner::kRightParen:
            return "`)'      ";
        case toScanner::kLeftBrace:
            return "`{'      ";
        case toScanner::kRightBrace:
            return "`}'      ";
        case toScanner::kLeftBracket:
            return "`['      ";
        case toScanner::kRightBracket:
            return "`]'      ";
        case toScanner::kComma:
            return "`,'      ";
        case toScanner::kSemicolon:
            return "`;'      ";
        case toScanner::kPeriod:
            return "`.'      ";
        case toScanner::kPercent:
            return "`%'      ";
        case toScanner::kEquals:
            return "`='      ";
        case toScanner::kBackslash:
            return "`\\'      ";
        case toScanner::kSlash:
            return "`/'      ";
        case toScanner::kPlus:
            return "`+'      ";
        case toScanner::kMinus:
            return "`-'      ";
        case toScanner::kAsterisk:
            return "`*'      ";
        case toScanner::kAssign:
            return "`:='     ";
        case toScanner::kRange:
            return "`..'     ";
        case toScanner::kColon:
            return "`:'      ";
        case toScanner::kHash:
            return "`#'      ";
        default:
            return nullptr;
    }
}

// The symbols of one character that need no look-ahead; kNull for any other character.
int SingleSymbol(int c) {
    // The period is here as well, so ".5" scans as a period and then the integer 5, while "5." is
    // a real constant because ScanNumber takes the separator after the digits.
    switch (c) {
        case '(':
            return toScanner::kLeftParen;
        case ')':
            return toScanner::kRightParen;
        case '{':
            return toScanner::kLeftBrace;
        case '}':
            return toScanner::kRightBrace;
        case '[':
            return toScanner::kLeftBracket;
        case ']':
            return toScanner::kRightBracket;
        case ',':
            return toScanner::kComma;
        case ';':
            return toScanner::kSemicolon;
        case '.':
            return toScanner::kPeriod;
        case '=':
            return toScanner::kEquals;
        case '/':
            return toScanner::kSlash;
        default:
            return toScanner::kNull;
    }
}

bool IsDecimalDigit(int c) {
    return c >= '0' && c <= '9';
}

int DigitValue(int c) {
    if (IsDecimalDigit(c)) {
        return c - '0';
    }
    // This is reached only after IsDigitInBase has accepted c. OR-ing 0x20 folds an upper-case hex
    // letter to lower case, so 'F' and 'f' both give 15.
    return (c | 0x20) - 'a' + 10;
}

}  // namespace

toScanner::toScanner() : window_(1, kLineEnd) {}

toScanner::~toScanner() {
    Close();
}

void toScanner::Open(const char* path) {
    // Closing first lets one scanner open several files in turn without keeping the previous
    // handle.
    Close();
    file_ = std::fopen(path, "r");
    if (file_ == nullptr) {
        FatalExitf(1, "No file %s\n", path);
    }
    // The line end that stands before the first line makes the first line number 1.
    window_.assign(1, kLineEnd);
    index_ = symbolStart_ = lineStart_ = lastLineEnd_ = 0;
    atEnd_ = false;
    lineNumber_ = 0;
}

void toScanner::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

int toScanner::EnterKeyword(std::string_view name) {
    // Entering a name twice gives the same entry, so highestKeyword_ only grows when the symbol is
    // larger.
    const int symbol = idents_.MakeIdent(name) + kKeywordBase;
    if (symbol > highestKeyword_) {
        highestKeyword_ = symbol;
    }
    return symbol;
}

void toScanner::SetStringTarget(char* buffer, size_t capacity) {
    // The target is used by the next ScanString only, which then resets it to the internal buffer.
    assert(buffer != nullptr);
    stringTarget_ = buffer;
    stringCapacity_ = capacity;
}

void toScanner::ResetStringTarget() {
    stringTarget_ = stringBuffer_;
    stringCapacity_ = kStringCapacity;
}

int toScanner::Ch() const {
    // Scanning stops at every line end and the window always ends with the last one read, so the
    // index never runs past it; this only guards that.
    if (index_ >= window_.size()) {
        FatalExit("Scanner buffer overflow!\n");
    }
    return static_cast<unsigned char>(window_[index_]);
}

bool toScanner::GetBuffer() {
    // Keep the unfinished line, then read blocks until one finishes it: a line longer than a block is
    // read whole.
    window_.erase(0, lastLineEnd_ + 1);
    index_ = 0;
    for (;;) {
        char block[kBlockSize];
        // Without an open file this counts as end of file, so GetSym reports kEof instead of
        // reading.
        const size_t count = file_ != nullptr ? std::fread(block, 1, sizeof block, file_) : 0;
        if (count == 0) {
            // A last line that the file does not end with a line end is still a line: an editor that
            // leaves it off must not make the last setting vanish without a word.
            if (window_.empty()) {
                // Nothing is left over, so the file is exhausted. The call after the added final
                // line end also ends here, because that line is erased first.
                return false;
            }
            window_.push_back(kLineEnd);
            lastLineEnd_ = window_.size() - 1;
            return true;
        }
        const size_t old = window_.size();
        window_.append(block, count);
        // Only the new bytes can hold a line end: the kept part has none.
        for (size_t i = window_.size(); i > old; --i) {
            if (window_[i - 1] == kLineEnd) {
                lastLineEnd_ = i - 1;
                return true;
            }
        }
    }
}

bool toScanner::IsLetter(int c) const {
    // The underscore counts as a letter only when the derived scanner sets underscoreInIdents_.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c == '_' && underscoreInIdents_);
}

bool toScanner::IsDigitInBase(int c, int base) {
    if (IsDecimalDigit(c)) {
        return true;
    }
    // In base 10, and in the octal escapes that ask with base 10, the digits 8 and 9 are also
    // accepted. ScanEscape rejects them afterwards.
    return base == 16 && ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'));
}

bool toScanner::IsDecimalSeparator(int c) const {
    // With commaNotDecimal_ unset, "3,5" is the real 3.5 and not 3, a comma, 5.
    return c == '.' || (c == ',' && !commaNotDecimal_);
}

void toScanner::GetSym() {
    // Clearing both values first means a non-identifier symbol always leaves IdentValue at 0.
    symbol_ = kNull;
    identValue_ = 0;
    if (atEnd_) {
        symbol_ = kEof;
        return;
    }
    for (;;) {
        while (Ch() == ' ') {
            Step();
        }
        symbolStart_ = index_;
        const int c = Ch();
        if (IsLetter(c)) {
            ScanIdent();
            return;
        }
        if (IsDecimalDigit(c)) {
            // An unsigned number goes through the same path as a signed one, with the sign '+'.
            ScanNumber('+');
            return;
        }
        switch (c) {
            case kLineEnd:
                ++lineNumber_;
                // Only the last line end in the window needs a refill. Any earlier one is simply
                // stepped over, since the next line is already in the window.
                if (index_ == lastLineEnd_) {
                    if (!GetBuffer()) {
                        atEnd_ = true;
                        // An empty file ends here on the first call, with the line number at 1.
                        lineStart_ = symbolStart_ = index_;
                        symbol_ = kEof;
                        return;
                    }
                } else {
                    Step();
                }
                // The new line begins after the line end, or at index 0 after a refill, so
                // ShowErrorPosition and the caret column count from here.
                lineStart_ = index_;
                continue;
            // Carriage returns are skipped anywhere outside strings, so CR LF files scan like LF
            // files.
            case '\r':
                Step();
                continue;
            case kCtrlZ:
                symbol_ = kEof;  // the index stays: every further call answers the end again
                return;
            case '"':
                ScanString('"', kDoubleQuoted);
                return;
            case '\'':
                ScanString('\'', kSingleQuoted);
                return;
            case '#':
                if (hashComments_) {
                    // SkipLine stops on the line end without consuming it, so the loop still
                    // counts the line and refills the window when needed.
                    SkipLine();
                    continue;
                }
                Step();
                symbol_ = kHash;
                return;
            case '%':
                if (percentComments_) {
                    SkipLine();
                    continue;
                }
                Step();
                symbol_ = kPercent;
                return;
            case '+':
            case '-':
                Step();
                // A sign directly before a digit belongs to the number. "a-1" therefore scans as
                // an identifier and the integer -1, never as a minus.
                if (IsDecimalDigit(Ch())) {
                    ScanNumber(static_cast<char>(c));
                } else {
                    symbol_ = c == '+' ? kPlus : kMinus;
                }
                return;
            case ':':
                Step();
                if (Ch() == '=') {
                    Step();
                    symbol_ = kAssign;
                } else {
                    symbol_ = kColon;
                }
                return;
            case '\\':
                // A backslash starts an identifier that keeps the backslash in its name. A lone
                // backslash becomes kBackslash in ScanIdent.
                ScanIdent();
                return;
            default:
                break;
        }
        Step();
        // Step has already moved past c, so an illegal character is consumed and the loop goes on
        // with the next symbol.
        if (const int single = SingleSymbol(c); single != kNull) {
            symbol_ = single;
            return;
        }
        // Reported and skipped; it is not counted as an error.
        ShowErrorPosition();
        DebugPrintf("Illegal character found in input file!\n\n");
    }
}

void toScanner::ScanIdent() {
    char text[kMaxIdentLength];
    size_t length = 0;
    bool cut = false;
    // Characters beyond the limit are still stepped over, so the tail of a long name is dropped
    // and does not become a new symbol.
    auto take = [&](int c) {
        if (length < sizeof text) {
            text[length++] = static_cast<char>(c);
        } else {
            cut = true;
        }
        Step();
    };
    if (Ch() == '\\') {
        take('\\');
    }
    // Digits belong to an identifier only when digitsInIdents_ is set, and even then never as its
    // first character, because GetSym sends a leading digit to ScanNumber.
    for (int c = Ch(); IsLetter(c) || (digitsInIdents_ && IsDecimalDigit(c)); c = Ch()) {
        take(c);
    }
    if (length == 1 && text[0] == '\\') {
        symbol_ = kBackslash;
        return;
    }
    const int entry = idents_.MakeIdent(std::string_view(text, length)) + kKeywordBase;
    // Keyword symbols run from kKeywordBase up to highestKeyword_, so any name whose symbol lies
    // above that range is reported as kIdent, with its entry in IdentValue.
    if (entry <= highestKeyword_) {
        symbol_ = entry;
    } else {
        symbol_ = kIdent;
        identValue_ = entry;
    }
    if (cut) {
        char message[80];
        std::snprintf(message, sizeof message, "Identifier too long: cut to %u characters!", kMaxIdentLength);
        ScanError(message);
    }
}

void toScanner::ScanNumber(char sign) {
    symbol_ = kIntConst;
    int base = 10;
    if (Ch() == '0') {
        Step();
        // A leading "0x" or "0X" switches to base 16, and "0x" with no digits after it gives 0. A
        // plain leading zero stays decimal, so "010" is 10.
        if (Ch() == 'x' || Ch() == 'X') {
            Step();
            base = 16;
        }
    }
    // Unsigned arithmetic wraps without undefined behaviour; the value is then taken as a 32-bit int.
    unsigned value = 0;
    while (IsDigitInBase(Ch(), base)) {
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(Ch()));
        Step();
    }
    intValue_ = static_cast<int>(value);
    // The fraction is added to the integer part, so "3.25" gives intValue_ 3 and realValue_ 3.25.
    realValue_ = intValue_;
    if (IsDecimalSeparator(Ch())) {
        symbol_ = kRealConst;
        Step();
        // Digits beyond what a double can tell apart change nothing; they are read and dropped.
        double numerator = 0;
        double denominator = 1;
        for (int digits = 0; IsDecimalDigit(Ch()); ++digits) {
            // Eighteen digits keep the denominator at most 1e18, and the remaining digits are only
            // stepped over.
            if (digits < 18) {
                numerator = numerator * 10 + DigitValue(Ch());
                denominator *= 10;
            }
            Step();
        }
        realValue_ += numerator / denominator;
    }
    if (sign == '-') {
        // The negation also wraps as unsigned. For "-3.25" the result is intValue_ -3 and
        // realValue_ -3.25.
        intValue_ = static_cast<int>(0u - static_cast<unsigned>(intValue_));
        realValue_ = -realValue_;
    }
}

void toScanner::ScanEscape(std::string& out) {
    const int c = Ch();
    switch (c) {
        case '"':
        case '\'':
        case '\\':
            out += static_cast<char>(c);
            Step();
            return;
        case 'n':
            // The escape \n yields two bytes, a carriage return and a line feed.
            out += "\r\n";
            Step();
            return;
        case kLineEnd:
        case '\r':
            // Nothing is consumed here, so ScanString then sees the line end and stops the
            // program.
            return;  // the string does not close on its line: the caller stops
        default:
            break;
    }
    if (c == 'x' || IsDecimalDigit(c)) {
        // "\x" takes up to two hexadecimal digits, a digit starts up to three octal ones.
        const bool hex = c == 'x';
        if (hex) {
            Step();
        }
        const int base = hex ? 16 : 8;
        const int most = hex ? 2 : 3;
        unsigned value = 0;
        int digits = 0;
        bool valid = true;
        // Octal digits are looked for as decimal ones, so "\9" reads the 9 but is rejected as not
        // below base 8.
        for (; digits < most && IsDigitInBase(Ch(), hex ? 16 : 10); ++digits) {
            const int digit = DigitValue(Ch());
            valid = valid && digit < base;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            Step();
        }
        // Examples: "\x41" gives the byte 65 and "\101" gives 65 too, while "\400" (256), a bare
        // "\x" and "\9" are reported as illegal and append nothing.
        if (digits > 0 && valid && value <= 255) {
            out += static_cast<char>(value);
        } else {
            ScanError("Illegal escape sequence in string!");
        }
        return;
    }
    // An unknown escape keeps both characters, so "\t" stays a backslash followed by a t.
    out += '\\';
    out += static_cast<char>(c);
    Step();
}

void toScanner::ScanString(char quote, int symbol) {
    symbol_ = symbol;
    std::string text;
    if (!stripQuotes_) {
        text += quote;
    }
    // This steps past the opening quote. The closing quote is stepped over after the loop.
    Step();
    for (;;) {
        const int c = Ch();
        if (c == kLineEnd || c == '\r') {
            // A string must close on its own line.
            FatalExit("Error 102\n\n");
        }
        // Only the same quote ends the string, so a single-quoted string may contain double quotes
        // and the other way round.
        if (c == static_cast<unsigned char>(quote)) {
            break;
        }
        Step();
        if (c == '\\') {
            ScanEscape(text);
        } else {
            text += static_cast<char>(c);
        }
    }
    Step();
    if (!stripQuotes_) {
        text += quote;
    }
    // The size passed includes the terminator, so a string of exactly the target's capacity still
    // fits.
    const bool fits = copyTerminated(stringTarget_, stringCapacity_ + 1, text);
    // The capacity is saved before ResetStringTarget sets it back to 511, so the message names the
    // size of the buffer that cut the string.
    const size_t capacity = stringCapacity_;
    if (stringTarget_ != stringBuffer_) {
        // Copying into the internal buffer as well keeps StringText on the last string even when
        // it went to a caller's buffer.
        copyTerminated(stringBuffer_, text);
    }
    ResetStringTarget();
    if (!fits) {
        char message[80];
        std::snprintf(message, sizeof message, "String too long: cut to %zu characters!", capacity);
        ScanError(message);
    }
}

void toScanner::SkipLine() {
    while (Ch() != kLineEnd) {
        Step();
    }
}

void toScanner::ScanError(const char* message) {
    // The position is shown before the message. Derived scanners override this to count the error.
    ShowErrorPosition();
    DebugPrintf("\n       %s\n", message);
}

void toScanner::ShowErrorPosition() const {
    // A line of any length is read, but at most kEchoLength of it is shown: every error on a very
    // long line would repeat all of it.
    const char* line = window_.data() + lineStart_;
    // The window always ends with a line end, so the memchr usually finds it within the limit.
    // Otherwise the shown text stops at kEchoLength.
    const size_t rest = std::min(window_.size() - lineStart_, kEchoLength);
    const void* lineEnd = std::memchr(line, kLineEnd, rest);
    const size_t shown =
        lineEnd != nullptr ? static_cast<size_t>(static_cast<const char*>(lineEnd) - line) : rest;
    // At end of file lineStart_ and symbolStart_ are equal, which gives column 0.
    const size_t offset = symbolStart_ > lineStart_ ? symbolStart_ - lineStart_ : 0;
    const int column = static_cast<int>(std::min<size_t>(offset, INT_MAX));
    DebugPrintf("%.*s\n", static_cast<int>(shown), line);
    if (offset <= kEchoLength) {
        // The caret is printed after column blanks. For example, a symbol at offset 5 prints five
        // blanks and then "^", and no caret is printed beyond the shown text.
        DebugPrintf("%*s^\n", column, "");
    }
    DebugPrintf(".l %i  (.c %i)\n", lineNumber_, column);
    DebugPrintf("\n");
}

void toScanner::PrintSymbol(int symbol) const {
    if (const char* quoted = QuotedName(symbol)) {
        DebugPrintf("%s", quoted);
        return;
    }
    switch (symbol) {
        case kNull:
            DebugPrintf("null     ");
            return;
        case kCommand:
            DebugPrintf("command  %s", stringBuffer_);
            return;
        case kRealConst:
            DebugPrintf("real const %5.5f ", realValue_);
            return;
        case kIntConst:
            DebugPrintf("int const %5i ", intValue_);
            return;
        case kSingleQuoted:
            DebugPrintf("string ' %s ", stringBuffer_);
            return;
        case kDoubleQuoted:
            DebugPrintf("string \" %s ", stringBuffer_);
            return;
        case kIdent:
            DebugPrintf("<ident>  ");
            return;
        case kEof:
            DebugPrintf("<eof>    ");
            return;
        default:
            break;
    }
    // A symbol within the keyword range prints its number and its entered name. Any other number
    // is shown as an unknown keyword.
    if (symbol > kKeywordBase && symbol <= highestKeyword_) {
        DebugPrintf("sym= %4i  ", symbol);
        idents_.PrintIdent(symbol - kKeywordBase);
        DebugPrintf(" ");
        return;
    }
    DebugPrintf("sym= %4i ????? Keyword ????? ", symbol);
}
