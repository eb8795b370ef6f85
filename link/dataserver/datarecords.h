#pragma once
// The records that the scoreboard connection sends, made from copies of the result registers.
//
// The copies are taken under the registers' lock and the records formatted and sent without it, so a
// slow scoreboard never holds up a writer. Texts stay Windows-1252 bytes, the code page the
// scoreboards read; a text field has its control characters and "|" replaced by a blank, so that a
// name can neither end a frame nor shift the fields after it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/registers/registers.h"

// A row of the skating order.
struct OrderLine {
    int skater = 0;
    std::string name;
    std::string nation;
    int startPosition = 0;
};

// A row of the result, or the individual result.
struct ScoreLine {
    int skater = 0;
    std::string name;
    std::string nation;
    int place = 0;
    int tenths = 0;
    int points = 0;  // thousandths
    int sumA = 0;    // thousandths
    int sumB = 0;    // thousandths
    int places[REGISTER_JUDGES] = {};
};

struct ResultCopy {
    int judges = 0;
    std::vector<ScoreLine> rows;
};

struct SkaterCopy {
    std::string eventId;
    int skater = 0;
    std::string name;
    std::string nation;
    int startPosition = 0;
};

struct ResultSkaterCopy {
    std::string eventId;
    int judges = 0;
    ScoreLine line;
};

// Copies of the registers, each taken in one hold of their lock.
std::vector<OrderLine> copySkatingOrder();
ResultCopy copyResult();
SkaterCopy copySkater();
ResultSkaterCopy copyResultSkater();

// The record texts, without the frame bytes.
std::string skatingOrderRecord(const OrderLine& line);             // "STL|..."
std::string resultRecord(const ScoreLine& line, int judges);       // "RES|..."
std::string skaterRecord(const SkaterCopy& skater);                // "SKA|..."
std::string individualResultRecord(const ResultSkaterCopy& copy);  // "IRS|..."

// Thousandths as "12.345", tenths as "12.5"; a negative value carries its sign once ("-1.500",
// "-0.5").
std::string thousandthsText(int value);
std::string tenthsText(int value);
// At most maxChars bytes of a text, control characters and "|" replaced by a blank.
std::string fieldText(std::string_view text, size_t maxChars);

// A request is everything after the first frame start: a command part up to the first "|", the
// segment after it, and the command is the command part up to its first "?". nullopt when any of
// the three is missing.
struct DataRequest {
    std::string command;
    std::string segment;
};
std::optional<DataRequest> parseDataRequest(std::string_view text);
