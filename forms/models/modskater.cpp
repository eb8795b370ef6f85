/*
 * Keeps an editable copy of a competition's competitors for the competitor page. load clears the
 * model, then copies the header facts that shape the page and each competitor's name lines, club
 * and part flags. Edits change only this copy, addressed by 0-based index, and save writes it back
 * into the competition's records. competitorEntryLayout derives which controls the page shows from
 * the loaded kind and facts, and saveCompetitors runs save through storePageEdit.
 */
#include "forms/models/modskater.h"

#include <cstring>

#include "forms/models/competitionrecords.h"

#include "model/competition/competition.h"
#include "platform/text/fixedfield.h"

namespace {

// The model's own fields are zero-terminated: a text keeps at most width - 1 characters.
template <size_t N>
void storeText(char (&field)[N], std::string_view text) {
    // Writes at most N - 1 characters and then sets the last byte to 0, so the field always ends
    // terminated.
    writeField(field, N - 1, text);
    field[N - 1] = '\0';
}

TopTeams topTeamsOfKind(byte kind) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    // A kind code that findCompetitionKind does not know has no top teams.
    return info != nullptr ? info->topTeams : TopTeams::None;
}

}  // namespace

void cModSkater::reset() {
    count_ = 0;
    kind_ = 0;
    std::memset(entries_.data(), 0, sizeof(Entry) * entries_.size());
    changed_ = 0;
    // An empty model shows the association column by default.
    associationShown_ = 1;
    newEntry_ = 1;
    hasTopTeams_ = 0;
    partsSelectable_ = 0;
    defaultCompulsory_ = 0;
    defaultFree_ = 0;
    topTeamLevel_ = 0;
}

void cModSkater::load(_Competition* pComp) {
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    getCompetitionRecords(pComp, &pKda, &pTene);
    // reset runs before the copy, so no entry from an earlier load survives.
    reset();
    kind_ = pKda->Wettbewerb;
    const int count = pKda->CompetitorCount;
    // The stored count is clamped to the model's capacity; for example, a count of -1 loads as 0.
    count_ = count < 0 ? 0 : (count > kCapacity ? kCapacity : count);
    associationShown_ = pComp->isInternationalRules() ? 0 : 1;
    hasTopTeams_ = pComp->hasTopTeams() ? 1 : 0;
    partsSelectable_ = entersPartsByCompetitor(kind_) ? 1 : 0;
    defaultCompulsory_ = pComp->hasCompulsoryFigures() ? 1 : 0;
    defaultFree_ = pComp->hasFreeSkating() ? 1 : 0;
    topTeamLevel_ = topTeamsOfKind(kind_) == TopTeams::Levels ? 1 : 0;

    // Only as many name lines as the kind has are copied; the other lines stay empty from reset.
    const int lines = memberLinesOfKind(kind_);
    for (int i = 0; i < count_; ++i) {
        const tsTeilnehmer& tene = pTene[i];
        Entry& entry = entries_[i];
        for (int line = 0; line < lines; ++line) {
            storeText(entry.lines[line].name, readField(tene.Names[line]));
            storeText(entry.lines[line].nation, readField(tene.Nations[line]));
        }
        storeText(entry.association, readField(tene.Club));
        entry.compulsory = tene.PartFlags[PART_COMPULSORY] ? 1 : 0;
        // The model keeps one free-skating flag, set when the competitor takes part in either the
        // short or the long part.
        entry.freeSkating = (tene.PartFlags[PART_SHORT] || tene.PartFlags[PART_LONG]) ? 1 : 0;
        entry.topTeam = tene.TopTeamLevel;
    }
}

