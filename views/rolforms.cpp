/*
 * Maps a form type number to its template name, competition part and skater lines per page through
 * one constant table, and keeps the list of forms offered for a competition. Both lookups go
 * through findFormType, a linear search, so an unknown type yields part 0 with 16 lines and an
 * empty name. cRolForms stores up to 64 fixed-width entries: clear zero-fills them, add appends in
 * order, and getEntry reads any slot by index. A slot past the count reads back as an empty label
 * and type 0.
 */
#include "views/rolforms.h"

#include <cassert>
#include <cstring>

#include "platform/text/fixedfield.h"

namespace {

// One table row: the type number callers pass, the template name, the part (1, 2 or 3) and the
// skater lines on one page.
struct FormType {
    byte type;
    const char* name;
    int part;
    int linesPerPage;
};

// Types missing here (0, 6 to 11, 33 to 35, above 96) are not supported.
constexpr FormType kFormTypes[] = {
    {1, "cers_2003_single_compulsory", 1, 16},
    {2, "cers_2003_short_plain", 2, 16},
    {3, "cers_2003_long_plain", 3, 16},
    {4, "cers_2004_dance_compulsory", 2, 16},
    {5, "cers_2004_dance_free_plain", 3, 16},
    {12, "cers_2013_minis_singles_short", 2, 16},
    {13, "cers_2013_espoirs_singles_short", 2, 16},
    {14, "cers_2016_cadet_singles_short", 2, 16},
    {15, "cers_2016_youth_singles_short", 2, 16},
    {16, "cers_2016_junior_singles_short", 2, 16},
    {17, "cers_2016_senior_singles_short", 2, 16},
    {18, "cers_2016_inline_singles_short", 2, 16},
    {19, "cers_2016_cadet_pairs_short", 2, 16},
    {20, "cers_2016_youth_pairs_short", 2, 16},
    {21, "cers_2016_junior_pairs_short", 2, 16},
    {22, "cers_2016_senior_pairs_short", 2, 16},
    {23, "cers_2004_dance_compulsory", 1, 16},
    {24, "cers_2004_dance_free_plain", 3, 16},
    {25, "cers_2003_single_compulsory", 1, 16},
    {26, "cers_2016_singles_long", 3, 16},
    {27, "cers_2016_minis_singles_long", 3, 16},
    {28, "cers_2016_espoirs_singles_long", 3, 16},
    {29, "cers_2016_cadet_singles_long", 3, 16},
    {30, "cers_2016_youth_singles_long", 3, 16},
    {31, "cers_2016_junior_singles_long", 3, 16},
    {32, "cers_2016_senior_singles_long", 3, 16},
    {36, "firs_2016_junior_pairs_short", 2, 16},
    {37, "firs_2016_senior_pairs_short", 2, 16},
    {38, "firs_2016_junior_singles_short", 2, 16},
    {39, "firs_2016_senior_singles_short", 2, 16},
    {40, "firs_2016_dance_compulsory", 1, 16},
    {41, "firs_2004_dance_osp_plain", 2, 16},
    {42, "firs_2016_teamdance_free", 3, 16},
    {43, "firs_2003_singles_compulsory", 1, 16},
    {44, "firs_2012_singles_long", 3, 16},
    {45, "firs_2003_singles_compulsory_32", 1, 32},
    {46, "firs_2003_singles_compulsory_48", 1, 48},
    {47, "firs_2016_dance_compulsory_32", 1, 32},
    {48, "firs_2016_dance_compulsory_48", 1, 48},
    {49, "driv_2009_senior_singles_short", 2, 16},
    {50, "driv_2008_junior_singles_short", 2, 16},
    {51, "driv_2007_youth_singles_short", 2, 16},
    {52, "driv_2007_cadet_singles_short", 2, 16},
    {53, "driv_pairs_short_senior", 2, 16},
    {54, "driv_pairs_short_junior", 2, 16},
    {55, "driv_pairs_short_youth", 2, 16},
    {56, "driv_pairs_short_cadet", 2, 16},
    {57, "firs_2016_precision_long", 3, 16},
    {58, "driv_2009_senior_singles_short", 2, 16},
    {59, "driv_2007_junior_singles_short", 2, 16},
    {60, "driv_2007_youth_singles_short", 2, 16},
    {61, "driv_2007_cadet_singles_short", 2, 16},
    {62, "driv_2007_espoirs_singles_short", 2, 16},
    {63, "firs_2010_dance_od", 2, 16},
    {64, "firs_2004_dance_od_plain", 2, 16},
    {65, "firs_2016_dance_style_plain", 2, 16},
    {66, "firs_2016_dance_style_plain", 2, 16},
    {67, "firs_2012_inline_singles_short", 2, 16},
    {68, "firs_2016_precision_long", 3, 16},
    {69, "cers_2014_precision_long", 3, 16},
    {70, "cers_minis_pairs_promotional_short", 2, 16},
    {71, "cers_espoirs_pairs_promotional_short", 2, 16},
    {72, "cers_cadet_pairs_promotional_short", 2, 16},
    {73, "cers_youth_pairs_promotional_short", 2, 16},
    {74, "cers_junior_pairs_promotional_short", 2, 16},
    {75, "cers_senior_pairs_promotional_short", 2, 16},
    {76, "cers_minis_pairs_promotional_short", 2, 16},
    {77, "cers_espoirs_pairs_promotional_short", 2, 16},
    {78, "cers_cadet_pairs_promotional_short", 2, 16},
    {79, "cers_youth_pairs_promotional_short", 2, 16},
    {80, "cers_junior_pairs_promotional_short", 2, 16},
    {81, "cers_senior_pairs_promotional_short", 2, 16},
    {82, "driv_2010_singles_long", 3, 16},
    {83, "driv_2007_senior_pairs_long", 3, 16},
    {84, "driv_2007_junior_pairs_long", 3, 16},
    {85, "driv_2007_youth_pairs_long", 3, 16},
    {86, "driv_2007_cadet_pairs_long", 3, 16},
    {87, "firs_2012_senior_pairs_long", 3, 16},
    {88, "firs_2012_junior_pairs_long", 3, 16},
    {89, "firs_2016_solodance_free", 3, 16},
    {90, "firs_2016_show_long", 3, 16},
    {91, "cers_2003_long_plain", 3, 16},
    {92, "firs_2003_long_plain", 3, 16},
    {93, "cers_2016_senior_pairs_long", 3, 16},
    {94, "cers_2016_junior_pairs_long", 3, 16},
    {95, "cers_2016_youth_pairs_long", 3, 16},
    {96, "cers_2016_cadet_pairs_long", 3, 16},
};

// Returns the first entry whose type matches, or nullptr. Types are unique in the table, but
// several types share one template name, such as 1 and 25.
const FormType* findFormType(byte formType) {
    for (const FormType& entry : kFormTypes) {
        if (entry.type == formType) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

// The defaults are written first, so an unsupported type still leaves defined outputs. Example:
// type 46 gives part 1 and 48 lines; type 7, absent from the table, gives part 0 and 16 lines.
void getFormTypeInfo(byte formType, int* piSOI, int* piMaxSkPerSheet) {
    assert(piSOI != NULL);
    assert(piMaxSkPerSheet != NULL);
    *piMaxSkPerSheet = 16;
    *piSOI = 0;
    if (const FormType* entry = findFormType(formType)) {
        *piSOI = entry->part;
        *piMaxSkPerSheet = entry->linesPerPage;
    }
}

// A null buffer or a size of zero or less returns at once and leaves the buffer untouched.
void getFormName(byte formType, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return;
    }
    // Zero-filling before the lookup makes an unsupported type leave an empty string, and pads the
    // copied name with zeros up to size.
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (const FormType* entry = findFormType(formType)) {
        copyTerminated(buffer, static_cast<size_t>(size), entry->name);
    }
}

// The whole array is zero-filled, not just the count reset, so getEntry returns an empty label and
// type 0 for slots never added.
void cRolForms::clear() {
    std::memset(entries_, 0, sizeof entries_);
    count_ = 0;
}

void cRolForms::add(const char* label, byte formType) {
    // Once 64 entries are held, further calls are dropped silently. The negative check keeps a bad
    // count from indexing before the array.
    if (count_ < 0 || count_ >= kRolFormsMax) {
        return;
    }
    // A null label is stored as an empty one. writeField fills the 80-byte field, which keeps no
    // terminating zero when the label is 80 characters or longer.
    writeField(entries_[count_].label, label != nullptr ? label : "");
    entries_[count_].formType = formType;
    ++count_;
}

void cRolForms::getEntry(int index, char* label, int size, byte* formType) const {
    // Outputs are cleared before the index check, so each one given holds a defined value even for
    // an index outside 0..63.
    const bool withLabel = label != nullptr && size > 0;
    if (withLabel) {
        std::memset(label, 0, static_cast<size_t>(size));
    }
    if (formType != nullptr) {
        *formType = 0;
    }
    // The bound is the array size, not count_, so slots beyond the count are readable and hold the
    // zeros written by clear.
    if (index < 0 || index >= kRolFormsMax) {
        return;
    }
    if (withLabel) {
        // readField reads the fixed field, which may lack a terminator, and copyTerminated then
        // cuts it to size - 1 characters.
        copyTerminated(label, static_cast<size_t>(size), readField(entries_[index].label));
    }
    if (formType != nullptr) {
        *formType = entries_[index].formType;
    }
}
