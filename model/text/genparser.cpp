/*
 * Reports parse errors on the debug trace and counts each one. Accept moves the scanner on only
 * when the symbol matches, so after a mismatch the caller's recovery still sees the symbol that
 * did not fit.
 */
#include "model/text/genparser.h"

#include "platform/sys/debug.h"

namespace {

void PrintMessage(const char* message) {
    // A null or empty message prints nothing.
    if (message != nullptr && *message != '\0') {
        DebugPrintf("       %s\n", message);
    }
}

}  // namespace

void toGenericParser::Error(const char* message) {
    ShowErrorPosition();
    DebugPrintf("\n");
    PrintMessage(message);
    ++errorCount_;
}

void toGenericParser::ErrorExpected(int expected, int found, const char* message) {
    ShowErrorPosition();
    DebugPrintf("ERROR: Symbol ");
    PrintSymbol(expected);
    DebugPrintf(" expected, but symbol ");
    PrintSymbol(found);
    DebugPrintf(" found!\n");
    PrintMessage(message);
    ++errorCount_;
}

void toGenericParser::Accept(int symbol) {
    if (Symbol() == symbol) {
        GetSym();
    } else {
        ErrorExpected(symbol, Symbol(), "Syntax Error");
    }
}
