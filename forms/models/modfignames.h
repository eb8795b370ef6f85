#pragma once
// The edit model of the figure and dance names page, and the figure groups of the federations that
// the page offers as templates for a singles competition.
#include <cstddef>

#include "model/records/types.h"

class _Competition;

class cModFigNames {
  public:
    static constexpr int kNames = CNT_MARKS_COMP + 1;  // the figures or dances, then the short dance

    cModFigNames() { reset(); }
    void reset();
    // A dance kind with a short part keeps its short dance (O.D., O.S.P. or style dance) in the
    // fourth compulsory slot of the header; only then is that slot read as the short dance.
    void load(_Competition* pComp);
    void save(_Competition* pComp) const;

    int getNumberOfFigures() const { return figures_; }
    byte getKind() const { return kind_; }
    bool hasShortDance() const { return shortDance_; }
    // Only for i in 0..number of figures - 1.
    void setFigure(int i, int number);
    void setFoot(int i, char foot);
    int getFigure(int i) const;
    char getFoot(int i) const;
    void setDance(int number);
    int getDance() const { return figure_[CNT_MARKS_COMP]; }
    void setChanged(bool changed) { changed_ = changed ? 1 : 0; }
    bool isChanged() const { return changed_ != 0; }
    bool isValid() const { return true; }

  private:
    bool inRange(int i) const { return i >= 0 && i < figures_ && i < CNT_MARKS_COMP; }

    byte kind_;
    int figure_[kNames];
    char foot_[kNames];
    int figures_;
    bool shortDance_;
    byte changed_;
};

// The figure groups of the federations, built in code on first use and never changed after.
class cFigGroupTemplates {
  public:
    static constexpr int kEntries = 64;
    static constexpr int kSlots = 6;
    static constexpr size_t kOriginSize = 12;
    static constexpr size_t kTitleSize = 40;
    static constexpr size_t kTextSize = 40;

    static const cFigGroupTemplates& instance();

    int getCount() const { return count_; }
    void getTitle(int entry, char* origin, size_t originSize, char* title, size_t titleSize) const;
    void getText(int entry, char* text, size_t size) const;
    int getFigureCount(int entry) const;
    // The figure number of a slot and whether it is skated as "a" only (started on the right foot).
    void getFigure(int entry, int slot, int* pNumber, byte* pAOnly) const;

  private:
    struct Slot {
        int number;
        byte aOnly;
    };
    struct Entry {
        char origin[kOriginSize];
        char title[kTitleSize];
        char text[kTextSize];
        int figureCount;
        Slot figures[kSlots];
    };

    cFigGroupTemplates();
    static bool valid(int entry) { return entry >= 0 && entry < kEntries; }
    void setTitle(int entry, const char* origin, const char* title);
    void setFigureCount(int entry, int count);
    void setFigure(int entry, int slot, int number, byte aOnly);
    void buildText(int entry);

    int count_ = 0;
    Entry entries_[kEntries] = {};
};
