/*
 * Reads the ROLLER.INI configuration with a recursive-descent parser over the scanner's symbols,
 * and puts what it finds into the program's name stores, language text stores and output options.
 * Parse walks the file section by section: each "[name]" picks one section rule. The rule loops
 * over the entries it knows and returns at the first symbol it does not know, and Parse then skips
 * tokens until the next "[". A name list or language list empties its store as soon as its head is
 * read. Values in [printer] and [setinit] are checked for their form and traced, but they are not
 * stored. Errors are traced and counted, and Parse returns the count.
 */
#include "model/text/parseini.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "model/text/rolstatus.h"
#include "model/text/rolstores.h"
#include "platform/sys/debug.h"

namespace {

// The keywords in the order the constructor enters them: each one's symbol is 201 + its position.
const char* const kKeywordNames[] = {
    "printer",   "compulsory", "language", "single",   "dance",  "figures", "original", "set",
    "pattern",   "osp",        "name",     "size",     "normal", "large",   "small",    "tiny",
    "series",    "medium",     "bold",     "shape",    "up",     "slanted", "italic",   "smallcaps",
    "underline", "width",      "on",       "off",      "nlq",    "draft",   "linefeed", "return",
    "formfeed",  "reset",      "beep",     "code",     "ascii",  "din",     "ibm",      "iso",
    "windows",   "tex",        "first",    "second",   "enable", "disable", "font",     "switching",
    "output",    "preskip",    "header",   "compress", "true",   "false",   "setinit",  "dances",
    "style",     "couples",    "solo",     "dances"};
// Ties the table's length to kKeywordCount, so the arithmetic of 201 plus the position holds for
// every keyword.
static_assert(sizeof kKeywordNames / sizeof kKeywordNames[0] == toParseIni::kKeywordCount);

// Their symbols ("dance", "osp" and "width" have no place in the grammar).
enum : int {
    // The table holds "dances" twice. The constructor's assert expects the second entry to get the
    // symbol of the first, so 60 names give 59 symbols and kSolo, the last, is 259.
    kPrinter = 201,
    kCompulsory,
    kLanguage,
    kSingle,
    kDance,
    kFigures,
    kOriginal,
    kSet,
    kPattern,
    kOsp,
    kName,
    kSize,
    kNormal,
    kLarge,
    kSmall,
    kTiny,
    kSeries,
    kMedium,
    kBold,
    kShape,
    kUp,
    kSlanted,
    kItalic,
    kSmallcaps,
    kUnderline,
    kWidth,
    kOn,
    kOff,
    kNlq,
    kDraft,
    kLinefeed,
    kReturn,
    kFormfeed,
    kReset,
    kBeep,
    kCode,
    kAscii,
    kDin,
    kIbm,
    kIso,
    kWindows,
    kTex,
    kFirst,
    kSecond,
    kEnable,
    kDisable,
    kFont,
    kSwitching,
    kOutput,
    kPreskip,
    kHeader,
    kCompress,
    kTrue,
    kFalse,
    kSetinit,
    kDances,
    kStyle,
    kCouples,
    kSolo,
};
static_assert(kSolo == 259);

// A linear search, fine for sets of at most seven symbols.
bool IsOneOf(int symbol, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), symbol) != set.end();
}

// Capacity of a string value; the "setinit" code holds less.
constexpr size_t kValueCapacity = 255;
constexpr size_t kInitCodeCapacity = 63;

}  // namespace

toParseIni::toParseIni() {
    SetPercentComments(false);
    SetHashComments(true);
    SetStripQuotes();
    // The order must match the enum above, because each keyword's symbol follows from its
    // position.
    for (int i = 0; i < kKeywordCount; ++i) {
        keywords_[i] = EnterKeyword(kKeywordNames[i]);
    }
    assert(keywords_[0] == kPrinter && keywords_[kKeywordCount - 1] == kDances);
}

