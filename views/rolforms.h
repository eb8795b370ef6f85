#pragma once
// The judges' form types and the catalogue of the forms offered for a competition.
//
// A form type is a number for one printable sheet template of the form filler: its template name, the
// competition part whose skating order it lists and the number of skater lines on one page.
#include "model/records/types.h"

// Types 45 to 48 print one sheet per compulsory figure or dance, each with a sheet title.
constexpr byte kFirstSheetPerFigureForm = 45;
constexpr byte kLastSheetPerFigureForm = 48;
inline bool isSheetPerFigureForm(byte formType) {
    return formType >= kFirstSheetPerFigureForm && formType <= kLastSheetPerFigureForm;
}

// The part the form lists (1 compulsory, 2 short programme, 3 long programme, 0 the type is not
// supported) and its page size in skater lines (16 when the table gives no other).
void getFormTypeInfo(byte formType, int* piSOI, int* piMaxSkPerSheet);

// The template name of the form type in a zero-filled buffer, cut to size - 1 characters; empty for a
// type that is not supported.
void getFormName(byte formType, char* buffer, int size);

constexpr int kRolFormLabelLen = 80;
constexpr int kRolFormsMax = 64;

// One form offered in the dialog's list.
struct sRolFormRec {
    char label[kRolFormLabelLen];  // full when 80 characters long: no terminating zero
    byte formType;
};

// The forms offered for the current competition, in the order they were added.
class cRolForms {
  public:
    cRolForms() { clear(); }

    // Forgets every entry and zero-fills them.
    void clear();

    // Appends an entry (the label cut to 80 characters); does nothing once 64 entries are held.
    void add(const char* label, byte formType);

    int getCount() const { return count_; }

    // Clears the label buffer (size bytes) and the type, each only when given, then copies entry index
    // 0..63 (the label cut to size - 1 characters). An entry not added yet is empty with type 0.
    void getEntry(int index, char* label, int size, byte* formType) const;

  private:
    sRolFormRec entries_[kRolFormsMax];
    int count_;
};
