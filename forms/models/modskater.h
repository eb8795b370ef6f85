#pragma once
// The edit model of the competitors page: a copy of the current competition's competitors that the
// page and the clipboard import change, written back into the competition on Save.
//
// Texts are Windows-1252 bytes as the records hold them. The model keeps longer texts than the
// records (an imported nation of 11 characters stays here); save() cuts every text to its record
// field. An index outside 0..capacity-1 or a member line outside 0..4 is ignored by every operation.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "forms/models/competitionrecords.h"
#include "model/records/kinds.h"
#include "model/records/types.h"

class _Competition;

class cModSkater {
  public:
    static constexpr int kCapacity = TMaxTene;
    static constexpr int kMemberLines = MEMBERS_MAX;
    // Field widths of the model; a text keeps at most width - 1 characters.
    static constexpr size_t kNameField = 84;
    static constexpr size_t kNationField = 12;
    static constexpr size_t kAssociationField = 12;

    cModSkater() { reset(); }

    // Everything cleared: no competitors, capacity 96, association shown, new entry, kind flags 0.
    void reset();
    // Copies the competitors of the competition (at most 96) with the member lines of its kind.
    void load(_Competition* pComp);
    // Writes the count and the first count competitors into the competition's records, each text cut
    // to its record field; member lines the kind does not use are left as they are. Returns count.
    int save(_Competition* pComp) const;

    std::string name(int index, int line) const;
    std::string nation(int index, int line) const;
    // A null text keeps the stored one.
    void setName(int index, int line, const char* pszName, const char* pszNation);
    std::string association(int index) const;
    void setAssociation(int index, std::string_view association);
    // The grid's name column: line 0, or "line 0 / line 1" for the kinds with a second line.
    std::string displayName(int index) const;

    byte getKind() const { return kind_; }
    int getCount() const { return count_; }
    int getCapacity() const { return kCapacity; }
    // Accepts 0..capacity; false (and nothing changed) for any other count.
    bool setCount(int count);
    void getParts(int index, byte* pCompulsory, byte* pFree) const;
    void setParts(int index, byte compulsory, byte freeSkating);
    byte getTopTeam(int index) const;
    void setTopTeam(int index, byte value);

    int getNameLength() const { return NAME_LEN; }
    int getNationLength() const { return NATION_LEN; }
    int getAssociationLength() const { return NATION_LEN; }

    bool isChanged() const { return changed_ != 0; }
    void setChanged(bool changed) { changed_ = changed ? 1 : 0; }
    bool isNewEntry() const { return newEntry_ != 0; }
    void setNewEntry(bool newEntry) { newEntry_ = newEntry ? 1 : 0; }
    bool isAssociationShown() const { return associationShown_ != 0; }
    bool hasTopTeams() const { return hasTopTeams_ != 0; }
    bool isPartsSelectable() const { return partsSelectable_ != 0; }
    bool getDefaultCompulsory() const { return defaultCompulsory_ != 0; }
    bool getDefaultFree() const { return defaultFree_ != 0; }
    // True when the top team is a level chosen from a list (kinds 0, 1, 7, 8), false for a yes/no mark.
    bool isTopTeamLevel() const { return topTeamLevel_ != 0; }

  private:
    struct Line {
        char name[kNameField];
        char nation[kNationField];
    };
    struct Entry {
        byte compulsory;
        byte freeSkating;
        byte topTeam;
        Line lines[kMemberLines];
        char association[kAssociationField];
    };
    static bool validIndex(int index) { return index >= 0 && index < kCapacity; }
    static bool validLine(int line) { return line >= 0 && line < kMemberLines; }

    int count_ = 0;
    byte kind_ = 0;
    std::array<Entry, kCapacity> entries_{};
    byte changed_ = 0;
    byte associationShown_ = 1;
    byte newEntry_ = 1;
    byte hasTopTeams_ = 0;
    byte partsSelectable_ = 0;
    byte defaultCompulsory_ = 0;
    byte defaultFree_ = 0;
    byte topTeamLevel_ = 0;
};

// What the entry area of the competitors page offers for a competition kind.
struct tsCompetitorEntryLayout {
    int memberLines;    // name and nation lines shown (1, 2 or 5)
    const char* title;  // the title above the name lines
    bool topTeamList;   // the level list "0 No TopTeam" / "1 Grp 1 (1 - 5)" / "2 Grp 2 (6 - 10)"
    bool topTeamCheck;  // the yes/no check box "Top Tm"
    bool partChecks;    // "Comp." and "Free" (singles only)
    bool association;   // association edit and its column
};
tsCompetitorEntryLayout competitorEntryLayout(const cModSkater& model);

// The competitors page's Save: the model written into the competition (save above) and the competition
// saved (by save, else its own save) in one hold of its lock (storePageEdit); a save that fails takes
// back the page's records alone. Answers the driver's status.
int saveCompetitors(const cModSkater& model, _Competition* pComp, const RecordsSave& save = {});
