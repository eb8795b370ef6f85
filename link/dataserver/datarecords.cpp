/*
 * Builds the scoreboard records from copies of the result registers. Each copy function holds one
 * RegistersLock while it reads a register's entries into zeroed fixed-size char buffers and turns
 * them into strings. The record functions then join those copies into "|"-separated texts without
 * the lock. Every text field passes through fieldText, and every fixed-point number through
 * decimalText. parseDataRequest splits an incoming frame into the command and segment that the
 * server's answer is built from.
 */
#include "link/dataserver/datarecords.h"

#include <cstdlib>

namespace {

// The widths that the records give their texts.
constexpr size_t kNameChars = 127;
constexpr size_t kEventIdChars = 127;
constexpr size_t kNationChars = 63;
// The current-skater record gives its nation far less room than the other records (11 bytes
// against 63).
constexpr size_t kSkaterNationChars = 11;

// Row i of RegisterResult; the caller holds the registers' lock.
ScoreLine resultRow(const RegisterResult& reg, int i) {
    // The name and nation buffers start zeroed, and the strings made from them end at the first
    // zero byte.
    ScoreLine line;
    char name[REGISTER_NAME_SIZE] = {};
    char nation[REGISTER_NATION_SIZE] = {};
    reg.getEntry(i, &line.skater, name, sizeof name, nation, sizeof nation);
    reg.getScores(i, &line.place, &line.tenths, &line.points, &line.sumA, &line.sumB, nullptr, 0, nullptr);
    reg.getPlaces(i, line.places);
    line.name = name;
    line.nation = nation;
    return line;
}

// Place, points, A sum, B sum and the tenths value, then the judges' places for a jury of 3, 5 or 7
// (none for any other jury): the part that results and individual results share.
std::string scoresText(const ScoreLine& line, int judges) {
    std::string text = std::to_string(line.place) + "|" + thousandthsText(line.points) + "|" +
                       thousandthsText(line.sumA) + "|" + thousandthsText(line.sumB) + "|" +
                       tenthsText(line.tenths) + "|";
    if (judges == 3 || judges == 5 || judges == 7) {
        for (int j = 0; j < judges; j++) {
            text += (j == 0 ? "" : "|") + std::to_string(line.places[j]);
        }
    }
    return text;
}

// value / unit with the sign once and `digits` digits of the remainder.
std::string decimalText(int value, long long unit, int digits) {
    // The value is widened before taking its magnitude, so even INT_MIN has a representable
    // absolute value.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::string fraction = std::to_string(magnitude % unit);
    // The remainder is left-padded to `digits` places. For example, 5 thousandths gives "5",
    // padded to "005", so the result reads "0.005". This relies on the remainder always having at
    // most `digits` digits, since unit is 10 to that power in both callers.
    fraction.insert(0, static_cast<size_t>(digits) - fraction.size(), '0');
    // The sign is written on its own because the whole part loses it when it is 0. Tenths -5 has
    // magnitude 5 and gives "-" + "0" + "." + "5".
    return (value < 0 ? "-" : "") + std::to_string(magnitude / unit) + "." + fraction;
}

}  // namespace

std::vector<OrderLine> copySkatingOrder() {
    RegistersLock lock;
    const RegisterSkatingOrder& reg = *getRegisterSkatingOrder();
    // The count is read once under the lock, and the vector is sized to it before the rows are
    // filled.
    std::vector<OrderLine> lines(static_cast<size_t>(reg.getCount()));
    for (size_t i = 0; i < lines.size(); i++) {
        char name[REGISTER_NAME_SIZE] = {};
        char nation[REGISTER_NATION_SIZE] = {};
        reg.getEntry(static_cast<int>(i), &lines[i].skater, name, sizeof name, nation, sizeof nation,
                     &lines[i].startPosition);
        lines[i].name = name;
        lines[i].nation = nation;
    }
    return lines;
}

ResultCopy copyResult() {
    RegistersLock lock;
    const RegisterResult& reg = *getRegisterResult();
    ResultCopy copy;
    copy.judges = reg.getNumberOfJudges();
    for (int i = 0; i < reg.getCount(); i++) {
        copy.rows.push_back(resultRow(reg, i));
    }
    return copy;
}