int cModSkater::save(_Competition* pComp) const {
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    getCompetitionRecords(pComp, &pKda, &pTene);
    // Only the count and the first count_ competitor records are written; the records after them
    // keep what they held.
    pKda->CompetitorCount = static_cast<int16>(count_);
    const int lines = memberLinesOfKind(kind_);
    for (int i = 0; i < count_; ++i) {
        tsTeilnehmer& tene = pTene[i];
        const Entry& entry = entries_[i];
        for (int line = 0; line < lines; ++line) {
            writeField(tene.Names[line], readField(entry.lines[line].name));
            writeField(tene.Nations[line], readField(entry.lines[line].nation));
        }
        writeField(tene.Club, readField(entry.association));
        tene.PartFlags[PART_COMPULSORY] = entry.compulsory;
        // The one flag goes to both the short and the long part, so a competitor stored in only
        // one of them comes back in both.
        tene.PartFlags[PART_SHORT] = entry.freeSkating;
        tene.PartFlags[PART_LONG] = entry.freeSkating;
        tene.TopTeamLevel = entry.topTeam;
    }
    return count_;
}

std::string cModSkater::name(int index, int line) const {
    // A bad index or line gives an empty text instead of failing.
    if (!validIndex(index) || !validLine(line)) {
        return {};
    }
    return readField(entries_[index].lines[line].name);
}

std::string cModSkater::nation(int index, int line) const {
    if (!validIndex(index) || !validLine(line)) {
        return {};
    }
    return readField(entries_[index].lines[line].nation);
}

void cModSkater::setName(int index, int line, const char* pszName, const char* pszNation) {
    if (!validIndex(index) || !validLine(line)) {
        return;
    }
    // A null pointer leaves that field as it was.
    if (pszName != nullptr) {
        storeText(entries_[index].lines[line].name, pszName);
    }
    if (pszNation != nullptr) {
        storeText(entries_[index].lines[line].nation, pszNation);
    }
}

std::string cModSkater::association(int index) const {
    return validIndex(index) ? readField(entries_[index].association) : std::string();
}

void cModSkater::setAssociation(int index, std::string_view association) {
    if (validIndex(index)) {
        storeText(entries_[index].association, association);
    }
}

std::string cModSkater::displayName(int index) const {
    // Single-line kinds show only the first name.
    if (memberLinesOfKind(kind_) == 1) {
        return name(index, 0);
    }
    return name(index, 0) + " / " + name(index, 1);
}

bool cModSkater::setCount(int count) {
    if (count < 0 || count > kCapacity) {
        return false;
    }
    // Entries between the old and the new count are not cleared; they show whatever they held
    // before.
    count_ = count;
    return true;
}

void cModSkater::getParts(int index, byte* pCompulsory, byte* pFree) const {
    if (!validIndex(index)) {
        return;
    }
    if (pCompulsory != nullptr) {
        *pCompulsory = entries_[index].compulsory;
    }
    if (pFree != nullptr) {
        *pFree = entries_[index].freeSkating;
    }
}

void cModSkater::setParts(int index, byte compulsory, byte freeSkating) {
    if (validIndex(index)) {
        entries_[index].compulsory = compulsory;
        entries_[index].freeSkating = freeSkating;
    }
}

byte cModSkater::getTopTeam(int index) const {
    return validIndex(index) ? entries_[index].topTeam : 0;
}

void cModSkater::setTopTeam(int index, byte value) {
    if (validIndex(index)) {
        entries_[index].topTeam = value;
    }
}

tsCompetitorEntryLayout competitorEntryLayout(const cModSkater& model) {
    tsCompetitorEntryLayout layout{};
    const byte kind = model.getKind();
    layout.memberLines = memberLinesOfKind(kind);
    // A code that is no kind shows its one name line as a single skater's.
    layout.title = competitionKindOr(kind, CK_Single).entryTitle;
    // Yes/no kinds get a check box and other top-team kinds a list; without top teams, neither is
    // shown.
    const bool yesNoKind = topTeamsOfKind(kind) == TopTeams::YesNo;
    layout.topTeamList = model.hasTopTeams() && !yesNoKind;
    layout.topTeamCheck = model.hasTopTeams() && yesNoKind;
    layout.partChecks = model.isPartsSelectable();
    layout.association = model.isAssociationShown();
    return layout;
}

int saveCompetitors(const cModSkater& model, _Competition* pComp, const RecordsSave& save) {
    return storePageEdit(
        pComp, [&] { model.save(pComp); }, save);
}
