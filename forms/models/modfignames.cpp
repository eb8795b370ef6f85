/*
 * Copies a competition header's compulsory figure or dance numbers and their foot letters into
 * arrays, lets the page edit them by index, and writes them back. When the header holds a short
 * dance, its slot is mirrored into an extra index, CNT_MARKS_COMP, which getDance and setDance
 * reach on their own. cFigGroupTemplates is built once as a function-local static: its constructor
 * walks kTemplates and fills one entry per row with an origin, a title, the figure slots and a
 * display text built from those slots. Its lookups leave outputs untouched, or return 0, for an
 * entry index outside 0..kEntries-1.
 */
#include "forms/models/modfignames.h"

#include <cassert>
#include <cstdio>
#include <string>

#include "forms/models/competitionrecords.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"

namespace {

// load and save both call this. save reads the header as it is at save time, so the extra slot is
// written back only if the short part is still on then.
bool holdsShortDance(const tsKda* pKda) {
    return isDanceCompetition(pKda) && pKda->PartFlags[PART_SHORT] != 0;
}

}  // namespace

void cModFigNames::reset() {
    kind_ = 0;
    for (int i = 0; i < kNames; ++i) {
        figure_[i] = 0;
        foot_[i] = ' ';
    }
    figures_ = 0;
    shortDance_ = false;
    changed_ = 0;
}

void cModFigNames::load(_Competition* pComp) {
    const tsKda* pKda = headerOf(pComp);
    reset();
    figures_ = pKda->CompulsoryCount;
    for (int i = 0; i < CNT_MARKS_COMP; ++i) {
        figure_[i] = pKda->CompulsoryIds[i];
        foot_[i] = pKda->FootLetters[i] == 0 ? ' ' : pKda->FootLetters[i];
    }
    shortDance_ = holdsShortDance(pKda);
    if (shortDance_) {
        // The fourth header slot stays in figure_[CNT_MARKS_COMP - 1] and is also copied to the
        // extra index that getDance reads, so both views start from the same value.
        figure_[CNT_MARKS_COMP] = figure_[CNT_MARKS_COMP - 1];
        foot_[CNT_MARKS_COMP] = foot_[CNT_MARKS_COMP - 1];
    }
    kind_ = pKda->Wettbewerb;
}

void cModFigNames::save(_Competition* pComp) const {
    tsKda* pKda = headerOf(pComp);
    for (int i = 0; i < CNT_MARKS_COMP; ++i) {
        // Only the low 16 bits of the number reach the int16 header field.
        pKda->CompulsoryIds[i] = static_cast<int16>(figure_[i] & 0xFFFF);
        pKda->FootLetters[i] = foot_[i];
    }
    // Without a short part the fourth slot is a fourth compulsory dance and stays one.
    if (holdsShortDance(pKda)) {
        // This runs after the loop has already written figure_[CNT_MARKS_COMP - 1] into that slot.
        // It overwrites that slot with the short dance, so the two steps must stay in this order.
        pKda->CompulsoryIds[CNT_MARKS_COMP - 1] = static_cast<int16>(figure_[CNT_MARKS_COMP] & 0xFFFF);
        pKda->FootLetters[CNT_MARKS_COMP - 1] = foot_[CNT_MARKS_COMP];
    }
}

// inRange limits writes to indexes below both figures_ and CNT_MARKS_COMP. An index outside that
// range is ignored and does not set the changed flag.
void cModFigNames::setFigure(int i, int number) {
    if (inRange(i)) {
        figure_[i] = number;
        changed_ = 1;
    }
}

void cModFigNames::setFoot(int i, char foot) {
    if (inRange(i)) {
        foot_[i] = foot;
        changed_ = 1;
    }
}

// Out-of-range reads return the same values that reset stores, 0 and a blank.
int cModFigNames::getFigure(int i) const {
    return inRange(i) ? figure_[i] : 0;
}

char cModFigNames::getFoot(int i) const {
    return inRange(i) ? foot_[i] : ' ';
}

// This writes the extra index whether or not the header has a short dance; save copies it out only
// when holdsShortDance is true.
void cModFigNames::setDance(int number) {
    figure_[CNT_MARKS_COMP] = number;
    changed_ = 1;
}

// ---- Figure-group templates ---------------------------------------------------------------------

