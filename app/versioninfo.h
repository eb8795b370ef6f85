#pragma once
// The product's title and credit line, and the version texts that the splash and the about window
// show, built from the program's file version and its build date and time.
#include <string>

// "Scorvane 2022".
void getProductName(std::string& out);
void getCreditLine(std::string& out);

struct TVersionFields {
    std::string version;  // up to the last "." of the version text
    std::string build;    // after the last "."; empty without a "."
    std::string created;  // date, a blank and the time
    // "Version: %s [build %s]" and "Created: %s".
    std::string versionLine() const;
    std::string createdLine() const;
};

// Each text may be null. Every field keeps at most 63 characters.
TVersionFields MakeVersionFields(const char* version, const char* date, const char* time);
