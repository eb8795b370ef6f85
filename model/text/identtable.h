#pragma once
// The scanner's table of names: every identifier and keyword it has seen, each with a small number
// (its entry index, 1..599) that stays the same for the life of the table. The names live in a string
// pool; a hash of 521 chains finds them again.
#include <string_view>

#include "model/text/strpool.h"

class toIdentTable : public toStrPool {
  public:
    // Entries 1..kMaxEntries; the next new name ends the program.
    static constexpr int kMaxEntries = 599;
    // The longest name the table tells apart; a longer one is cut to this length.
    static constexpr unsigned kMaxNameLength = 127;
    static constexpr int kChains = 521;

    toIdentTable();

    // The entry index of the name, entering it when it is new. A full table ends the program with
    // status 1 ("Hash table overflow ...").
    int MakeIdent(std::string_view name);

    // Writes the entry's name to the debug trace.
    void PrintIdent(int index) const;

    int GetEntryCount() const { return count_; }

    // The chain a name belongs to, 0..520 (bytes taken as unsigned).
    static int Hash(std::string_view name);

  private:
    struct Entry {
        unsigned handle = 0;       // the name in the pool
        unsigned char length = 0;  // its length
        int next = 0;              // the next entry of the same chain, 0 at the end
    };

    Entry entries_[kMaxEntries + 1];  // entry 0 is never used
    int count_ = 0;
    int heads_[kChains] = {};
};
