#pragma once
// The announcer's award-ceremony lists of a result type: winner first, third place first, and the
// European form in three languages.
#include <optional>

#include "views/lists/ceremonylist.h"
#include "views/qt/listview.h"

class TTVHFormViewBitmapCeremonyBase : public TTVHFormViewBitmap {
  public:
    bool canSelect() override;

  protected:
    // The node's number is the result type's.
    TTVHFormViewBitmapCeremonyBase(TFormViewBitmap* form, int part, lists::Ceremony ceremony)
        : TTVHFormViewBitmap(form), resultType_(totalledResultTypeOfNumber(part)), ceremony_(ceremony) {}
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int pageIndex) override;
    // Caption and table as wide as A4's text on screen and paper; the printed page has no headlines.
    void drawPage(QPainter& painter, _Competition* pComp, int pageIndex, const TListArea& area,
                  bool printed) override;
    std::string printTitle(_Competition* pComp) override;
    void writeCopy(std::string& doc, _Competition* pComp) override;

  private:
    bool european() const { return ceremony_ == lists::Ceremony::European; }
    std::optional<ResultType> resultType_;  // nothing for a node of no result type with part totals
    lists::Ceremony ceremony_;
};

// Winner, second, third: the places awarded.
class TTVHFormViewBitmapCeremony : public TTVHFormViewBitmapCeremonyBase {
  public:
    TTVHFormViewBitmapCeremony(TFormViewBitmap* form, int part)
        : TTVHFormViewBitmapCeremonyBase(form, part, lists::Ceremony::WinnerFirst) {}
};

// Third, second, winner: always three places.
class TTVHFormViewBitmapCeremony321 : public TTVHFormViewBitmapCeremonyBase {
  public:
    TTVHFormViewBitmapCeremony321(TFormViewBitmap* form, int part)
        : TTVHFormViewBitmapCeremonyBase(form, part, lists::Ceremony::ThirdFirst) {}
};

// The European form.
class TTVHFormViewBitmapCeremonyCers : public TTVHFormViewBitmapCeremonyBase {
  public:
    TTVHFormViewBitmapCeremonyCers(TFormViewBitmap* form, int part)
        : TTVHFormViewBitmapCeremonyBase(form, part, lists::Ceremony::European) {}
};
