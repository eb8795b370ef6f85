#pragma once
// The whole-competition draw: the skating order of one part for all competitors at once, without a
// previous ranking. Top teams (levels 1..3) draw the last positions, level 1 last of all; the others
// draw the first positions. Optionally the competitors draw nation by nation (or association by
// association) in a nation order drawn first, and optionally only the competitors entered for the
// part take part. GUI thread only.
#include <cstddef>
#include <string>

#include "forms/models/modordercommon.h"
#include "forms/models/modordernation.h"
#include "forms/models/modordersource.h"

constexpr int MAX_TOPTEAMS = 3;

class cModOrderAutoAll {
  public:
    cModOrderAutoAll() { clear(); }

    // Empties the model and sets the options to their start values; the selected part stays.
    void clear();
    void load(OrderSource* pComp);
    // Writes the drawn order into the selected part's table (every position above the drawn ones as
    // 0). runtime_error "cModOrderAutoAll::save: skating order has been mixed up!" when the drawn
    // numbers leave a gap; nothing is written then. The caller saves the competition file.
    void save(OrderSource* pComp);

    int getCntParts() const { return PART_COUNT; }
    // Title (84 bytes) and present flag (may be null) of part 0..2; another index does nothing.
    void getPartItem(int part, char* pszTitle, byte* pPresent) const;
    // The first part whose title is pszName, else -1.
    int findPart(const char* pszName) const;
    void setSelectedPart(int part) { selectedPart = part; }
    int getSelectedPart() const { return selectedPart; }

    int getCntSkater() const { return cntSkater; }
    // Item iItemNo 0..cntSkater-1; out_of_range for another. Every out may be null.
    void getSkaterItem(int iItemNo, char* pszName, size_t size, int* pDrawn) const;
    void getSkaterNation(int iItemNo, char* pszNation, size_t size) const;
    void getSkaterAssociation(int iItemNo, char* pszAssoc, size_t size) const;

    // Enters every competitor's key (nation or association) into the nation wheel.
    void collectNations();
    int getCntNations() const { return nationWheel.getCntNations(); }
    void getNationItem(int index, char* pszNation, size_t size, int* pPosition) const;
    // Every collected nation draws its position. False, with the reason in getLastError(), when
    // there is no competitor or no nation to draw.
    bool drawNations();
    // Draws the start numbers. False, with the reason in getLastError() and the numbers drawn so far
    // kept, when there is no competitor or a group's wheel runs empty or keeps numbers.
    // out_of_range "value is outside 0 and MAX_TOPTEAMS" for a top-team level above 3.
    bool drawOrderOfSkaters();
    const std::string& getLastError() const { return lastError; }

    bool isComplete() const { return isDrawComplete(); }
    // The competitors taking part hold exactly the numbers 1..their count.
    bool isDrawComplete() const;

    bool getUsePreselectedSkaters() const { return usePreselectedSkaters; }
    void setUsePreselectedSkaters(bool value) { usePreselectedSkaters = value; }
    bool getUseTopGroup() const { return useTopGroup; }
    void setUseTopGroup(bool value) { useTopGroup = value; }
    bool getWithPredraw() const { return withPredraw; }
    void setWithPredraw(bool value) { withPredraw = value; }

  private:
    struct Skater {
        char name[ORDER_NAME_LEN];
        char nation[NATION_LEN];
        char association[NATION_LEN];
        byte level;  // 0 no top team, 1..3 top-team levels
        byte parts[PART_COUNT];
    };
    struct LevelGroup {
        int from;
        int to;
        int count;
    };

    // The competitor's key in the predraw, trimmed; at most 8 characters.
    void keyOf(int iItemNo, char (&key)[NATION_LEN + 1]) const;
    // Whether competitor iItemNo (0-based) takes part in the selected part.
    bool takesPart(int iItemNo) const;
    void countAllGroups();
    void buildAllGroups();
    void drawGroup(int group);
    void checkItem(int iItemNo, const char* operation) const;

    int cntSkater;
    byte Wettbewerb;
    byte CalcMethod;
    Skater skaters[TMaxTene];
    byte partPresent[PART_COUNT];
    char partTitles[PART_COUNT][ORDER_NAME_LEN];
    int drawnNumbers[TMaxTene];
    int selectedPart = 0;
    LevelGroup levelGroups[MAX_TOPTEAMS + 1];
    cModelNationLotteryWheel nationWheel;
    bool usePreselectedSkaters;
    bool useTopGroup;
    bool withPredraw;
    bool byNation;
    std::string lastError;
};
