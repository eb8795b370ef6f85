#pragma once
// The list views of a competition's entries: the skating order of a part, the competitors and the
// panel of officials.
#include <optional>

#include "model/records/segment.h"
#include "views/qt/listview.h"

// The skating order of part 1 (compulsory), 2 (short) or 3 (long).
class TTVHFormViewBitmapOrder : public TTVHFormViewBitmap {
  public:
    // The node's number is the segment's 1..3.
    TTVHFormViewBitmapOrder(TFormViewBitmap* form, int part)
        : TTVHFormViewBitmap(form), segment_(segmentOfNumber(part)) {}
    bool canSelect() override;
    bool canExport() override { return true; }

  protected:
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int pageIndex) override;
    void writeCopy(std::string& doc, _Competition* pComp) override;
    bool copyWritesFile() const override { return false; }  // the start-list writer wrote roller.rtf
    void exportList(_Competition* pComp, const std::string& path) override;

  private:
    std::optional<Segment> segment_;  // nothing for a node of no segment
};

// Every competitor in the order of the competitor numbers.
class TTVHFormViewBitmapCompetitors : public TTVHFormViewBitmap {
  public:
    explicit TTVHFormViewBitmapCompetitors(TFormViewBitmap* form) : TTVHFormViewBitmap(form) {}
    bool canSelect() override;

  protected:
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int pageIndex) override;
};

// Referee, assistant and judges.
class TTVHFormViewBitmapJury : public TTVHFormViewBitmap {
  public:
    explicit TTVHFormViewBitmapJury(TFormViewBitmap* form) : TTVHFormViewBitmap(form) {}
    bool canSelect() override;
    bool canExport() override { return true; }

  protected:
    std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int pageIndex) override;
    void writeCopy(std::string& doc, _Competition* pComp) override;
    bool copyWritesFile() const override { return false; }  // the panel writer wrote roller.rtf
    void exportList(_Competition* pComp, const std::string& path) override;
};
