/*
 * Maps names to entry numbers that never change, through a chained hash table whose names live in
 * the inherited string pool. MakeIdent cuts the name, hashes it and walks its chain; when no entry
 * matches, it appends a new entry and puts it at the head of that chain.
 */
#include "model/text/identtable.h"

#include "platform/sys/fatal.h"

// The name pool starts with 2048 bytes.
toIdentTable::toIdentTable() : toStrPool(2048) {}

int toIdentTable::Hash(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    // Bytes from 128 up would make a signed sum negative and the chain index with it.
    unsigned h = static_cast<unsigned char>(name[0]);
    for (size_t i = 1; i < name.size(); ++i) {
        // h is reduced at every step, so 16*h plus a byte stays far below overflow. Example: "ab"
        // gives 97, then (98+1552)%521 = 87.
        h = (static_cast<unsigned char>(name[i]) + 16 * h) % kChains;
    }
    return static_cast<int>(h % kChains);
}

int toIdentTable::MakeIdent(std::string_view name) {
    if (name.size() > kMaxNameLength) {
        name = name.substr(0, kMaxNameLength);
    }
    const int chain = Hash(name);
    for (int index = heads_[chain]; index != 0; index = entries_[index].next) {
        // A link past the entries is never followed; it ends the program.
        if (index > kMaxEntries) {
            FatalExit("range check error in IDENTS.toIdentTable.MakeIdent (CurIdent)!\n");
        }
        const Entry& entry = entries_[index];
        // The lengths are compared first, so the byte comparison runs only on names of the same
        // size.
        if (entry.length == name.size() && IsEqual(entry.handle, name)) {
            return index;
        }
    }
    if (count_ + 1 > kMaxEntries) {
        FatalExit("Hash table overflow in UNIT Idents FUNCTION MakeIdent.\n");
    }
    const int index = ++count_;
    Entry& entry = entries_[index];
    entry.handle = PutString(name);
    entry.length = static_cast<unsigned char>(name.size());
    // A new entry goes to the head of its chain, so the names entered last are found first.
    entry.next = heads_[chain];
    heads_[chain] = index;
    return index;
}

void toIdentTable::PrintIdent(int index) const {
    if (index >= 1 && index <= count_) {
        PrintString(entries_[index].handle);
    }
}
