#pragma once
// The list views of a result type: the result list, the place marks (also of one compulsory figure
// or dance), the table of points and the table of victories.
#include <optional>

#include "model/records/resulttype.h"
#include "views/qt/listview.h"

// Draws the result page 1..6 (the stored result of that result type) or, on the place-mark page, 7..10
// (one compulsory figure or dance, computed from the marks now) in the area: with headlines the
// championship, venue and date first, then the caption, the result or place-mark table and the panel
// below it, with the place-mark page's agreement figures. Takes the competition's lock for the draw;
// draws nothing for a competition the lists do not show or a page out of range.
void drawResultPage(QPainter& painter, _Competition* pComp, int page, const TListArea& area, bool placemarks,
                    bool headlines);

// The result list of result type 1..6.
class TTVHFormViewBitmapResult : public TTVHFormViewBitmap {
  public:
    // The node's number is the result type's.
    TTVHFormViewBitmapResult(TFormViewBitmap* form, int part)
        : TTVHFormViewBitmap(form), resultType_(totalledResultTypeOfNumber(part)) {}
    bool canSelect() override;
    bool canExport() override { return true; }

  protected:
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int pageIndex) override;
    void drawPage(QPainter& painter, _Competition* pComp, int pageIndex, const TListArea& area,
                  bool printed) override;
    std::string printTitle(_Competition* pComp) override;
    void writeCopy(std::string& doc, _Competition* pComp) override;
    void exportList(_Competition* pComp, const std::string& path) override;

  private:
    std::optional<ResultType> resultType_;  // nothing for a node of no result type with part totals
};

// The place marks of result type 1..6 or of compulsory figure or dance 1..4 (parts 7..10).
class TTVHFormViewBitmapPlacemarks : public TTVHFormViewBitmap {
  public:
    TTVHFormViewBitmapPlacemarks(TFormViewBitmap* form, int page) : TTVHFormViewBitmap(form), page_(page) {}
    bool canSelect() override;

  protected:
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int pageIndex) override;
    void drawPage(QPainter& painter, _Competition* pComp, int pageIndex, const TListArea& area,
                  bool printed) override;
    std::string printTitle(_Competition* pComp) override;
    void writeCopy(std::string& doc, _Competition* pComp) override;
    // The place marks go to the clipboard alone.
    bool copyWritesFile() const override { return false; }

  private:
    int page_;
};

// Each judge's points and the total of every competitor.
class TTVHFormViewBitmapPoints : public TTVHFormViewBitmap {
  public:
    // The node's number is the result type's.
    TTVHFormViewBitmapPoints(TFormViewBitmap* form, int part)
        : TTVHFormViewBitmap(form), resultType_(totalledResultTypeOfNumber(part)) {}
    bool canSelect() override;

  protected:
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int pageIndex) override;

  private:
    std::optional<ResultType> resultType_;  // nothing for a node of no result type with part totals
};

// Every competitor against every other: a square page on screen, since the table grows both ways.
class TTVHFormViewBitmapTov : public TTVHFormViewBitmap {
  public:
    // The node's number is the result type's.
    TTVHFormViewBitmapTov(TFormViewBitmap* form, int part)
        : TTVHFormViewBitmap(form), resultType_(totalledResultTypeOfNumber(part)) {}
    bool canSelect() override;
    void doBefore() override;

  protected:
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int pageIndex) override;
    void drawPage(QPainter& painter, _Competition* pComp, int pageIndex, const TListArea& area,
                  bool printed) override;
    std::string printTitle(_Competition* pComp) override;
    void writeCopy(std::string& doc, _Competition* pComp) override;

  private:
    std::optional<ResultType> resultType_;  // nothing for a node of no result type with part totals
};