namespace {

struct TemplateFigure {
    int number;
    bool aOnly;
};

struct TemplateDef {
    const char* origin;
    const char* title;
    std::initializer_list<TemplateFigure> figures;
};

// Each row's figure list length becomes its figureCount. setFigureCount and setFigure ignore a
// list longer than kSlots.
const TemplateDef kTemplates[] = {
    {"FIRS", "World Skate Senior Grp 1", {{46, false}, {39, false}, {47, false}}},
    {"FIRS", "World Skate Senior Grp. 2", {{48, false}, {38, false}, {49, false}}},
    {"FIRS", "World Skate Senior Grp. 3", {{50, false}, {39, false}, {51, false}}},
    {"FIRS", "World Skate Senior Grp. 4", {{52, false}, {38, false}, {53, false}}},
    {"FIRS", "World Skate Junior Grp. 1", {{42, false}, {38, false}, {36, false}}},
    {"FIRS", "World Skate Junior Grp. 2", {{43, false}, {31, false}, {40, false}}},
    {"FIRS", "World Skate Junior Grp. 3", {{44, false}, {38, false}, {40, false}}},
    {"FIRS", "World Skate Junior Grp. 4", {{45, false}, {31, false}, {37, false}}},
    {"CERS", "CERS Youth Grp. 1", {{20, false}, {33, false}, {16, true}, {36, false}}},
    {"CERS", "CERS Youth Grp. 2", {{21, false}, {32, false}, {17, true}, {29, false}}},
    {"CERS", "CERS Youth Grp. 3", {{22, false}, {33, false}, {17, true}, {36, false}}},
    {"CERS", "CERS Youth Grp. 4", {{23, false}, {32, false}, {30, false}, {29, false}}},
    {"CERS", "CERS Cadet Grp. 1", {{13, true}, {19, false}, {15, true}, {20, false}}},
    {"CERS", "CERS Cadet Grp. 2", {{18, false}, {21, false}, {30, false}, {28, false}}},
    {"CERS", "CERS Cadet Grp. 3", {{19, false}, {22, false}, {16, true}, {28, false}}},
    {"CERS", "CERS Cadet Grp. 4", {{13, true}, {18, false}, {30, false}, {23, false}}},
    {"CERS", "CERS Espoir Grp. 1", {{10, true}, {19, false}, {14, true}}},
    {"CERS", "CERS Espoir Grp. 2", {{11, true}, {18, false}, {15, true}}},
    {"CERS", "CERS Espoir Grp. 3", {{13, true}, {19, false}, {14, true}}},
    {"CERS", "CERS Minis Grp. 1", {{3, true}, {6, false}, {8, false}}},
    {"CERS", "CERS Minis Grp. 2", {{4, true}, {5, false}, {9, false}}},
    {"TBA", "Template", {{0, false}, {0, false}, {0, false}, {0, false}}},
};

}  // namespace

// The static is built on the first call and is only ever handed out as a const reference.
const cFigGroupTemplates& cFigGroupTemplates::instance() {
    static const cFigGroupTemplates templates;
    return templates;
}

cFigGroupTemplates::cFigGroupTemplates() {
    DebugPrintf("init: sizeof szOrigin: %d\n", static_cast<int>(kOriginSize));
    DebugPrintf("init: sizeof szTitle:  %d\n", static_cast<int>(kTitleSize));
    for (const TemplateDef& def : kTemplates) {
        // The entry index is count_ before the increment at the end of the loop, so rows fill
        // entries 0, 1, 2… in table order.
        const int entry = count_;
        setTitle(entry, def.origin, def.title);
        setFigureCount(entry, static_cast<int>(def.figures.size()));
        int slot = 0;
        for (const TemplateFigure& figure : def.figures) {
            setFigure(entry, slot++, figure.number, figure.aOnly ? 1 : 0);
        }
        // buildText reads figureCount and the slots, so it must run after both have been set.
        buildText(entry);
        ++count_;
    }
}

void cFigGroupTemplates::setTitle(int entry, const char* origin, const char* title) {
    if (!valid(entry)) {
        return;
    }
    DebugPrintf("size of szOrigin: %d\n", static_cast<int>(kOriginSize));
    copyTerminated(entries_[entry].origin, origin);
    copyTerminated(entries_[entry].title, title);
}

void cFigGroupTemplates::setFigureCount(int entry, int count) {
    if (valid(entry) && count >= 0 && count <= kSlots) {
        entries_[entry].figureCount = count;
    }
}

void cFigGroupTemplates::setFigure(int entry, int slot, int number, byte aOnly) {
    if (valid(entry) && slot >= 0 && slot < kSlots) {
        entries_[entry].figures[slot] = {number, aOnly};
    }
}

void cFigGroupTemplates::buildText(int entry) {
    if (!valid(entry)) {
        return;
    }
    Entry& e = entries_[entry];
    std::string text;
    // Each slot gives "number a" when aOnly is set, else "number a/b", with the pieces joined by
    // single spaces. For example, slots (13, a only) and (19, not) give "13 a 19 a/b".
    for (int slot = 0; slot < e.figureCount; ++slot) {
        char piece[24];
        std::snprintf(piece, sizeof piece, e.figures[slot].aOnly ? "%d a" : "%d a/b", e.figures[slot].number);
        if (!text.empty()) {
            text += ' ';
        }
        text += piece;
    }
    copyTerminated(e.text, text);
}

// Either output may be null and is then skipped. An invalid entry leaves both buffers unchanged.
void cFigGroupTemplates::getTitle(int entry, char* origin, size_t originSize, char* title,
                                  size_t titleSize) const {
    if (!valid(entry)) {
        return;
    }
    if (origin != nullptr) {
        copyTerminated(origin, originSize, entries_[entry].origin);
    }
    if (title != nullptr) {
        copyTerminated(title, titleSize, entries_[entry].title);
    }
}

void cFigGroupTemplates::getText(int entry, char* text, size_t size) const {
    if (valid(entry) && text != nullptr) {
        copyTerminated(text, size, entries_[entry].text);
    }
}

int cFigGroupTemplates::getFigureCount(int entry) const {
    return valid(entry) ? entries_[entry].figureCount : 0;
}

// slot is checked against kSlots, not figureCount, so slots past the figure count read the zeroes
// that entries_ was initialised with.
void cFigGroupTemplates::getFigure(int entry, int slot, int* pNumber, byte* pAOnly) const {
    if (!valid(entry) || slot < 0 || slot >= kSlots) {
        return;
    }
    if (pNumber != nullptr) {
        *pNumber = entries_[entry].figures[slot].number;
    }
    if (pAOnly != nullptr) {
        *pAOnly = entries_[entry].figures[slot].aOnly;
    }
}