int toParseIni::Parse(const char* path) {
    Open(path);
    // Reads the first look-ahead symbol; every rule below expects Symbol() to hold the current,
    // still unused token.
    GetSym();
    BeginParse();
    while (Symbol() != kEof) {
        // A stray token is reported and dropped, one at a time, until a "[" or the end of the
        // file.
        if (Symbol() != kLeftBracket) {
            ErrorExpected(kLeftBracket, Symbol(), "Skipping this token!");
            GetSym();
            continue;
        }
        GetSym();
        const int section = Symbol();
        void (toParseIni::*rule)() = nullptr;
        const char* done = nullptr;
        switch (section) {
            case kPrinter:
                rule = &toParseIni::ParsePrinter;
                done = "Section: [printer] done.\n";
                break;
            case kCompulsory:
                rule = &toParseIni::ParseCompulsory;
                done = "Section: [compulsory] done.\n";
                break;
            case kLanguage:
                rule = &toParseIni::ParseLanguage;
                done = "Section: [language] done.\n";
                break;
            case kOutput:
                rule = &toParseIni::ParseOutput;
                done = "Section: [output] done.\n";
                break;
            case kSetinit:
                rule = &toParseIni::ParseSetinit;
                done = "Section: [setinit] done.\n";
                break;
            default:
                // The skipping above goes on from this symbol.
                Error("Expected tokens: printer, compulsory, language, setinit!");
                continue;
        }
        // Steps past the section name. A missing "]" is reported, but the section's rule still
        // runs.
        GetSym();
        Accept(kRightBracket);
        (this->*rule)();
        // Traced after the rule has returned at the first symbol it does not know.
        DebugPrintf("%s", done);
    }
    Close();
    // The returned count includes the scanner's errors, which reach Error through ScanError.
    EndParse();
    return GetErrorCount();
}

// Returns the matched symbol and moves on, or returns kNull and leaves the symbol in place.
// Example: on "bold" with {kMedium, kBold} it returns kBold.
int toParseIni::AcceptOneOf(std::initializer_list<int> words, const char* message) {
    const int word = Symbol();
    if (!IsOneOf(word, words)) {
        Error(message);
        return kNull;
    }
    GetSym();
    return word;
}

void toParseIni::ParsePrinter() {
    char value[kValueCapacity + 1];
    for (;;) {
        const int entry = Symbol();
        // Each of these entries takes "= string;"; the value is traced and then dropped.
        if (entry == kName || IsOneOf(entry, {kNlq, kDraft, kLinefeed, kReturn, kFormfeed, kReset, kBeep})) {
            GetSym();
            ReadStringValue(value, kValueCapacity);
        } else if (entry == kSize) {
            GetSym();
            AcceptOneOf({kNormal, kLarge, kSmall, kTiny}, "Expected tokens: normal, large, small, tiny\n");
        } else if (entry == kSeries) {
            GetSym();
            AcceptOneOf({kMedium, kBold}, "Expected tokens: medium, bold\n");
        } else if (entry == kShape) {
            GetSym();
            AcceptOneOf({kUp, kSlanted, kItalic, kSmallcaps},
                        "Expected tokens: up, slanted, italic, smallcaps\n");
        } else if (entry == kUnderline) {
            // "underline" stands alone, with no value and no semicolon.
            GetSym();
        } else if (entry == kCode) {
            GetSym();
            Accept(kEquals);
            AcceptOneOf({kAscii, kDin, kIbm, kIso, kWindows, kTex},
                        "Tokens expected: ascii, din, ibm, iso, windows, tex.");
            Accept(kSemicolon);
        } else if (entry == kEnable || entry == kDisable) {
            GetSym();
            Accept(kFont);
            Accept(kSwitching);
            Accept(kSemicolon);
        } else {
            return;
        }
    }
}

void toParseIni::ParseCompulsory() {
    // Each list is built once and pairs the store's clear action, its put action and the trace of
    // its count.
    static const NameList kSingleFigures = {&toParseIni::ClearSingleFigures, &toParseIni::PutSingleFigure,
                                            "%i Single Compulsory Figures.\n"};
    static const NameList kCompulsoryDances = {&toParseIni::ClearCompulsoryDances,
                                               &toParseIni::PutCompulsoryDance,
                                               "%i Dance Compulsory Figures.\n"};
    static const NameList kOriginalSetPattern = {&toParseIni::ClearOriginalSetPattern,
                                                 &toParseIni::PutOriginalSetPattern,
                                                 "%i Dance Original Set Pattern .\n"};
    static const NameList kOriginalDances = {&toParseIni::ClearOriginalDances, &toParseIni::PutOriginalDance,
                                             "%i Original Dance .\n"};
    static const NameList kCouplesStyleDances = {&toParseIni::ClearCouplesStyleDances,
                                                 &toParseIni::PutCouplesStyleDance,
                                                 "%i Couples Style Dance Dance .\n"};
    static const NameList kSoloStyleDances = {
        &toParseIni::ClearSoloStyleDances, &toParseIni::PutSoloStyleDance, "%i Solo Style Dance Dance .\n"};
    for (;;) {
        // Loops while the symbol begins a list; any other symbol returns control to Parse.
        switch (Symbol()) {
            case kSingle:
                GetSym();
                Accept(kFigures);
                ParseNameList(kSingleFigures);
                break;
            case kCompulsory:
                GetSym();
                Accept(kDances);
                ParseNameList(kCompulsoryDances);
                break;
            case kOriginal:
                GetSym();
                // After "original" comes "set pattern dances", or "dances", or nothing at all.
                if (Symbol() == kSet) {
                    GetSym();
                    Accept(kPattern);
                    Accept(kDances);
                    ParseNameList(kOriginalSetPattern);
                } else if (Symbol() == kDances) {
                    GetSym();
                    ParseNameList(kOriginalDances);
                } else if (Symbol() != kCouples && Symbol() != kSolo) {
                    // "couples" and "solo" begin their own list on the next round.
                    Error("Syntax error while parse compulsory section.");
                }
                break;
            case kCouples:
                GetSym();
                Accept(kStyle);
                Accept(kDances);
                ParseNameList(kCouplesStyleDances);
                break;
            case kSolo:
                GetSym();
                Accept(kStyle);
                Accept(kDances);
                ParseNameList(kSoloStyleDances);
                break;
            default:
                return;
        }
    }
}

