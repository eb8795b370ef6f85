#pragma once
// What the program holds of the RollArt judging system's database: its competitions and athletes, in
// two program-wide lists that the synchronisation dialog shows and keeps between its uses.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One RollArt competition. Name and place are the bytes the database stores (UTF-8).
struct RollartCompetition {
    int32_t id = 0;
    std::string name;
    std::string place;
    int32_t segments = 0;
};

// One RollArt athlete. The name is Windows-1252 like every name inside the program; club and country
// are the bytes the database stores (UTF-8).
struct RollartAthlete {
    int32_t id = 0;
    std::string name;
    std::string club;
    std::string country;
};

// The records in the order in which they were appended.
template <class Record>
class RollartList {
  public:
    void clear() { records_.clear(); }
    void append(Record record) { records_.push_back(std::move(record)); }
    // Replaces the whole contents at once.
    void assign(std::vector<Record> records) { records_ = std::move(records); }

    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const Record& operator[](size_t index) const { return records_.at(index); }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

  private:
    std::vector<Record> records_;
};

using RollartCompetitions = RollartList<RollartCompetition>;
using RollartAthletes = RollartList<RollartAthlete>;

// The program-wide lists, empty until the first read; the same list on every call.
RollartCompetitions& getRollartCompetitions();
RollartAthletes& getRollartAthletes();

// The dialog's line of one competition: "%04d %-24s %-20s %02d" of id, name, place and segments. Name
// and place are padded by bytes and never cut, so a long one moves the columns behind it.
std::string formatRollartCompetition(const RollartCompetition& competition);
