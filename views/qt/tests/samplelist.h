/*
 * Builds a list page with one caption and one table from a competition's competitor data, and a
 * tree view that serves such pages, for tests of the list frame. CurrentSample builds a sample
 * competition, loads it into the championship as the current one and removes it when destroyed;
 * sampleSpec supplies three pairs for it. TTVHFormViewBitmapSample makes a SamplePage for each
 * requested page index, and each page holds its own SampleTable reading the competitor list. The
 * view records every page request and export path, so a test can check what the frame asked for.
 */
#pragma once
// A small list for the frame's tests: its caption and a three-column table of the competitors (number
// right-aligned, names left, nation centred), read from a competition of the rich-text samples, which
// the test makes the championship's current one.
#include <memory>
#include <string>
#include <vector>

#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "views/qt/formviewbitmap.h"
#include "views/qt/listview.h"
#include "views/rtf/tests/rtfsample.h"
#include "views/rtf/tests/testtable.h"

class SampleTable : public TTblDtaCntainr {
  public:
    // Keeps the data-block and competitor-list pointers the competition hands out, and makes one
    // row per competitor from CompetitorCount.
    explicit SampleTable(_Competition* pComp) {
        pComp->getKDA(&pKda_);
        pComp->getCompetitorList(&pTene_);
        addColumn(3, TDC_ALIGN_RIGHT);
        addColumn(20, TDC_ALIGN_LEFT);
        addColumn(8, TDC_ALIGN_CENTER);
        setRowCount(pKda_->CompetitorCount);
        setHasHeader(true);
    }
    int getHeaderFontSize() const override { return 120; }
    int getFooterFontSize() const override { return 0; }
    char getTableAlignment() const override { return TDC_ALIGN_CENTER; }
    int getBodyFontSize() const override { return 120; }
    // Column 1 takes two lines per row, read as Names[line] in getCellData; the other columns take
    // one.
    int getCellLines(int column, int) const override { return column == 1 ? 2 : 1; }
    void getCellData(std::string& text, int column, int row, int line) const override {
        const tsTeilnehmer& tn = pTene_[row];
        switch (column) {
            case 0:
                // Numbers from one: row 0 shows as 1., row 1 as 2.
                text = std::to_string(row + 1) + ".";
                break;
            case 1:
                text = fieldText(tn.Names[line]);
                break;
            default:
                text = fieldText(tn.Nations[0]);
                break;
        }
    }
    void getHeaderData(int column, std::string& text) const override {
        // column must be 0 to 2, matching the three columns added in the constructor.
        static const char* const headers[] = {"No.", "Name", "Nation"};
        text = headers[column];
    }
    void getFooterData(int, std::string& text) const override { text.clear(); }

  private:
    // Copies at most N bytes and stops at the first zero byte, so a field filled to its end is
    // read without going past it.
    template <size_t N>
    static std::string fieldText(const char (&field)[N]) {
        return std::string(field, strnlen(field, N));
    }
    tsKda* pKda_ = nullptr;
    tsTeilnehmer* pTene_ = nullptr;
};

class SamplePage : public lists::ListContent {
  public:
    // Page index 0 gets the caption Sample List 1. The members are built before the body adds them
    // to the page.
    SamplePage(_Competition* pComp, int pageIndex)
        : ListContent(pComp), caption_("Sample List " + std::to_string(pageIndex + 1)), table_(pComp) {
        addCaption(caption_);
        addTable(table_);
    }

  private:
    Caption caption_;
    SampleTable table_;
};

class TTVHFormViewBitmapSample : public TTVHFormViewBitmap {
  public:
    explicit TTVHFormViewBitmapSample(TFormViewBitmap* form, int pages = 1)
        : TTVHFormViewBitmap(form), pages_(pages) {}
    bool canSelect() override { return true; }
    bool canExport() override { return true; }

    std::vector<int> pagesMade;
    std::vector<std::string> exports;

  protected:
    // Records the index even without a competition, and returns nullptr in that case.
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int pageIndex) override {
        pagesMade.push_back(pageIndex);
        return pComp != nullptr ? std::make_unique<SamplePage>(pComp, pageIndex) : nullptr;
    }
    int printPageCount(_Competition*) override { return pages_; }
    // Only records the path; nothing is written.
    void exportList(_Competition*, const std::string& path) override { exports.push_back(path); }

  private:
    int pages_;
};

// A sample competition that is the championship's current one while the object lives.
class CurrentSample {
  public:
    explicit CurrentSample(const SampleSpec& spec) : sample_(spec) {
        // The lists take their texts from the built-in vocabulary.
        InitBuiltInTables();
        // The sample's file name is read into a zeroed buffer and that file is loaded, so the
        // current competition comes from the sample's file.
        char path[1040] = {};
        sample_.comp.getCompFileName(path, sizeof path);
        getChampionship()->loadCompetition(path);
        getChampionship()->getCurrentCompetition(&current_);
    }
    // Removes the competition it loaded, when the object goes out of scope.
    ~CurrentSample() { getChampionship()->removeCompetition(current_); }
    CurrentSample(const CurrentSample&) = delete;
    CurrentSample& operator=(const CurrentSample&) = delete;
    _Competition* competition() const { return current_; }

  private:
    SampleCompetition sample_;
    _Competition* current_ = nullptr;
};

inline SampleSpec sampleSpec() {
    SampleSpec spec;
    spec.kind = CK_Pairs;
    // Three pairs, each given two names, two nations and one further text.
    spec.skaters = {
        {{"Anna Berger", "Paul Berger"}, {"GER", "GER"}, "RSC"},
        {{"Lucia Rossi", "Marco Bianchi"}, {"ITA", "ITA"}, "ASD"},
        {{"Zo\xEB Martin", "Hugo Martin"}, {"FRA", "FRA"}, "CLB"},
    };
    return spec;
}
