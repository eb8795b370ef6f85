#pragma once
// How the vocabulary files put their tables into the stores: a plain run of PutString calls in
// ascending id order.
#include <cstddef>

#include "model/text/strstore.h"

struct ReportText {
    unsigned id;
    const char* text;
};

// A list of names: the text at position i gets the id i + 1.
template <size_t N>
void PutNames(toRolStrStore& store, const char* const (&names)[N]) {
    for (size_t i = 0; i < N; ++i) {
        store.PutString(static_cast<unsigned>(i + 1), names[i]);
    }
}

template <size_t N>
void PutReportTexts(toStrStore& store, const ReportText (&texts)[N]) {
    for (const ReportText& entry : texts) {
        store.PutString(entry.id, entry.text);
    }
}
