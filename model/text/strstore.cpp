/*
 * Gives the string pool numbered slots 1..count. Each slot holds a pool handle, or 0 for no text,
 * so PutString, GetString and HasString map an index to a slot and then to the pool. The
 * out-of-range checks all go through CheckRange, which ends the program. toRolStrStore wraps
 * PutString and Clear to keep the highest index it has stored.
 */
#include "model/text/strstore.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "platform/sys/fatal.h"

toStrStore::toStrStore(unsigned poolSize, unsigned slotCount)
    : toStrPool(poolSize), count_(slotCount), slots_(new (std::nothrow) unsigned[slotCount]()) {
    if (!slots_) {
        FatalExit("Out of memory in STRSTORE.toStrStore.\n");
    }
}

void toStrStore::CheckRange(unsigned index, const char* operation, bool withRange) const {
    if (index >= 1 && index <= count_) {
        return;
    }
    std::string text = std::string("Range check error in STRSTORE.") + operation + ".\n";
    if (withRange) {
        char range[128];
        std::snprintf(range, sizeof range, "%i is expected in the range from %i to %i.\n",
                      static_cast<int>(index), 1, static_cast<int>(count_));
        text += range;
    }
    FatalExit(text.c_str());
}

void toStrStore::PutString(unsigned index, std::string_view text) {
    CheckRange(index, "PutString", true);
    // The pool never hands out handle 0, so 0 can safely mark an empty slot. An empty text adds
    // nothing to the pool.
    slots_[index - 1] = text.empty() ? 0 : toStrPool::PutString(text);
}

void toStrStore::GetString(unsigned index, char* out, size_t size) const {
    CheckRange(index, "GetString", true);
    toStrPool::GetString(slots_[index - 1], out, size);
}

bool toStrStore::HasString(unsigned index) const {
    CheckRange(index, "GetString", false);
    return slots_[index - 1] != 0;
}

void toStrStore::GetHighestIndex(unsigned* out) const {
    if (out == nullptr) {
        return;
    }
    unsigned highest = count_;
    // The scan runs down from the last slot and skips empty ones. For example, with texts in slots
    // 2 and 5 of 10 the result is 5.
    while (highest > 0 && slots_[highest - 1] == 0) {
        --highest;
    }
    *out = highest;
}

void toStrStore::Clear() {
    toStrPool::Clear();
    // Old handles point into the cleared pool, so every slot must be emptied together with it.
    std::fill_n(slots_.get(), count_, 0u);
}

void toRolStrStore::PutString(unsigned index, std::string_view text) {
    toStrStore::PutString(index, text);
    // The index counts even for an empty text, because the base class only empties the slot.
    highestId_ = std::max(highestId_, index);
}

void toRolStrStore::Clear() {
    toStrStore::Clear();
    highestId_ = 0;
}
