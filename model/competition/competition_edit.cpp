// Clearing marks, jury and skating orders, and deleting a competitor.
#include <cassert>
#include <cstring>

#include "model/competition/competition.h"
#include "model/records/headerfacts.h"

void _Competition::clearPartMarks(int n, int firstLine, int lineCount, const int* sumIndexes, int sumCount) {
    if (n < 0 || n > TMaxTene) {
        return;
    }
    const int first = n == 0 ? 0 : n - 1;
    const int last = n == 0 ? TMaxTene - 1 : n - 1;
    for (int i = first; i <= last; ++i) {
        tsTeilnehmer& tene = pCompetitors_[i];
        for (int line = firstLine; line < firstLine + lineCount; ++line) {
            tene.MarkLines[line] = tsCompMarkLine{};
        }
        for (int k = 0; k < sumCount; ++k) {
            tene.SumLines[sumIndexes[k]] = tsSumLine{};
            tene.Totals[sumIndexes[k]] = 0;
        }
    }
}

// Sum lines and totals by index: result type t is index t - 1.
void _Competition::clearCompulsoryMarks(int n) {
    static const int sums[] = {0, 3, 5};
    clearPartMarks(n, 0, CNT_MARKS_COMP, sums, 3);
}

void _Competition::clearShortMarks(int n) {
    static const int sums[] = {1, 3, 4, 5};
    clearPartMarks(n, 4, 2, sums, 4);
}

void _Competition::clearLongMarks(int n) {
    static const int sums[] = {2, 4, 5};
    clearPartMarks(n, 6, 2, sums, 3);
}

void _Competition::clearMarks(int n) {
    clearCompulsoryMarks(n);
    clearShortMarks(n);
    clearLongMarks(n);
}

void _Competition::clearJury() {
    assert(pKDA_ != NULL);
    pKDA_->JudgeCount = 0;
    pKDA_->Referee = tsOfficial{};
    pKDA_->AssistantReferee = tsOfficial{};
    for (tsOfficial& judge : pKDA_->Judges) {
        judge = tsOfficial{};
    }
}

void _Competition::clearSkatingOrder() {
    assert(pKDA_ != NULL);
    std::memset(pKDA_->SkatingOrder, 0, sizeof pKDA_->SkatingOrder);
}

bool _Competition::deleteCompetitor(int n) {
    const int count = boundedCompetitorCount(pKDA_);
    if (n < 1 || n > count) {
        return false;
    }
    for (int16* order : pKDA_->SkatingOrder) {
        for (int q = 0; q < count; ++q) {
            if (order[q] == n) {
                std::memmove(&order[q], &order[q + 1], static_cast<size_t>(count - 1 - q) * sizeof order[0]);
                order[count - 1] = 0;
                break;
            }
        }
        // Every position, the last one included: an order that did not hold n may still name the
        // competitors behind it.
        for (int q = 0; q < count; ++q) {
            if (order[q] > n) {
                --order[q];
            }
        }
    }
    for (int k = n; k < count; ++k) {
        pCompetitors_[k - 1] = pCompetitors_[k];
    }
    // The record left behind must be empty: the next competitor added there inherits nothing.
    pCompetitors_[count - 1] = tsTeilnehmer{};
    pKDA_->CompetitorCount = static_cast<int16>(count - 1);
    return true;
}