void toParseIni::ParseNameList(const NameList& list) {
    // Once the head is read the built-in names are gone, whatever follows.
    (this->*list.clear)();
    Accept(kEquals);
    Accept(kLeftBrace);
    int correct = 0;
    char text[kValueCapacity + 1];
    while (Symbol() == kIntConst) {
        const int id = IntValue();
        // Ids must run 1,2,3,... Example 1,2,4,3: the 4 is reported because 3 was due, then the 3
        // counts, so the trace says 3 while all four texts are stored.
        if (id != correct + 1) {
            ShowErrorPosition();
            DebugPrintf("ERROR: Expected <int const> has to have the value %i.\n", correct + 1);
            DebugPrintf("       And not the value %i.\n", id);
            CountError();
        } else {
            ++correct;
        }
        GetSym();
        ReadStringValue(text, kValueCapacity);
        // Stored under the id read, right or wrong: the store's highest id follows the file.
        (this->*list.put)(id, text);
    }
    // Called before the closing brace is checked, so it runs even when "}" is missing.
    EndNameList();
    DebugPrintf(list.countTrace, correct);
    Accept(kRightBrace);
    Accept(kSemicolon);
}

void toParseIni::ParseLanguage() {
    bool defined[2] = {false, false};
    char text[kValueCapacity + 1];
    while (Symbol() == kFirst || Symbol() == kSecond) {
        const bool second = Symbol() == kSecond;
        // The bool indexes the array: false is the first language, true the second. A repeated
        // list is reported and then replaces the earlier texts.
        if (defined[second]) {
            Error(second ? "Strings for the second language already defined."
                         : "Strings for the first language already defined.");
        }
        defined[second] = true;
        GetSym();
        // The default texts stay: they are the last fall-back of every lookup.
        if (second) {
            ClearSecondLanguage();
        } else {
            ClearFirstLanguage();
        }
        Accept(kEquals);
        Accept(kLeftBrace);
        int largest = 0;
        while (Symbol() == kIntConst) {
            const int id = IntValue();
            // Ids must rise: a 5 after a 7 is reported, and largest stays 7.
            if (id <= largest) {
                // Reported, not counted: the text is stored all the same.
                ShowErrorPosition();
                DebugPrintf("ERROR: Expected <int const> has to have a value greater %i.\n", largest);
                DebugPrintf("       And not the value %i.\n", id);
            }
            largest = std::max(largest, id);
            GetSym();
            ReadStringValue(text, kValueCapacity);
            if (second) {
                PutSecondLanguageText(id, text);
            } else {
                PutFirstLanguageText(id, text);
            }
        }
        Accept(kRightBrace);
        Accept(kSemicolon);
        // Runs after each language list, once its closing tokens have been matched.
        EndLanguageList();
    }
}

void toParseIni::ReadSwitch(int yes, int no, const char* message, void (toParseIni::*set)(bool)) {
    Accept(kEquals);
    const int word = AcceptOneOf({yes, no}, message);
    // The setter runs only when one of the two words matched, so a wrong word leaves the option as
    // it was.
    if (word != kNull) {
        (this->*set)(word == yes);
    }
    Accept(kSemicolon);
}

void toParseIni::ParseOutput() {
    // BeginOutput and EndOutput bracket the entries, and the setters run between them.
    BeginOutput();
    for (;;) {
        if (Symbol() == kPreskip) {
            GetSym();
            int preskip = 0;
            // A missing integer gives 0, and that 0 is still set as the preskip.
            ReadIntValue(&preskip);
            SetPreskip(preskip);
        } else if (Symbol() == kHeader) {
            GetSym();
            ReadSwitch(kOn, kOff, "Expected tokens: on, off.\n", &toParseIni::SetHeader);
        } else if (Symbol() == kCompress) {
            GetSym();
            ReadSwitch(kTrue, kFalse, "Expected tokens: true, false.\n", &toParseIni::SetCompress);
        } else {
            break;
        }
    }
    EndOutput();
}

