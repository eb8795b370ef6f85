#pragma once
// The announcer's texts for the medal ceremony of one result type: who receives which medal, with
// names and nations, in two or three languages, and lines left for the names of those who hand the
// medals over. Three forms: winner first, third place first, and the European championship form.
#include "model/records/result.h"
#include "views/lists/listcontent.h"

// "<competition> · AWARDS CEREMONY ..." of the result type; the same for the three forms.
class TXDCCeremonyList : public lists::ResultTypeCaption {
  public:
    using ResultTypeCaption::ResultTypeCaption;
    void getText(std::string& text) const override;
};
using TXDCCeremony321List = TXDCCeremonyList;
using TXDCCeremonyCersList = TXDCCeremonyList;

class TTDCCeremonyTable : public lists::ListTable {
  public:
    int getHeaderFontSize() const override { return 100; }
    int getFooterFontSize() const override { return 100; }
    char getTableAlignment() const override { return TDC_ALIGN_LEFT; }
    int getBodyFontSize() const override { return 120; }
    virtual void setResult(const Erg* pResult) { pResult_ = pResult; }

  protected:
    TTDCCeremonyTable(_Competition* pComp, ResultType resultType);
    // The competitor of place 1..3 (entry p of the result) when p is among the ranked entries and
    // the entry holds one of the competition's competitors; else nullptr.
    const tsTeilnehmer* medallist(int place) const;
    bool isAwarded(int place) const;

    tsKda* pKda_ = nullptr;
    tsTeilnehmer* pTene_ = nullptr;
    const Erg* pResult_ = nullptr;
    ResultType resultType_;
};

// Winner, second, third: only the places that were awarded, ten lines a cell.
class TTDCCeremonyList : public TTDCCeremonyTable {
  public:
    TTDCCeremonyList(_Competition* pComp, ResultType resultType);
    void setResult(const Erg* pResult) override;
    int getCellLines(int, int) const override { return 10; }
    void getCellData(std::string& text, int column, int row, int line) const override;

  protected:
    TTDCCeremonyList(_Competition* pComp, ResultType resultType, bool thirdFirst);
    // Place 1..3 of row r.
    int placeOfRow(int row) const { return thirdFirst_ ? 3 - row : row + 1; }

  private:
    bool thirdFirst_;
};

// Third, second, winner: always three rows, "N/A" for a place nobody reached.
class TTDCCeremony321List : public TTDCCeremonyList {
  public:
    TTDCCeremony321List(_Competition* pComp, ResultType resultType);
    void setResult(const Erg* pResult) override;
};

// The European form: championship and competition, the three medals with the lines for the
// presenters, the cup, the anthem; French, English and Spanish.
class TTDCCeremonyCersList1 : public TTDCCeremonyTable {
  public:
    TTDCCeremonyCersList1(_Competition* pComp, ResultType resultType);
    int getCellLines(int column, int row) const override;
    void getCellData(std::string& text, int column, int row, int line) const override;
};

class TTDCCeremonyCersList2 : public TTDCCeremonyTable {
  public:
    TTDCCeremonyCersList2(_Competition* pComp, ResultType resultType);
    int getCellLines(int column, int row) const override;
    void getCellData(std::string& text, int column, int row, int line) const override;
};

class TTDCCeremonyCersList3 : public TTDCCeremonyTable {
  public:
    TTDCCeremonyCersList3(_Competition* pComp, ResultType resultType);
    int getCellLines(int, int) const override { return 3; }
    void getCellData(std::string& text, int column, int row, int line) const override;
};

namespace lists {

enum class Ceremony { WinnerFirst = 1, ThirdFirst = 2, European = 3 };

class CeremonyListContent : public ListContent {
  public:
    CeremonyListContent(_Competition* pComp, ResultType resultType, Ceremony form);
    const Erg& result() const { return result_; }

  private:
    Erg result_{};
    TXDCCeremonyList caption_;
    TTDCCeremonyList winnerFirst_;
    TTDCCeremony321List thirdFirst_;
    TTDCCeremonyCersList1 european1_;
    TTDCCeremonyCersList2 european2_;
    TTDCCeremonyCersList3 european3_;
};

}  // namespace lists
