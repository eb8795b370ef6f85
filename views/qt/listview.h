#pragma once
// The frame of every list view of the navigation tree. A list view derives from TTVHFormViewBitmap,
// names its page (caption first, then tables and the blocks below them) and answers canSelect; the
// frame draws the page as the preview, prints it with the print dialog, copies it as rich text and
// runs the export entry:
//
//     class TTVHFormViewBitmapJury : public TTVHFormViewBitmap {
//       public:
//         explicit TTVHFormViewBitmapJury(TFormViewBitmap* form) : TTVHFormViewBitmap(form) {}
//         bool canSelect() override { ... }
//       protected:
//         std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int) override {
//             return makeListContent<lists::JuryListContent>(pComp);   // null: an empty page
//         }
//         void writeCopy(std::string& doc, _Competition* pComp) override { RtfJuryList(doc, pComp); }
//         bool copyWritesFile() const override { return false; }   // the writer wrote roller.rtf
//     };
//
// A page is the list's content (views/lists): its caption first, then its tables and blocks. Every
// command reads the competition under its lock and lets go of it before any dialog: the print dialog
// is answered first, then each page is made, drawn and dropped under the lock.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/treeviewhandler.h"
#include "views/data/tabledata.h"
#include "views/data/textdata.h"
#include "views/lists/listcontent.h"

class QPainter;
class TFormViewBitmap;
class _Competition;

// Where a page goes: twips on a painter set up in twips (listpage.h).
struct TListArea {
    int x = 0;
    int y = 0;
    int width = 0;
};

// How a list lays its items out: table column units per inch, the gap between columns in twips, and
// how many times the height of the headlines and caption the first table starts below the area's top.
struct TListLayout {
    int unitDivisor = 10;
    int columnGap = 100;
    int captionSpan = 1;
};

// Draws a list's items from the area's top: the headlines (any may be null or empty) then the list's
// caption on one text renderer, then each table and block: a table from the current height, a
// continued table where the one before it ended, a block's caption below its table. Tables in columns
// of 1/10 inch, 100 twips apart. Answers the height reached.
int drawListItems(QPainter& painter, const std::vector<lists::ListItem>& items, const TListArea& area,
                  const std::vector<const TTextDataContainer*>& headlines = {});
// The same with the layout's table units and first-table distance.
int drawListLayout(QPainter& painter, const std::vector<lists::ListItem>& items, const TListArea& area,
                   const std::vector<const TTextDataContainer*>& headlines, const TListLayout& layout);

// The content of a list made on the competition and the further arguments, or null for a competition
// the lists do not show (null, or of a kind the program does not know): what makePage answers.
template <class Content, class... Args>
std::unique_ptr<lists::ListContent> makeListContent(_Competition* pComp, Args&&... args) {
    if (!lists::isListableCompetition(pComp)) {
        return nullptr;
    }
    return std::make_unique<Content>(pComp, std::forward<Args>(args)...);
}

// The rich-text document of a list by the renderers: the document frame, the caption and the tables,
// columns in 1/divisor inch, gap twips apart.
void writeRendererRoad(std::string& doc, const TTextDataContainer& caption,
                       const std::vector<const TTblDtaCntainr*>& tables, int divisor = 10, int gap = 30);

class TTVHFormViewBitmap : public TTreeViewHandler {
  public:
    explicit TTVHFormViewBitmap(TFormViewBitmap* form) : form_(form) {}

    // The A4 preview of the page, without headlines, in the picture view.
    void doBefore() override;
    void doAfter() override {}
    bool canPrint() override { return true; }
    bool canCopy() override { return true; }
    // The print dialog, then the chosen pages with the championship, venue and date above the list.
    void doPrint() override;
    // The list's rich text on the clipboard and, unless copyWritesFile says no, in roller.rtf.
    void doCopy() override;
    // "Export as XLS: No Competition has been loaded!" without a competition, else exportList.
    void doExport(const std::string& path) override;
    void doDiscard() override {}

    TFormViewBitmap* form() const { return form_; }

  protected:
    // The page with the given index (0 for every list but the paged mark list), made on the
    // competition, which may be null: null draws an empty page. Called with the competition's lock
    // held; the page is dropped before the lock is let go.
    virtual std::unique_ptr<lists::ListContent> makePage(_Competition* pComp, int pageIndex) = 0;
    // Draws the page in the area; the printed page has the headlines. A list that lays its page out
    // otherwise draws it here.
    virtual void drawPage(QPainter& painter, _Competition* pComp, int pageIndex, const TListArea& area,
                          bool printed);
    // The page the preview shows, and the number of pages the print dialog offers.
    virtual int previewPageIndex() const { return 0; }
    virtual int printPageCount(_Competition*) { return 1; }
    // The printer job's title: the caption's text unless the list names another.
    virtual std::string printTitle(_Competition* pComp);
    // The rich-text document of the copy; an empty document leaves the clipboard alone. The renderer
    // road of the caption and main table unless the list takes another.
    virtual void writeCopy(std::string& doc, _Competition* pComp);
    // Whether the copy writes roller.rtf after the clipboard; false where the writer already wrote it.
    virtual bool copyWritesFile() const { return true; }
    // The list's spreadsheet writer (exporting views only), with the competition's lock held.
    virtual void exportList(_Competition*, const std::string&) {}

    // The current competition of the championship, or null.
    static _Competition* currentCompetition();

  private:
    TFormViewBitmap* form_;
};
