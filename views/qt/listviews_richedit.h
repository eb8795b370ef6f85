#pragma once
// The rich-text page: the starting order of part 1 of the current competition as the rich-text
// document the copy of the skating order makes. The document goes to roller.rtf for a word processor;
// the page shows its text, read-only.
#include <string>

#include "ui/datapage.h"
#include "ui/treeviewhandler.h"

class QPlainTextEdit;

class TFormRichEdit : public TDataPage {
  public:
    explicit TFormRichEdit(QWidget* parent = nullptr);
    QWidget* Panel1;
    QPlainTextEdit* RichEdit1;
};

class TTVHFormRichEdit : public TTreeViewHandler {
  public:
    explicit TTVHFormRichEdit(TFormRichEdit* form) : form_(form) {}
    // Writes roller.rtf and shows its text; an empty page without a competition the lists show.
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

// The text of a rich-text document as Windows-1252 lines: paragraphs and table rows end a line, table
// cells are separated by a tab; the font table, the information block and every other destination
// group are left out, as are control words; escaped characters become themselves.
std::string rtfPlainText(const std::string& doc);
