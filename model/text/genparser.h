#pragma once
// The base of the hand-written parsers: the scanner plus error counting and symbol matching. A
// derived parser holds the grammar and its actions; it reads symbols with GetSym, matches them with
// Accept and reads GetErrorCount at the end. Errors are reported on the debug trace with the position
// of the current symbol and never stop the scan.
#include "model/text/scanner.h"

class toGenericParser : public toScanner {
  public:
    // Reports the error position and the message (when not empty); counts one error.
    void Error(const char* message);

    // Reports that the symbol expected was not the one found, and the message (when not empty);
    // counts one error.
    void ErrorExpected(int expected, int found, const char* message);

    // Reads the next symbol when the current one is symbol; otherwise reports "Syntax Error" and the
    // current symbol stays.
    void Accept(int symbol);

    int GetErrorCount() const { return errorCount_; }

  protected:
    // Counts an error that the derived parser reported in its own words.
    void CountError() { ++errorCount_; }

    // Tokens the scanner had to cut or could not read count as errors.
    void ScanError(const char* message) override { Error(message); }

  private:
    int errorCount_ = 0;
};