void toParseIni::ParseSetinit() {
    if (Symbol() == kCode) {
        GetSym();
        char code[kInitCodeCapacity + 1];
        // At most 63 characters go into code; it is traced and not kept.
        ReadStringValue(code, kInitCodeCapacity);
    }
}

void toParseIni::ReadStringValue(char* out, size_t capacity) {
    out[0] = '\0';
    // The string after "=" is read straight into out, and only that one: out belongs to the caller,
    // and a later string must not land there.
    SetStringTarget(out, capacity);
    Accept(kEquals);
    ResetStringTarget();
    // The string symbol is current now and its text is already in out, so all that is left is to
    // step past it.
    if (Symbol() == kSingleQuoted || Symbol() == kDoubleQuoted) {
        GetSym();
    } else {
        Error("Expected token: <string const>.");
        // A token that is not a string is skipped unless it is the semicolon, so the Accept below
        // can still close the entry; out stays empty.
        if (Symbol() != kSemicolon) {
            GetSym();
        }
    }
    Accept(kSemicolon);
    DebugPrintf("FOUND: %s\n", out);
}

void toParseIni::ReadIntValue(int* out) {
    Accept(kEquals);
    *out = 0;
    // Without an integer the value is 0, and the token is skipped unless it is the semicolon.
    if (Symbol() == kIntConst) {
        *out = IntValue();
        GetSym();
    } else {
        Error("Expected token: <int const>.");
        if (Symbol() != kSemicolon) {
            GetSym();
        }
    }
    Accept(kSemicolon);
    DebugPrintf("FOUND INT: %d\n", *out);
}

// ---- Actions: the program's stores and output options ---------------------------------------------

void toParseIni::ClearSingleFigures() {
    SingleFigureNames.Clear();
}
void toParseIni::ClearCompulsoryDances() {
    CompulsoryDanceNames.Clear();
}
void toParseIni::ClearOriginalSetPattern() {
    OriginalSetPatternNames.Clear();
}
void toParseIni::ClearOriginalDances() {
    OriginalDanceNames.Clear();
}
void toParseIni::ClearSoloStyleDances() {
    SoloStyleDanceNames.Clear();
}
void toParseIni::ClearCouplesStyleDances() {
    CouplesStyleDanceNames.Clear();
}
void toParseIni::ClearFirstLanguage() {
    FirstLanguageReportTexts.Clear();
}
void toParseIni::ClearSecondLanguage() {
    SecondLanguageReportTexts.Clear();
}

// An id outside the store's slots ends the program with the store's range message; a negative id
// is shown as it was written.
void toParseIni::PutSingleFigure(int id, const char* text) {
    SingleFigureNames.PutString(static_cast<unsigned>(id), text);
}
void toParseIni::PutCompulsoryDance(int id, const char* text) {
    CompulsoryDanceNames.PutString(static_cast<unsigned>(id), text);
}
void toParseIni::PutOriginalSetPattern(int id, const char* text) {
    OriginalSetPatternNames.PutString(static_cast<unsigned>(id), text);
}
void toParseIni::PutOriginalDance(int id, const char* text) {
    OriginalDanceNames.PutString(static_cast<unsigned>(id), text);
}
void toParseIni::PutSoloStyleDance(int id, const char* text) {
    SoloStyleDanceNames.PutString(static_cast<unsigned>(id), text);
}
void toParseIni::PutCouplesStyleDance(int id, const char* text) {
    CouplesStyleDanceNames.PutString(static_cast<unsigned>(id), text);
}
void toParseIni::PutFirstLanguageText(int id, const char* text) {
    FirstLanguageReportTexts.PutString(static_cast<unsigned>(id), text);
}
void toParseIni::PutSecondLanguageText(int id, const char* text) {
    SecondLanguageReportTexts.PutString(static_cast<unsigned>(id), text);
}

void toParseIni::SetPreskip(int preskip) {
    // The preskip is stored as it was read, with no range check here.
    RolStatus.SetPreskip(preskip);
}
void toParseIni::SetHeader(bool header) {
    RolStatus.SetHeader(header);
}
void toParseIni::SetCompress(bool compress) {
    RolStatus.SetCompress(compress);
}

void LoadRollerIni(std::string_view path, bool found) {
    const std::string name(path);
    toParseIni parser;
    DebugPrintf("Loading configuration file %s.\n", name.c_str());
    // A missing file only gives a warning, and the stores keep what they held.
    if (!found) {
        DebugPrintf("WARNING: No file %s!\n", name.c_str());
        return;
    }
    // Parse returns the error count; any count above 0 gives one summary line, and nothing is
    // returned to the caller.
    if (parser.Parse(name.c_str()) != 0) {
        DebugPrintf("Errors encountered while parsing file %s!\n", name.c_str());
    }
}
