#pragma once
// Indexed text tables on top of the string pool.
//
// toStrStore has the slots 1..count, fixed at construction; a slot is empty or holds the handle of
// a non-empty text in the pool. Replacing or emptying a slot keeps the old text's bytes in the pool
// until Clear, so storing the same index again and again fills the pool, and at the 60000-byte limit
// the program ends. Every index outside 1..count ends the program with a range message (status 1).
//
// toRolStrStore also remembers the highest index ever stored since construction or the last Clear,
// also when the text stored there was empty: the name lookups use it as the size of their list.
//
// Both are filled on the GUI thread during start-up and only read afterwards; reading takes no lock.
#include <cstddef>
#include <memory>
#include <string_view>

#include "model/text/strpool.h"

class toStrStore : public toStrPool {
  public:
    // poolSize: the pool's first capacity (a non-zero multiple of 256); slotCount: the number of slots.
    toStrStore(unsigned poolSize, unsigned slotCount);

    // Stores the text in slot index (1..count); an empty text empties the slot.
    void PutString(unsigned index, std::string_view text);

    // Copies the text of slot index (1..count) into out, at most size - 1 characters and a
    // terminator; an empty slot gives an empty text, size 0 writes nothing.
    void GetString(unsigned index, char* out, size_t size) const;

    // True when slot index (1..count) holds a text.
    bool HasString(unsigned index) const;

    // Writes the highest slot number that holds a text (0 when none) into *out; nothing for nullptr.
    void GetHighestIndex(unsigned* out) const;

    // Empties the pool and every slot; the pool's capacity stays.
    void Clear();

    unsigned GetSlotCount() const { return count_; }

  private:
    // Ends the program when index lies outside 1..count; operation names the caller in the message.
    void CheckRange(unsigned index, const char* operation, bool withRange) const;

    unsigned count_;
    std::unique_ptr<unsigned[]> slots_;
};

class toRolStrStore : public toStrStore {
  public:
    using toStrStore::toStrStore;

    // toStrStore::PutString; the highest id becomes index when index is larger.
    void PutString(unsigned index, std::string_view text);

    // toStrStore::Clear; the highest id becomes 0.
    void Clear();

    unsigned GetHighestId() const { return highestId_; }

  private:
    unsigned highestId_ = 0;
};