SkaterCopy copySkater() {
    RegistersLock lock;
    const RegisterSkater& reg = *getRegisterSkater();
    SkaterCopy copy;
    char eventId[REGISTER_EVENT_ID_SIZE] = {};
    char name[REGISTER_NAME_SIZE] = {};
    char nation[REGISTER_NATION_SIZE] = {};
    reg.getEventId(eventId, sizeof eventId);
    reg.getSkater(&copy.skater, name, sizeof name, nation, sizeof nation, &copy.startPosition);
    copy.eventId = eventId;
    copy.name = name;
    copy.nation = nation;
    return copy;
}

ResultSkaterCopy copyResultSkater() {
    RegistersLock lock;
    const RegisterResultSkater& reg = *getRegisterResultSkater();
    ResultSkaterCopy copy;
    char eventId[REGISTER_EVENT_ID_SIZE] = {};
    char name[REGISTER_NAME_SIZE] = {};
    char nation[REGISTER_NATION_SIZE] = {};
    ScoreLine& line = copy.line;
    copy.judges = reg.getNumberOfJudges();
    reg.getEventId(eventId, sizeof eventId);
    reg.getSkater(&line.skater, name, sizeof name, nation, sizeof nation);
    reg.getScores(&line.place, &line.tenths, &line.points, &line.sumA, &line.sumB, nullptr, 0, nullptr);
    reg.getPlaces(line.places);
    copy.eventId = eventId;
    line.name = name;
    line.nation = nation;
    return copy;
}

// Example: skater 12, name "Ann|Lee", nation "GER", start 3 give "STL|12|Ann Lee|GER|3".
std::string skatingOrderRecord(const OrderLine& line) {
    return "STL|" + std::to_string(line.skater) + "|" + fieldText(line.name, kNameChars) + "|" +
           fieldText(line.nation, kNationChars) + "|" + std::to_string(line.startPosition);
}

std::string resultRecord(const ScoreLine& line, int judges) {
    return "RES|" + std::to_string(line.skater) + "|" + fieldText(line.name, kNameChars) + "|" +
           fieldText(line.nation, kNationChars) + "|" + scoresText(line, judges);
}

std::string skaterRecord(const SkaterCopy& skater) {
    return "SKA|" + fieldText(skater.eventId, kEventIdChars) + "|" + std::to_string(skater.skater) + "|" +
           fieldText(skater.name, kNameChars) + "|" + fieldText(skater.nation, kSkaterNationChars) + "|" +
           std::to_string(skater.startPosition);
}

std::string individualResultRecord(const ResultSkaterCopy& copy) {
    const ScoreLine& line = copy.line;
    return "IRS|" + fieldText(copy.eventId, kEventIdChars) + "|" + std::to_string(line.skater) + "|" +
           fieldText(line.name, kNameChars) + "|" + fieldText(line.nation, kNationChars) + "|" +
           scoresText(line, copy.judges);
}

std::string thousandthsText(int value) {
    return decimalText(value, 1000, 3);
}

std::string tenthsText(int value) {
    return decimalText(value, 10, 1);
}

// Truncation counts bytes, and each Windows-1252 character is one byte. The unsigned cast keeps
// bytes of 0x80 and above from comparing as negative, so they survive. Only bytes below 0x20 and
// "|" become blanks.
std::string fieldText(std::string_view text, size_t maxChars) {
    std::string field(text.substr(0, maxChars));
    for (char& c : field) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '|') {
            c = ' ';
        }
    }
    return field;
}

// Example: "\x02STL?1|A" gives command "STL" and segment "A". "\x02STL|A" has no "?" before its
// first bar, so it gives nullopt. Any bytes before the first \x02 are ignored, and the segment
// keeps everything after the first bar.
std::optional<DataRequest> parseDataRequest(std::string_view text) {
    const size_t start = text.find('\x02');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view body = text.substr(start + 1);
    const size_t bar = body.find('|');
    if (bar == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view commandPart = body.substr(0, bar);
    const size_t question = commandPart.find('?');
    if (question == std::string_view::npos) {
        return std::nullopt;
    }
    return DataRequest{std::string(commandPart.substr(0, question)), std::string(body.substr(bar + 1))};
}
