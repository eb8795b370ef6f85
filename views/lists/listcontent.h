#pragma once
// One list as a page draws it: its caption and table containers in drawing order, built on a
// competition and holding the competition's lock from the first read to the last. The remote
// controller stores marks from another thread; holding the lock for the whole life of the content
// keeps the lines of one list from two different moments. A content is made for one preview, print,
// copy or export and dropped right after it; nothing shows a dialog while one exists.
#include <memory>
#include <string>
#include <vector>

#include "model/competition/competition.h"
#include "model/records/resulttype.h"
#include "views/data/tabledata.h"
#include "views/data/textdata.h"

namespace lists {

// A caption of a list: centred, 14.4 pt, its text made from the competition on request.
class CompetitionCaption : public TTextDataContainer {
  public:
    explicit CompetitionCaption(_Competition* pComp);
    char getAlignment() const override { return TDC_ALIGN_CENTER; }
    int getFontSize() const override { return 144; }

  protected:
    _Competition* pComp_;
    tsKda* pKda_ = nullptr;
};

// The caption of a list of one result type.
class ResultTypeCaption : public CompetitionCaption {
  public:
    ResultTypeCaption(_Competition* pComp, ResultType resultType)
        : CompetitionCaption(pComp), resultType_(resultType) {}

  protected:
    ResultType resultType_;
};

// The caption of a list of one segment's skating order.
class SegmentCaption : public CompetitionCaption {
  public:
    SegmentCaption(_Competition* pComp, Segment segment) : CompetitionCaption(pComp), segment_(segment) {}

  protected:
    Segment segment_;
};

// A caption whose text is fixed when it is made.
class FixedCaption : public TTextDataContainer {
  public:
    FixedCaption(std::string text, char alignment, int fontSize)
        : text_(std::move(text)), alignment_(alignment), fontSize_(fontSize) {}
    char getAlignment() const override { return alignment_; }
    void getText(std::string& text) const override { text = text_; }
    int getFontSize() const override { return fontSize_; }

  private:
    std::string text_;
    char alignment_;
    int fontSize_;
};

// A table whose columns are declared by the constructor and whose header and footer texts are empty
// unless a list answers them; the common answers of every list table.
class ListTable : public TTblDtaCntainr {
  public:
    void getHeaderData(int column, std::string& text) const override;
    void getFooterData(int column, std::string& text) const override;
};

// One step of a page, in drawing order.
struct ListItem {
    enum Kind {
        Caption,        // a caption line, drawn with paragraph-after
        Table,          // a table, started at the current height
        TableContinued  // a table drawn by the same table renderer as the one before it
    };
    Kind kind;
    const TTextDataContainer* caption = nullptr;
    const TTblDtaCntainr* table = nullptr;
};

class ListContent {
  public:
    explicit ListContent(_Competition* pComp) : lock_(pComp) {}
    virtual ~ListContent() = default;
    ListContent(const ListContent&) = delete;
    ListContent& operator=(const ListContent&) = delete;

    // The caption, tables and blocks of the list in drawing order; the first item is the list's caption.
    const std::vector<ListItem>& items() const { return items_; }
    // The list's caption (the printer job's title of most lists).
    const TTextDataContainer& caption() const { return *items_.front().caption; }
    // The list's main table.
    const TTblDtaCntainr& table() const;

  protected:
    void addCaption(const TTextDataContainer& caption) {
        items_.push_back({ListItem::Caption, &caption, nullptr});
    }
    void addTable(const TTblDtaCntainr& table) { items_.push_back({ListItem::Table, nullptr, &table}); }
    void addTableContinued(const TTblDtaCntainr& table) {
        items_.push_back({ListItem::TableContinued, nullptr, &table});
    }

  private:
    // Taken before any member of a derived content reads the competition, left after the last.
    _Competition::CriticalSection lock_;
    std::vector<ListItem> items_;
};

// A list shows a page only for a competition of a kind the program knows (0..8); never for a null one.
bool isListableCompetition(_Competition* pComp);

// The points, table-of-victories and award nodes of result type 1..6 show a page when the competition
// has that result type.
bool canSelectResultType(_Competition* pComp, ResultType type);

// The competitor list and the mark list show a page for every listable competition.
bool canSelectAlways(_Competition* pComp);

// The caption text of a container as a string.
std::string textOf(const TTextDataContainer& caption);

}  // namespace lists
