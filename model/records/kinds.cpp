// The questions about competition kinds, answered from the table of kinds.
#include "model/records/kinds.h"

#include <cassert>
#include <stdexcept>

namespace {

// The answer for the kind's row; false for a code that is no kind.
template <typename Question>
bool askKind(byte kind, Question question) {
    // findCompetitionKind gives nullptr for codes outside the table, so the question never reads a
    // missing row; kind 200 answers false to every question.
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    return info != nullptr && question(*info);
}

}  // namespace

bool isSingleSkaterKind(byte kind) {
    return askKind(kind, [](const CompetitionKindInfo& k) { return k.entry == KindEntry::SingleSkater; });
}

// Every discipline but free skating counts, so both the till-2015 and the style-dance kinds answer
// true.
bool isDanceKind(byte kind) {
    return askKind(kind,
                   [](const CompetitionKindInfo& k) { return k.discipline != KindDiscipline::FreeSkating; });
}

bool isDanceTill2015Kind(byte kind) {
    return askKind(
        kind, [](const CompetitionKindInfo& k) { return k.discipline == KindDiscipline::DanceTill2015; });
}

bool isStyleDanceKind(byte kind) {
    return askKind(kind,
                   [](const CompetitionKindInfo& k) { return k.discipline == KindDiscipline::StyleDance; });
}

// Only CK_Dance_till_2015 and CK_Dance_new pass both tests; pairs is a couple kind but free
// skating.
bool isCoupleDanceKind(byte kind) {
    return isDanceKind(kind) && isCoupleKind(kind);
}

bool isFreeSkatingKind(byte kind) {
    return askKind(kind,
                   [](const CompetitionKindInfo& k) { return k.discipline == KindDiscipline::FreeSkating; });
}

bool isCoupleKind(byte kind) {
    return askKind(kind, [](const CompetitionKindInfo& k) { return k.entry == KindEntry::Couple; });
}

bool isQuartetKind(byte kind) {
    return askKind(kind, [](const CompetitionKindInfo& k) { return k.entry == KindEntry::Quartet; });
}

bool skatesShortInCompulsoryOrder(byte kind) {
    return askKind(kind, [](const CompetitionKindInfo& k) { return k.shortInCompulsoryOrder; });
}

bool entersPartsByCompetitor(byte kind) {
    return askKind(kind, [](const CompetitionKindInfo& k) { return k.partsByCompetitor; });
}

// Only the pointer is checked; a Wettbewerb byte that is no kind answers false.
bool isSingleSkaterCompetition(const tsKda* pKda) {
    assert(pKda != NULL);
    return isSingleSkaterKind(pKda->Wettbewerb);
}

bool isCoupleDanceCompetition(const tsKda* pKda) {
    assert(pKda != NULL);
    return isCoupleDanceKind(pKda->Wettbewerb);
}

bool isDanceCompetition(const tsKda* pKda) {
    assert(pKda != NULL);
    return isDanceKind(pKda->Wettbewerb);
}

// isDanceKind is false outside the table, so only an in-range code indexes its own row. Every
// other code, including one that is no kind, gets the CK_SoloDance_new row.
const CompetitionKindInfo& shortDanceKindOf(byte kind) {
    return kCompetitionKinds[isDanceKind(kind) ? int{kind} : int{CK_SoloDance_new}];
}

// An unknown code gives 1 line instead of throwing, unlike getMaxGroupSize.
int memberLinesOfKind(int kind) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    return info != nullptr ? info->memberLines : 1;
}

int getMaxGroupSize(int kind) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    if (info == nullptr) {
        throw std::invalid_argument("Unknown competition kind!");
    }
    return info->maxGroupSize;
}

// A new competitor is entered for the compulsory part where the kind has compulsory elements.
void getDefaultCompetitorParts(int kind, byte* pCompulsory, byte* pFree) {
    assert(pCompulsory != NULL && pFree != NULL);
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    if (info == nullptr) {
        throw std::invalid_argument("competition kind is unknown");
    }
    // Only the compulsory flag depends on the kind. For pairs (None) *pCompulsory keeps its old
    // value, for singles (Figures) it becomes 1, and *pFree is set for every known kind.
    if (info->compulsory != CompulsoryElements::None) {
        *pCompulsory = 1;
    }
    *pFree = 1;
}
