#pragma once
// The judges' form script ROLLER.SOD: the sheets of one part of a competition, described for the form
// filler that the form launcher starts on it.
//
// Building the text and writing the file are apart: buildSodText gives the script as text with "\n"
// line ends, writeSodText writes it with CR LF line ends through a temporary file that is renamed into
// place, so that a launcher still reading an earlier script never sees half a file. Messages go
// through the notifier (caption "Error").
#include <ctime>
#include <optional>
#include <string>

#include "model/records/types.h"
#include "views/sodnames.h"

// The file name of the script in the championship folder.
constexpr const char* kSodFileName = "roller.sod";

// Where the script of a championship goes: "roller.sod" in its folder.
std::string sodScriptPath(const std::string& championshipFolder);

// The local date and time that the script's comment block carries.
struct SodTimestamp {
    int year;  // four digits
    int month;
    int day;
    int hour;
    int minute;
    int second;
};
// The local date and time of the moment when; currentSodTimestamp gives that of now.
SodTimestamp sodTimestampAt(std::time_t when);
SodTimestamp currentSodTimestamp();

// What the script is built from: the competition's header, its competitor array (competitor n at
// index n - 1, TMaxTene entries) and the figure and dance names.
struct SodCompetition {
    const tsKda& kda;
    const tsTeilnehmer* competitors;
    const SodNames& names;
};

// Copies in to out (size bytes, zero-filled first) with every double quote written twice; a quote
// whose pair no longer fits is left out with everything after it, and out is always terminated.
void doubleQuotes(const char* pStrIn, char* pStrOut, int size);
std::string doubleQuotes(const std::string& text);

// The script of the form type for the competition, or nothing when it cannot be made: a type that is
// not supported, a compulsory form without figures or sheets (both with a message) and a part whose
// skating order is empty (without one: the caller asks whether the order was entered).
std::optional<std::string> buildSodText(const SodCompetition& competition, byte formType,
                                        const SodTimestamp& now);

// Writes the text to path with CR LF line ends, replacing the file there, and removes any other file
// of the same name in another letter case (a name that leads to the script written stays). False
// after the message "Can't create the file ROLLER.SOD".
bool writeSodText(const std::string& text, const std::string& path);

// Builds and writes the script; true when the file was written.
bool writeSodFile(const SodCompetition& competition, byte formType, const std::string& path,
                  const SodTimestamp& now);

// Why a script was not written. A caller that tells the operator itself writes through writeSodScript,
// which shows no message of its own, and picks its one message by the reason.
enum class SodRefusal {
    None,             // written
    UnsupportedType,  // "Pendrel type is not supported"
    NoFigures,        // a compulsory form of a competition without figures or sheets
    EmptyOrder,       // the form's part has nobody in its skating order (the writer has no text)
    CannotCreate,     // "Can't create the file ROLLER.SOD"
};
// The writer's own message for the reason; empty for None and EmptyOrder.
std::string sodRefusalText(SodRefusal reason);
SodRefusal writeSodScript(const SodCompetition& competition, byte formType, const std::string& path,
                          const SodTimestamp& now);
// The same with the program's name stores and the current local time.
SodRefusal writeSodScript(const tsKda& kda, const tsTeilnehmer* competitors, byte formType,
                          const std::string& path);

// The same with the program's name stores and the local time of now (the clock's unless given).
bool writeSodFile(const tsKda* kda, const tsTeilnehmer* competitors, byte formType, const char* path,
                  std::time_t now = std::time(nullptr));
