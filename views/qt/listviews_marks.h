#pragma once
// The list of marks: competitor after competitor with every part's marks, a fixed number of
// competitors a page; the preview shows one page and the main window's move commands turn them.
#include "views/lists/marklist.h"
#include "views/qt/listview.h"

class TTVHFormViewBitmapMarkList : public TTVHFormViewBitmap {
  public:
    explicit TTVHFormViewBitmapMarkList(TFormViewBitmap* form) : TTVHFormViewBitmap(form) {}
    bool canSelect() override;
    // Starts again at the first page, with the pages of the competitors there are now.
    void doBefore() override;
    // The print dialog offers the printer's pages; the selection prints the page on show.
    void doPrint() override;
    bool canMove() override { return true; }
    void doMoveFirst() override;
    void doMovePrevious() override;
    void doMoveNext() override;
    void doMoveLast() override;

    const MarkListPaging& paging() const { return paging_; }

  protected:
    // The preview's page of that index.
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int pageIndex) override;
    void drawPage(QPainter& painter, _Competition* pComp, int pageIndex, const TListArea& area,
                  bool printed) override;
    int previewPageIndex() const override { return paging_.currentPage(); }
    // The page on show.
    void writeCopy(std::string& doc, _Competition* pComp) override;

  private:
    // Draws the page of that index at that many competitors a page.
    void drawMarkListPage(QPainter& painter, _Competition* pComp, int pageIndex, int skatersPerPage,
                          const TListArea& area, bool printed);
    // The page on show again, after a move that changed it.
    void redraw(bool moved);

    MarkListPaging paging_;
};
