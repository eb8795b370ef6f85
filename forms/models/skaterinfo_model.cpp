/*
 * Keeps one program-wide list of each competitor's display name, nation and free UTF-16 text for
 * the skater-information page. loadSkaterInfo fills the list from the current competition's
 * records. setSkaterInfoText stores an edit and makes the competition refuse changes.
 * saveSkaterInfo writes the texts back inside storePageEdit and then lets the competition change
 * again. Texts reach a row only through cutSkaterInfo, on load and on edit, so a row's text and
 * the record field follow one length rule.
 */
#include "forms/models/skaterinfo_model.h"

#include <algorithm>
#include <cstring>

#include "forms/models/competitionrecords.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "model/records/headerfacts.h"
#include "platform/text/fixedfield.h"

namespace {

_Competition* currentCompetition() {
    _Competition* pComp = nullptr;
    getChampionship()->getCurrentCompetition(&pComp);
    return pComp;
}

bool hasPartnerInName(const tsKda* pKda) {
    return memberLinesOfKind(pKda->Wettbewerb) == 2;
}

std::u16string recordText(const tsTeilnehmer& tene) {
    size_t units = 0;
    // The scan stops at 511 units even when the record field holds no zero unit there.
    while (units < static_cast<size_t>(kSkaterInfoMaxUnits) && tene.SkaterInfo[units] != 0) {
        ++units;
    }
    return cutSkaterInfo(std::u16string_view(tene.SkaterInfo, units));
}

}  // namespace

tsSkaterInfoList* getSkaterInfoList() {
    // A function-local static, created on the first call and shared by every caller.
    static tsSkaterInfoList list;
    return &list;
}

void resetSkaterInfo(tsSkaterInfoList* pList) {
    if (pList == nullptr) {
        return;
    }
    pList->count = 0;
    for (tsSkaterInfoRow& row : pList->rows) {
        // Every row is reset, not only the first count, so a shorter list loaded later shows no
        // old names, texts or change marks.
        row = tsSkaterInfoRow();
    }
}

void loadSkaterInfo(tsSkaterInfoList* pList) {
    if (pList == nullptr) {
        return;
    }
    resetSkaterInfo(pList);
    _Competition* pComp = currentCompetition();
    if (pComp == nullptr) {
        return;
    }
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    getCompetitionRecords(pComp, &pKda, &pTene);
    pList->count = boundedCompetitorCount(pKda);
    const bool withPartner = hasPartnerInName(pKda);
    for (int i = 0; i < pList->count; ++i) {
        tsSkaterInfoRow& row = pList->rows[i];
        row.name = readField(pTene[i].Names[0]);
        if (withPartner) {
            row.name += " / " + readField(pTene[i].Names[1]);
        }
        row.name.resize(std::min(row.name.size(), kSkaterInfoNameMax));
        row.nation = readField(pTene[i].Nations[0], kSkaterInfoNationMax);
        row.info = recordText(pTene[i]);
    }
}

int saveSkaterInfo(tsSkaterInfoList* pList, const RecordsSave& save) {
    _Competition* pComp = currentCompetition();
    if (pList == nullptr || pComp == nullptr) {
        return ROLDRV_OK;
    }
    // The lambda reads the records only when storePageEdit runs it, so it sees them as they are
    // while the lock is held.
    const int status = storePageEdit(
        pComp,
        [&] {
            tsKda* pKda = nullptr;
            tsTeilnehmer* pTene = nullptr;
            getCompetitionRecords(pComp, &pKda, &pTene);
            // The smallest of the record count, the list count and TMaxTene: a list loaded for
            // more competitors than the records now hold writes only the rows that still have a
            // record.
            const int count = std::min<int>(std::min<int>(pKda->CompetitorCount, pList->count), TMaxTene);
            for (int i = 0; i < count; ++i) {
                const std::u16string text = cutSkaterInfo(pList->rows[i].info);
                // The whole field is zeroed first, so a shorter new text leaves no tail of the old
                // one behind it.
                std::memset(pTene[i].SkaterInfo, 0, sizeof pTene[i].SkaterInfo);
                std::memcpy(pTene[i].SkaterInfo, text.data(), text.size() * sizeof(char16_t));
            }
        },
        save);
    // On failure the change marks stay and setAllowChange is not called, so the competition keeps
    // refusing changes.
    if (status != ROLDRV_OK) {
        return status;
    }
    for (tsSkaterInfoRow& row : pList->rows) {
        row.changed = 0;
    }
    // Undoes the setAllowChange(0) that setSkaterInfoText makes on an edit.
    pComp->setAllowChange(1);
    return ROLDRV_OK;
}

