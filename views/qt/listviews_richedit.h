#pragma once
// The rich-text page: the starting order of part 1 of the current competition as the rich-text
// document the copy of the skating order makes. The document goes to roller.rtf for a word processor;
// the page shows it formatted, read-only.
#include <string>

#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QTextDocument;
class QTextEdit;

class TFormRichEdit : public TDataPage {
  public:
    explicit TFormRichEdit(QWidget* parent = nullptr);
    QWidget* Panel1;
    QTextEdit* RichEdit1;
};

class TTVHFormRichEdit : public TTreeViewHandler {
  public:
    explicit TTVHFormRichEdit(TFormRichEdit* form) : form_(form) {}
    // Writes roller.rtf and shows the document; an empty page without a competition the lists show.
    void doBefore() override;
    void doAfter() override {}
    bool canPrint() override { return true; }
    bool canCopy() override { return true; }
    void doPrint() override {}
    void doCopy() override {}
    bool canSelect() override { return true; }
    void doDiscard() override {}

  private:
    TFormRichEdit* form_;
};

// Builds a rich-text document (Windows-1252) into document, which is cleared first: its paragraphs with
// their alignment, and their characters with font, size and weight; each run of table rows with the
// same cell edges as one table, its columns as wide as the edges say on a device of dpi pixels per
// inch. The font table gives the faces; the information block and every other destination group are
// left out; escaped characters become themselves.
void rtfToTextDocument(const std::string& doc, QTextDocument& document, double dpi);