int getSkaterInfoCount(const tsSkaterInfoList* pList) {
    return pList == nullptr ? 0 : pList->count;
}

void getSkaterInfoRow(const tsSkaterInfoList* pList, int index, std::string* pName, std::string* pNation) {
    // Both outputs are cleared before the index check, so an invalid index answers empty texts
    // instead of leaving the caller's old values.
    if (pName != nullptr) {
        pName->clear();
    }
    if (pNation != nullptr) {
        pNation->clear();
    }
    if (pList == nullptr || index < 0 || index >= pList->count) {
        return;
    }
    if (pName != nullptr) {
        *pName = pList->rows[index].name;
    }
    if (pNation != nullptr) {
        *pNation = pList->rows[index].nation;
    }
}

std::u16string getSkaterInfoText(const tsSkaterInfoList* pList, int index) {
    if (pList == nullptr || index < 0 || index >= pList->count) {
        return {};
    }
    return pList->rows[index].info;
}

void setSkaterInfoText(tsSkaterInfoList* pList, int index, std::u16string_view text) {
    if (pList == nullptr || index < 0 || index >= pList->count) {
        return;
    }
    std::u16string cutText = cutSkaterInfo(text);
    tsSkaterInfoRow& row = pList->rows[index];
    // Looking at a text without changing it is no edit: it must not make the main window ask.
    if (cutText == row.info) {
        return;
    }
    row.info = std::move(cutText);
    row.changed = 1;
    if (_Competition* pComp = currentCompetition()) {
        pComp->setAllowChange(0);
    }
}

bool isSkaterInfoChanged(const tsSkaterInfoList* pList) {
    if (pList == nullptr) {
        return false;
    }
    // Every row is checked, not only 0..count-1; the reset on each load clears the marks beyond
    // the count.
    for (const tsSkaterInfoRow& row : pList->rows) {
        if (row.changed) {
            return true;
        }
    }
    return false;
}

std::u16string skaterInfoToEditor(std::u16string_view stored) {
    std::u16string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        // A CR LF pair becomes one LF because the LF is skipped, and a lone CR becomes LF too:
        // "a\r\nb\rc" gives "a\nb\nc".
        if (stored[i] == u'\r') {
            out.push_back(u'\n');
            if (i + 1 < stored.size() && stored[i + 1] == u'\n') {
                ++i;
            }
        } else {
            out.push_back(stored[i]);
        }
    }
    return out;
}

std::u16string skaterInfoFromEditor(std::u16string_view edited) {
    std::u16string out;
    out.reserve(edited.size() + 16);
    // Normalising first keeps a text that already holds CR LF from gaining a second CR: "a\r\nb"
    // becomes "a\nb", then "a\r\nb".
    for (char16_t c : skaterInfoToEditor(edited)) {
        if (c == u'\n') {
            out.push_back(u'\r');
        }
        out.push_back(c);
    }
    return cutSkaterInfo(out);
}

std::u16string cutSkaterInfo(std::u16string_view text, size_t maxUnits) {
    // A zero unit ends the text as it ends it in the record.
    const size_t end = text.find(u'\0');
    if (end != std::u16string_view::npos) {
        text = text.substr(0, end);
    }
    if (text.size() <= maxUnits) {
        return std::u16string(text);
    }
    // Guards text[cut - 1] below against reading before the start when no unit may be kept.
    if (maxUnits == 0) {
        return {};
    }
    size_t cut = maxUnits;
    const char16_t last = text[cut - 1];
    const char16_t next = text[cut];
    // Stepping back one unit keeps a high surrogate with its low half and a CR with its LF; with
    // maxUnits 3, "ab\r\n" gives "ab".
    if ((last >= 0xD800 && last <= 0xDBFF) || (last == u'\r' && next == u'\n')) {
        --cut;
    }
    return std::u16string(text.substr(0, cut));
}

void clearBuffer(char* buffer, size_t size) {
    // A null buffer or a zero size does nothing.
    if (buffer != nullptr && size > 0) {
        std::memset(buffer, 0, size);
    }
}
